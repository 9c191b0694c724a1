#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace plat {

// Work handed off the game's thread (sound synthesis ahead of use). It runs on a thread of its
// own where the build has threads; where it has one thread only (the browser build) it runs in
// pieces between frames, whenever RunSlices is called. Callers never need to know which. The
// one place the engine starts threads.
class BackgroundWork {
 public:
  enum class Mode { Thread, Slices };
  // How this build runs background work.
  static constexpr Mode kDefaultMode =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
      Mode::Slices;
#else
      Mode::Thread;
#endif

  BackgroundWork() = default;
  // The whole of `work`, at once: on its own thread, or as one piece between frames.
  explicit BackgroundWork(std::function<void()> work, Mode mode = kDefaultMode);
  // Work in pieces: `step` does one and returns true while more is left.
  static BackgroundWork InSteps(std::function<bool()> step, Mode mode = kDefaultMode);
  // Ends the work: a thread after the piece under way, which it waits for; pieces not yet run
  // between frames are dropped.
  ~BackgroundWork();
  BackgroundWork(BackgroundWork&& other) noexcept;
  BackgroundWork& operator=(BackgroundWork&& other) noexcept;
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // True from construction with work until Wait.
  bool Started() const { return job_ != nullptr; }
  // Every piece has run.
  bool Done() const;
  // Waits for the work to end; between frames, what is left runs here and now.
  void Wait();

  // Runs pending pieces of sliced work, each job in turn, until `seconds` of real time have
  // passed (at least one piece when any is pending). Returns how many ran.
  static int RunSlices(double seconds);
  // Pieces of sliced work are pending.
  static bool SlicesPending();

  struct Job;

 private:
  void End();

  std::shared_ptr<Job> job_;
  std::thread thread_;
};

}  // namespace plat
