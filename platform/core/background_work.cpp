/*
 * Runs a job on its own thread, or inside the constructor where the build has no threads. Each
 * object owns at most one thread, and destruction or reassignment blocks until that job ends.
 */
#include "platform/core/background_work.h"

#include <utility>

namespace plat {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

}  // namespace

BackgroundWork::BackgroundWork(std::function<void()> work) : started_(true) {
  if constexpr (!kThreads) {
    work();
    return;
  }
  thread_ = std::thread(std::move(work));
}

BackgroundWork::~BackgroundWork() { Wait(); }

BackgroundWork::BackgroundWork(BackgroundWork&& other) noexcept
    : thread_(std::move(other.thread_)), started_(std::exchange(other.started_, false)) {}

BackgroundWork& BackgroundWork::operator=(BackgroundWork&& other) noexcept {
  if (this != &other) {
    // Assigning over a std::thread that is still joinable terminates the program, so the old job
    // is joined first.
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

}  // namespace plat
