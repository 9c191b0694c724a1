#include "platform/core/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using plat::BackgroundWork;
using Mode = BackgroundWork::Mode;

namespace {

// A job of `pieces` pieces that counts the ones done.
auto Counting(std::atomic<int>& done, int pieces) {
  return [&done, pieces] { return ++done < pieces; };
}

}  // namespace

TEST(BackgroundWorkTest, SlicedWorkRunsOnlyBetweenFramesAndTakesTurns) {
  std::atomic<int> a{0}, b{0};
  BackgroundWork first(Counting(a, 3), Mode::Slices);
  BackgroundWork second(Counting(b, 2), Mode::Slices);
  EXPECT_EQ(a, 0) << "nothing runs before it is given time";
  EXPECT_TRUE(BackgroundWork::SlicesPending());
  // No time at all still runs one piece, so work always gets on.
  EXPECT_EQ(BackgroundWork::RunSlices(0.0), 1);
  EXPECT_EQ(a + b, 1);
  while (BackgroundWork::SlicesPending()) BackgroundWork::RunSlices(1.0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(first.Done());
  EXPECT_TRUE(second.Done());
  EXPECT_EQ(BackgroundWork::RunSlices(1.0), 0);
}

TEST(BackgroundWorkTest, SlicedWorkThatEndsEarlyIsForgottenAndFinishRunsTheRest) {
  std::atomic<int> dropped{0}, finished{0}, other{0};
  {
    BackgroundWork work(Counting(dropped, 100), Mode::Slices);
    BackgroundWork::RunSlices(0.0);
  }
  BackgroundWork rest(Counting(finished, 5), Mode::Slices);
  BackgroundWork beside(Counting(other, 2), Mode::Slices);
  rest.Finish();
  EXPECT_EQ(finished, 5);
  EXPECT_TRUE(rest.Done());
  while (BackgroundWork::SlicesPending()) BackgroundWork::RunSlices(1.0);
  EXPECT_EQ(dropped, 1) << "work destroyed after one piece never runs again";
  EXPECT_EQ(other, 2);
}

TEST(BackgroundWorkTest, ThreadedWorkRunsOnItsOwnAndStopsWhenDestroyed) {
  std::atomic<int> done{0};
  BackgroundWork work(Counting(done, 50), Mode::Thread);
  work.Finish();
  EXPECT_EQ(done, 50);
  EXPECT_TRUE(work.Done());
  EXPECT_FALSE(BackgroundWork::SlicesPending()) << "a thread needs no slices";

  std::atomic<int> endless{0};
  {
    BackgroundWork forever(
        [&endless] {
          ++endless;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return true;
        },
        Mode::Thread);
    while (endless == 0) std::this_thread::yield();
  }
  const int stoppedAt = endless;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(endless, stoppedAt) << "the destructor stopped the work";
}
