#include "platform/core/background_work.h"

#include <algorithm>
#include <chrono>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include "platform/sdl/raster_threads.h"
#endif

namespace plat {
namespace {

// The sliced work still pending, in the order it started. Only the one game thread touches it.
std::vector<BackgroundWork*>& Pending() {
  static std::vector<BackgroundWork*> pending;
  return pending;
}
size_t nextSlice = 0;

void Forget(BackgroundWork* work) {
  auto& pending = Pending();
  auto it = std::find(pending.begin(), pending.end(), work);
  if (it == pending.end()) return;
  const size_t at = static_cast<size_t>(it - pending.begin());
  pending.erase(it);
  if (nextSlice > at) --nextSlice;
}

}  // namespace

BackgroundWork::BackgroundWork(std::function<bool()> step, Mode mode)
    : step_(std::move(step)), mode_(mode) {
  if (mode_ == Mode::Slices) {
    Pending().push_back(this);
    return;
  }
  thread_ = std::thread([this] {
#if !defined(__EMSCRIPTEN__)
    UseAllowedCores();  // not only the share of the cores of the thread that started it
#endif
    while (!stopping_.load(std::memory_order_acquire) && RunPiece()) {
    }
  });
}

BackgroundWork::~BackgroundWork() {
  stopping_.store(true, std::memory_order_release);
  if (thread_.joinable()) thread_.join();
  Forget(this);
}

bool BackgroundWork::RunPiece() {
  if (Done()) return false;
  if (step_()) return true;
  done_.store(true, std::memory_order_release);
  return false;
}

void BackgroundWork::Finish() {
  if (mode_ == Mode::Thread) {
    if (thread_.joinable()) thread_.join();
    return;
  }
  while (RunPiece()) {
  }
  Forget(this);
}

int BackgroundWork::RunSlices(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
  auto& pending = Pending();
  int ran = 0;
  while (!pending.empty() && (ran == 0 || Clock::now() < until)) {
    if (nextSlice >= pending.size()) nextSlice = 0;
    BackgroundWork* work = pending[nextSlice];
    ++ran;
    if (work->RunPiece()) {
      ++nextSlice;
    } else {
      Forget(work);  // by pointer: the piece may have started or ended other work
    }
  }
  return ran;
}

bool BackgroundWork::SlicesPending() { return !Pending().empty(); }

}  // namespace plat
