/*
 * Pins this process's threads whose names are a prefix plus a number to separate sets of cores.
 * The threads are found by name under /proc/self/task, the caller's own affinity mask gives the
 * usable cores, and those are dealt out in turn, one share per number. The caller itself is pinned
 * last, and only if another thread was pinned first.
 */
#include "platform/sdl/raster_threads.h"

#include <sched.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/background_work.h"

namespace plat {

std::vector<int> CoreShare(const std::vector<int>& allowed, int index, int shares) {
  std::vector<int> cores;
  if (shares < 2 || index < 0 || index >= shares || static_cast<int>(allowed.size()) < shares) {
    return cores;
  }
  // With allowed cores {0, 2, 4, 6, 8}, index 1 of 2 shares gets cores 2 and 6.
  for (size_t i = static_cast<size_t>(index); i < allowed.size();
       i += static_cast<size_t>(shares)) {
    cores.push_back(allowed[i]);
  }
  return cores;
}

namespace {

struct NamedThread {
  pid_t tid;
  int index;
};

std::vector<NamedThread> FindThreads(const std::string& prefix, std::string& error) {
  std::vector<NamedThread> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream in(entry.path() / "comm");
    std::string name;
    if (!std::getline(in, name) || name.compare(0, prefix.size(), prefix) != 0) continue;
    const char* last = name.data() + name.size();
    int index = -1;
    const auto [end, err] = std::from_chars(name.data() + prefix.size(), last, index);
    // The number must fill the whole rest of the name, so a name ending in "3x" is skipped.
    if (err != std::errc() || end != last || index < 0) continue;
    const std::string tid = entry.path().filename().string();
    pid_t id = 0;
    if (std::from_chars(tid.data(), tid.data() + tid.size(), id).ec != std::errc()) continue;
    found.push_back({id, index});
  }
  if (ec) error = "cannot list this process's threads: " + ec.message();
  return found;
}

}  // namespace

RasterThreadSpread SpreadRasterThreads(const std::string& prefix) {
  RasterThreadSpread result;
  const std::vector<NamedThread> threads = FindThreads(prefix, result.error);
  result.threads = static_cast<int>(threads.size());
  if (threads.empty()) return result;

  cpu_set_t mine;
  CPU_ZERO(&mine);
  if (sched_getaffinity(0, sizeof mine, &mine) != 0) {
    result.error = std::string("cannot read the allowed cores: ") + std::strerror(errno);
    return result;
  }
  std::vector<int> allowed;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &mine)) allowed.push_back(cpu);
  }
  int count = 0;
  // The highest number sets the count, so threads 0 and 3 alone still make four shares. With
  // threads 0 to 3 on cores 0 to 7 there are five shares: the caller gets cores 0 and 5, thread 0
  // gets 1 and 6. On four cores the caller gets none.
  for (const NamedThread& t : threads) count = std::max(count, t.index + 1);
  const bool callerShare = static_cast<int>(allowed.size()) > count;
  const int shares = callerShare ? count + 1 : count;
  auto pin = [&](pid_t tid, int share) {
    const std::vector<int> cores = CoreShare(allowed, share, shares);
    // An empty share leaves the thread's cores unchanged and sets no error.
    if (cores.empty()) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cores) CPU_SET(cpu, &set);
    if (sched_setaffinity(tid, sizeof set, &set) != 0) {
      result.error = std::string("cannot set a thread's cores: ") + std::strerror(errno);
      return false;
    }
    return true;
  };
  for (const NamedThread& t : threads) {
    if (pin(t.tid, callerShare ? t.index + 1 : t.index)) ++result.spread;
  }
  if (callerShare && result.spread > 0) {
    // Threads the caller starts later take back what it had before its share.
    RememberAllowedCores();
    // Thread id 0 means the calling thread.
    result.callerKept = pin(0, 0);
  }
  return result;
}

}  // namespace plat
