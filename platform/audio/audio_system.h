#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_library.h"
#include "platform/core/engine.h"

namespace plat {

class AudioSource;

// The engine's sound: the clip library, the backend that plays it and the audio sources of
// the scene. Each frame it advances the backend and the sources' clocks by game time.
// Install it at start-up: engine.AddSystem(CreateAudioSystem(headless)).
class AudioSystem : public EngineSystem {
 public:
  // Headless runs get silence; otherwise the sound device (or silence when there is none),
  // with the clips synthesised on a worker thread from the start.
  explicit AudioSystem(bool headless);
  // The given backend, for tests and tools; nothing is prepared in the background.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  // The engine's audio system; one is installed (headless as the engine runs) if the game
  // did not install one at start-up.
  static AudioSystem& Of(Engine& engine);
  static AudioSystem& Current() { return Of(Engine::Current()); }

  SoundLibrary& library() { return *library_; }
  AudioBackend& backend() { return *backend_; }
  // The library's clip of that exact name, or nullptr.
  const AudioClip* Clip(std::string_view name) const { return library_->Get(name); }

  void Update(float dt) override;

  // While paused nothing sounds and no source's clock runs. Audio sources pass the app's
  // pause notifications on, so the host need not call this itself.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

 private:
  friend class AudioSource;
  void Add(AudioSource* source);
  void Remove(AudioSource* source);

  // The backend may point at the library's samples, so the library is declared first and
  // outlives it.
  std::unique_ptr<SoundLibrary> library_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  bool paused_ = false;
};

std::shared_ptr<AudioSystem> CreateAudioSystem(bool headless);

}  // namespace plat
