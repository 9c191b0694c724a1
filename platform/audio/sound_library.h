#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/background_work.h"

namespace plat {

// The named clips a game plays. Filling it is instant when the clips make their samples on
// first use: each knows its length up front, and PrepareInBackground makes them ahead on a
// worker, so a silent run never synthesises anything.
class SoundLibrary {
 public:
  SoundLibrary() = default;
  ~SoundLibrary();
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;

  // Adds a clip, kept for the library's life. `madeAhead` false: a clip not worth making
  // before it is first played (megabytes of a long held bed that may start a moment late).
  const AudioClip& Add(std::unique_ptr<AudioClip> clip, bool madeAhead = true);

  // The clip names, in the order they were added.
  std::vector<std::string> ClipNames() const;
  // The first clip of that exact name (case-sensitive), or nullptr.
  const AudioClip* Get(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioClip>>& Clips() const { return clips_; }

  // Readies every clip made ahead on a worker (synthesises it, or composes the notes of a
  // streamed one), shortest first; returns at once. Safe to call more than once; a clip asked
  // for meanwhile is made by whoever gets to it first. Clips added later are not included.
  void PrepareInBackground();
  bool MadeAhead(const AudioClip& clip) const { return !later_.count(&clip); }
  // True once every clip is ready to play.
  bool AllPrepared() const;
  // True once every clip made ahead is ready to play.
  bool AheadPrepared() const;

 private:
  std::vector<std::unique_ptr<AudioClip>> clips_;
  std::unordered_set<const AudioClip*> later_;
  std::atomic<bool> stopping_{false};
  BackgroundWork worker_;
};

}  // namespace plat
