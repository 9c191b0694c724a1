#include "platform/core/background_work.h"

#include <sched.h>

#include <atomic>
#include <mutex>
#include <utility>

namespace plat {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

#if defined(__linux__)
std::mutex gCoresMutex;
cpu_set_t gAllowedCores;
std::atomic<bool> gRemembered{false};
#endif

}  // namespace

BackgroundWork::BackgroundWork(std::function<void()> work) : started_(true) {
  if constexpr (!kThreads) {
    work();
    return;
  }
  thread_ = std::thread([work = std::move(work)] {
    UseAllowedCores();  // not only the game thread's share of the cores
    work();
  });
}

BackgroundWork::~BackgroundWork() { Wait(); }

BackgroundWork::BackgroundWork(BackgroundWork&& other) noexcept
    : thread_(std::move(other.thread_)), started_(std::exchange(other.started_, false)) {}

BackgroundWork& BackgroundWork::operator=(BackgroundWork&& other) noexcept {
  if (this != &other) {
    Wait();
    thread_ = std::move(other.thread_);
    started_ = std::exchange(other.started_, false);
  }
  return *this;
}

void BackgroundWork::Wait() {
  if (thread_.joinable()) thread_.join();
  started_ = false;
}

#if defined(__linux__)
void RememberAllowedCores() {
  std::lock_guard lock(gCoresMutex);
  if (gRemembered) return;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
  gAllowedCores = cores;
  gRemembered = true;
}

void UseAllowedCores() {
  if (!gRemembered) return;
  cpu_set_t cores;
  {
    std::lock_guard lock(gCoresMutex);
    cores = gAllowedCores;
  }
  // Best effort: should it fail, the thread keeps the share, which is slower but sound.
  (void)sched_setaffinity(0, sizeof cores, &cores);
}
#else
// Nothing narrows threads where the cores cannot be chosen.
void RememberAllowedCores() {}
void UseAllowedCores() {}
#endif

}  // namespace plat
