/*
 * Drives sound once per frame: the backend advances first, then the registered sources tick.
 * Sources are listed by plain pointer and not owned, so each must be removed before it dies.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio.h"

namespace plat {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend,
                         std::unique_ptr<SoundLibrary> library)
    : library_(library ? std::move(library) : std::make_unique<SoundLibrary>()),
      backend_(std::move(backend)) {
  // From here on the backend is never null, so the other methods use it unchecked.
  if (!backend_) backend_ = std::make_unique<NullAudio>();
  if (!backend_->IsSilent()) library_->PrepareInBackground();
}

AudioSystem::~AudioSystem() {
  // Sources may outlive the system; clearing their pointer keeps them from calling into it
  // afterwards.
  for (AudioSource* source : sources_) source->system_ = nullptr;
  backend_->StopAll();
  backend_.reset();
}

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (AudioSystem* found = engine.FindSystem<AudioSystem>()) return *found;
  auto made = std::make_shared<AudioSystem>(std::make_unique<NullAudio>());
  AudioSystem& system = *made;
  engine.AddSystem(std::move(made));
  return system;
}

void AudioSystem::Update(float dt) {
  backend_->Advance(dt);
  // During a pause the sources still tick, but with zero time.
  const float clock = paused_ ? 0.0f : dt;
  for (AudioSource* source : sources_) source->Tick(clock);
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  backend_->PauseAll(paused);
}

void AudioSystem::Add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
    sources_.push_back(source);
  }
}

void AudioSystem::Remove(AudioSource* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it == sources_.end()) return;
  *it = sources_.back();
  // The last source fills the gap, so order is not kept.
  sources_.pop_back();
}

}  // namespace plat
