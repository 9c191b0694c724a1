#include "platform/audio/sound_library.h"

#include <algorithm>

#include "platform/audio/sound_synth.h"

namespace plat {
namespace {

// Loops up to this long (the grinding) must sound the moment they are asked for.
constexpr double kHeldLoopSeconds = 3.0;

}  // namespace

SoundLibrary::SoundLibrary() {
  for (const SoundRecipe& recipe : SoundSynth::Recipes()) {
    const SoundRecipe* r = &recipe;
    clips_.push_back(std::make_unique<AudioClip>(std::string(recipe.name),
                                                 SoundSynth::FrameCount(recipe),
                                                 [r] { return SoundSynth::Render(*r); }));
    if (!SoundSynth::Streams(recipe)) continue;
    // A minute of music is kept as its notes; every stream of it shares them.
    auto score = std::make_shared<std::unique_ptr<synth::MusicScore>>();
    clips_.back()->StreamWith([r, score] { *score = SoundSynth::Score(*r); },
                              [score] { return (*score)->Open(); });
  }
}

SoundLibrary::~SoundLibrary() {
  stopping_ = true;
  if (worker_.joinable()) worker_.join();
}

const std::vector<std::string>& SoundLibrary::ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const SoundRecipe& recipe : SoundSynth::Recipes()) out.emplace_back(recipe.name);
    return out;
  }();
  return names;
}

const AudioClip* SoundLibrary::Get(std::string_view name) const {
  for (const auto& clip : clips_)
    if (clip->Name() == name) return clip.get();
  return nullptr;
}

void SoundLibrary::PrepareInBackground() {
  if (worker_.joinable()) return;
  std::vector<const AudioClip*> order;
  for (const auto& clip : clips_)
    if (MadeAhead(*clip)) order.push_back(clip.get());
  // Short effects are wanted first; the music can arrive a moment later.
  std::stable_sort(order.begin(), order.end(), [](const AudioClip* a, const AudioClip* b) {
    return a->FrameCount() < b->FrameCount();
  });
  worker_ = std::thread([this, order = std::move(order)] {
    for (const AudioClip* clip : order) {
      if (stopping_) return;
      clip->Prepare();
    }
  });
}

bool SoundLibrary::MadeAhead(const AudioClip& clip) {
  if (clip.Streams()) return true;  // only its notes, composed ahead so the music starts at once
  const SoundRecipe* recipe = SoundSynth::Find(clip.Name());
  return !recipe || !recipe->loop || recipe->seconds <= kHeldLoopSeconds;
}

bool SoundLibrary::AheadPrepared() const {
  return std::all_of(clips_.begin(), clips_.end(),
                     [](const auto& c) { return !MadeAhead(*c) || c->Prepared(); });
}

bool SoundLibrary::AllPrepared() const {
  return std::all_of(clips_.begin(), clips_.end(), [](const auto& c) { return c->Prepared(); });
}

}  // namespace plat
