#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/background_work.h"

namespace plat {

// Every clip the game names, synthesised by our own code. Building the library is instant:
// each clip knows its length up front and makes its samples on first use (or in the
// background once PrepareInBackground is called), so a silent run never synthesises anything.
class SoundLibrary {
 public:
  SoundLibrary();
  ~SoundLibrary();
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;

  // The clip names, in catalogue order.
  static const std::vector<std::string>& ClipNames();

  // The clip of that exact name (case-sensitive), or nullptr.
  const AudioClip* Get(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioClip>>& Clips() const { return clips_; }

  // Readies every clip made ahead in the background (synthesises it, or composes the notes of
  // a streamed one), shortest first; returns at once. Safe to call more than once; a clip asked
  // for meanwhile is made by whoever gets to it first.
  void PrepareInBackground();
  // False for the long held loops (the ambience beds): megabytes of samples that a backend makes
  // when one is first played and that may start a moment late; true for every other clip.
  static bool MadeAhead(const AudioClip& clip);
  // True once every clip is ready to play.
  bool AllPrepared() const;
  // True once every clip made ahead is ready to play.
  bool AheadPrepared() const;

 private:
  std::vector<std::unique_ptr<AudioClip>> clips_;
  std::unique_ptr<BackgroundWork> worker_;
};

}  // namespace plat
