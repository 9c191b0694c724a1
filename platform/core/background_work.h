#pragma once

#include <functional>
#include <thread>

namespace plat {

// Work handed off the game's thread (sound synthesis ahead of use). It runs on a thread of
// its own where the build has threads, and on the spot, before the constructor returns,
// where it has none (a browser build without them). The one place the engine starts threads.
class BackgroundWork {
 public:
  BackgroundWork() = default;
  explicit BackgroundWork(std::function<void()> work);
  // Waits for the work to end.
  ~BackgroundWork();
  BackgroundWork(BackgroundWork&& other) noexcept;
  BackgroundWork& operator=(BackgroundWork&& other) noexcept;
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // True from construction with work until Wait.
  bool Started() const { return started_; }
  void Wait();

 private:
  std::thread thread_;
  bool started_ = false;
};

}  // namespace plat
