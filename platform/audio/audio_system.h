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
// The game installs it at start-up with its backend and its clips.
class AudioSystem : public EngineSystem {
 public:
  // When the backend reaches a speaker, the library's clips are made ahead on a worker from
  // the start; a silent backend never reads samples, so nothing is made for it.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend,
                       std::unique_ptr<SoundLibrary> library = std::make_unique<SoundLibrary>());
  ~AudioSystem() override;

  // The engine's audio system; a silent one without clips is installed if the game did not
  // install one at start-up.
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

}  // namespace plat
