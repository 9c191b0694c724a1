/*
 * Owns a set of named clips and readies them on a worker. PrepareInBackground gives the worker its
 * own sorted list of pointers, so clips added later do not disturb it. The clips stay at fixed
 * addresses for the library's life, which the worker, later_ and the references from Add all rely
 * on.
 */
#include "platform/audio/sound_library.h"

#include <algorithm>

namespace plat {

// The flag must be set before waiting: the worker checks it between clips, so at most the clip in
// hand is finished.
SoundLibrary::~SoundLibrary() {
  stopping_ = true;
  worker_.Wait();
}

const AudioClip& SoundLibrary::Add(std::unique_ptr<AudioClip> clip, bool madeAhead) {
  clips_.push_back(std::move(clip));
  if (!madeAhead) later_.insert(clips_.back().get());
  return *clips_.back();
}

std::vector<std::string> SoundLibrary::ClipNames() const {
  std::vector<std::string> names;
  for (const auto& clip : clips_) names.push_back(clip->Name());
  return names;
}

const AudioClip* SoundLibrary::Get(std::string_view name) const {
  for (const auto& clip : clips_)
    if (clip->Name() == name) return clip.get();
  return nullptr;
}

void SoundLibrary::PrepareInBackground() {
  if (worker_.Started()) return;
  std::vector<const AudioClip*> order;
  for (const auto& clip : clips_)
    if (MadeAhead(*clip)) order.push_back(clip.get());
  // Short clips are wanted first; long ones (music) can arrive a moment later.
  std::stable_sort(order.begin(), order.end(), [](const AudioClip* a, const AudioClip* b) {
    return a->FrameCount() < b->FrameCount();
  });
  worker_ = BackgroundWork([this, order = std::move(order)] {
    for (const AudioClip* clip : order) {
      if (stopping_) return;
      clip->Prepare();
    }
  });
}

// Clips added with madeAhead false are passed over, and an empty library counts as ready.
bool SoundLibrary::AheadPrepared() const {
  return std::all_of(clips_.begin(), clips_.end(),
                     [this](const auto& c) { return !MadeAhead(*c) || c->Prepared(); });
}

bool SoundLibrary::AllPrepared() const {
  return std::all_of(clips_.begin(), clips_.end(), [](const auto& c) { return c->Prepared(); });
}

}  // namespace plat
