/*
 * Checks how allowed CPU cores are divided into shares, first on plain lists and then on live
 * threads by reading back their affinity masks. The live test parks named threads, lets a separate
 * caller thread spread them by name prefix, and compares the resulting core sets. Its expectations
 * depend on how many cores the test process may use.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/background_work.h"
#include "platform/sdl/raster_threads.h"

namespace plat {
namespace {

TEST(RasterThreadsTest, CoreSharesTakeEveryNthAllowedCore) {
  struct Case {
    std::vector<int> allowed;
    int index, shares;
    std::vector<int> expected;
  };
  // A share takes positions index, index + shares and so on, counting places in the list, not core
  // numbers. Share 1 of 2 in {2, 5, 7, 9, 11} takes positions 1 and 3, which are cores 5 and 9.
  const std::vector<Case> cases = {
      {{0, 1, 2, 3, 4, 5}, 0, 3, {0, 3}},
      {{0, 1, 2, 3, 4, 5}, 2, 3, {2, 5}},
      {{2, 5, 7, 9, 11}, 1, 2, {5, 9}},  // gaps in the allowed cores are skipped
      {{2, 5, 7, 9, 11}, 0, 2, {2, 7, 11}},
      {{0, 1}, 1, 2, {1}},
      {{0, 1}, 0, 3, {}},     // fewer cores than shares
      {{0, 1, 2}, 0, 1, {}},  // one share spreads nothing
      {{0, 1, 2}, 2, 2, {}},  // no such share
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoreShare(c.allowed, c.index, c.shares), c.expected)
        << "share " << c.index << " of " << c.shares;
  }
}

std::set<int> CoresOf(pthread_t thread) {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(pthread_getaffinity_np(thread, sizeof set, &set), 0);
  std::set<int> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cores.insert(cpu);
  }
  return cores;
}

// An empty set is disjoint from everything, so callers also check that the sets are not empty.
bool Disjoint(const std::set<int>& a, const std::set<int>& b) {
  for (int x : a) {
    if (b.count(x)) return false;
  }
  return true;
}

// Threads that name themselves and wait until told to end.
class NamedThreads {
 public:
  explicit NamedThreads(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      threads_.emplace_back([this, name] {
        pthread_setname_np(pthread_self(), name.c_str());
        std::unique_lock lock(mutex_);
        ++named_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return done_; });
      });
    }
    // Returning only after every thread has set its name ensures that a search by name finds them
    // all.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return named_ == static_cast<int>(names.size()); });
  }
  ~NamedThreads() {
    {
      // The lock must be released before joining, because each waiting thread needs the mutex to
      // wake and leave.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  // The index follows the order of the names given, and the handle is valid only until the
  // destructor joins the thread.
  pthread_t handle(size_t i) { return threads_[i].native_handle(); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int named_ = 0;
  bool done_ = false;
  std::vector<std::thread> threads_;
};

TEST(RasterThreadsTest, NumberedThreadsAndTheCallerGetCoresApart) {
  const std::set<int> all = CoresOf(pthread_self());
  NamedThreads named({"olfrast-1", "olfrast-0", "olfrast-x", "other-0"});

  // Spread from a thread of its own, so the test runner keeps all its cores.
  RasterThreadSpread spread;
  std::set<int> callerAfter, callerRestored;
  std::thread caller([&] {
    spread = SpreadRasterThreads("olfrast-");
    callerAfter = CoresOf(pthread_self());
    UseAllowedCores();
    callerRestored = CoresOf(pthread_self());
  });
  // Joining first makes the results written by the caller thread complete and visible here.
  caller.join();

  EXPECT_EQ(spread.threads, 2);  // "olfrast-x" has no number, "other-0" another name
  EXPECT_EQ(spread.error, "");
  // The names were listed with 1 before 0, so handle 1 is the thread numbered zero.
  const std::set<int> zero = CoresOf(named.handle(1)), one = CoresOf(named.handle(0));
  EXPECT_EQ(CoresOf(named.handle(2)), all);
  EXPECT_EQ(CoresOf(named.handle(3)), all);
  if (all.size() < 2) {
    EXPECT_EQ(spread.spread, 0);
    EXPECT_EQ(zero, all);
    EXPECT_EQ(one, all);
    return;
  }
  EXPECT_EQ(spread.spread, 2);
  EXPECT_FALSE(zero.empty());
  EXPECT_FALSE(one.empty());
  EXPECT_TRUE(Disjoint(zero, one));
  // Two raster threads and the caller need three shares. With exactly two cores the threads take
  // one each and the caller keeps its full set.
  EXPECT_EQ(spread.callerKept, all.size() >= 3);
  if (spread.callerKept) {
    EXPECT_FALSE(callerAfter.empty());
    EXPECT_TRUE(Disjoint(callerAfter, zero));
    EXPECT_TRUE(Disjoint(callerAfter, one));
    EXPECT_EQ(callerRestored, all);
  } else {
    EXPECT_EQ(callerAfter, all);
  }
}

}  // namespace
}  // namespace plat
