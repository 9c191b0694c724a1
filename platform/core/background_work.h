#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace plat {

// Work done beside the game, such as making sounds ahead of time. Where there are threads it
// runs on one of its own; where there is one thread only (the browser build) it runs in small
// pieces between frames, whenever RunSlices is called. Callers never need to know which.
class BackgroundWork {
 public:
  enum class Mode { Thread, Slices };
  // The mode this build runs background work in.
  static constexpr Mode kDefaultMode =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
      Mode::Slices;
#else
      Mode::Thread;
#endif

  // `step` does one small piece and returns true while more is left; the work starts at once.
  explicit BackgroundWork(std::function<bool()> step, Mode mode = kDefaultMode);
  // Stops after the piece under way, leaving the rest undone.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Does what is left before returning.
  void Finish();

  // Runs pieces of the sliced work still pending, one after another in turn, until `seconds`
  // of real time have passed (at least one piece when any is pending). Returns how many ran.
  static int RunSlices(double seconds);
  // Pieces of sliced work are pending.
  static bool SlicesPending();

 private:
  bool RunPiece();

  std::function<bool()> step_;
  Mode mode_;
  std::atomic<bool> done_{false};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace plat
