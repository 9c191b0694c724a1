#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace plat {

class Resources;

// Checks every object template the game can need before the player plays anything, without
// slowing the start: a reader thread reads and parses the files, and the main thread builds
// each parsed template under an inactive holder (every field read, every reference resolved)
// for a little time each frame. A damaged file is an AssetError naming it; Finish() does what
// is left at once, for the moment a level is about to begin.
class ContentCheck {
 public:
  ContentCheck();
  ~ContentCheck();
  ContentCheck(const ContentCheck&) = delete;
  ContentCheck& operator=(const ContentCheck&) = delete;

  // Starts reading every template under resources' prefabs folder.
  void Start(Resources& resources);
  // Builds parsed templates until about `budget` of main-thread time is used. Throws
  // AssetError at the first damaged template.
  void Step(std::chrono::microseconds budget);
  // Checks all that is left now, waiting for the reader. Throws AssetError. Does nothing when
  // the check was never started or is done.
  void Finish();

  bool started() const { return resources_ != nullptr; }
  bool done() const { return done_; }
  size_t checked() const { return checked_; }

 private:
  struct Parsed;
  struct Shared;  // what the reader and the main thread both see; outlives either

  bool Take(Parsed& out, bool wait);
  void Check(Parsed& item);

  Resources* resources_ = nullptr;
  std::shared_ptr<Shared> shared_;
  size_t checked_ = 0;
  bool done_ = false;
};

}  // namespace plat
