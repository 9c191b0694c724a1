/*
 * Tests background jobs in both modes: cut into slices that the caller runs between frames, or on
 * a thread of their own. Sliced jobs are run through static functions that all jobs share, so each
 * test has to finish or destroy its own, or the next would find them pending.
 */
#include "platform/core/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using plat::BackgroundWork;
using Mode = BackgroundWork::Mode;

namespace {

// Work of `pieces` pieces that counts the ones done.
BackgroundWork Counting(std::atomic<int>& done, int pieces, Mode mode) {
  // The step returns true while work is left: with 3 pieces it answers true, true, false. `done`
  // is held by reference and must outlive the job.
  return BackgroundWork::InSteps([&done, pieces] { return ++done < pieces; }, mode);
}

}  // namespace

TEST(BackgroundWorkTest, SlicedWorkRunsOnlyBetweenFramesAndTakesTurns) {
  std::atomic<int> a{0}, b{0}, whole{0};
  BackgroundWork first = Counting(a, 3, Mode::Slices);
  BackgroundWork second = Counting(b, 2, Mode::Slices);
  // Adds 10 in one go, so a second run would show as 20.
  BackgroundWork once([&whole] { whole += 10; }, Mode::Slices);
  EXPECT_EQ(a + b + whole, 0) << "nothing runs before it is given time";
  EXPECT_TRUE(BackgroundWork::SlicesPending());
  // No time at all still runs one piece, so work always gets on.
  EXPECT_EQ(BackgroundWork::RunSlices(0.0), 1);
  EXPECT_EQ(a + b + whole, 1);
  EXPECT_EQ(BackgroundWork::RunSlices(0.0), 1);
  EXPECT_EQ(b, 1) << "the next job takes the next turn";
  while (BackgroundWork::SlicesPending()) BackgroundWork::RunSlices(1.0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(whole, 10) << "work given whole is one piece";
  EXPECT_TRUE(first.Done() && second.Done() && once.Done());
  EXPECT_EQ(BackgroundWork::RunSlices(1.0), 0);
}

TEST(BackgroundWorkTest, SlicedWorkEndedEarlyIsDroppedAndWaitRunsTheRestAtOnce) {
  std::atomic<int> dropped{0}, waited{0}, beside{0};
  {
    BackgroundWork work = Counting(dropped, 100, Mode::Slices);
    // Runs one of the 100 pieces; the job is then destroyed at the end of the block.
    BackgroundWork::RunSlices(0.0);
  }
  BackgroundWork rest = Counting(waited, 5, Mode::Slices);
  BackgroundWork other = Counting(beside, 2, Mode::Slices);
  // Pending work has to follow the move and not stay tied to the handle it was made with.
  BackgroundWork moved = std::move(other);  // still the same work, still pending
  EXPECT_TRUE(rest.Started());
  // Runs all five pieces before it returns, with no call to RunSlices.
  rest.Wait();
  EXPECT_EQ(waited, 5);
  EXPECT_FALSE(rest.Started());
  EXPECT_EQ(beside, 0) << "waiting for one job runs no other";
  while (BackgroundWork::SlicesPending()) BackgroundWork::RunSlices(1.0);
  EXPECT_EQ(dropped, 1) << "work destroyed after one piece never runs again";
  EXPECT_EQ(beside, 2);
  EXPECT_TRUE(moved.Done());
}

TEST(BackgroundWorkTest, ThreadedWorkRunsOnItsOwnAndStopsWhenDestroyed) {
  std::atomic<int> done{0};
  BackgroundWork work = Counting(done, 50, Mode::Thread);
  EXPECT_FALSE(BackgroundWork::SlicesPending()) << "a thread needs no slices";
  work.Wait();
  EXPECT_EQ(done, 50);

  std::atomic<int> endless{0};
  {
    // The step always asks for more, so only the destructor can end this job.
    BackgroundWork forever = BackgroundWork::InSteps(
        [&endless] {
          ++endless;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return true;
        },
        Mode::Thread);
    while (endless == 0) std::this_thread::yield();
  }
  // Read after the destructor has returned. The 20 ms below would be time for many more 1 ms steps
  // if the thread were still running.
  const int stoppedAt = endless;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(endless, stoppedAt) << "the destructor stopped the work";
}
