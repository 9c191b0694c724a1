/*
 * Turns play, pause and stop requests into backend voices and keeps a clock of its own beside
 * them. A source joins the audio system when it first needs it; from then on the system's Tick
 * moves the position and notices when the voice has ended. StartVoice checks neither clip nor
 * system, so its callers must have done so.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/scene/templates.h"

namespace plat {

AudioSystem* AudioSource::System() {
  if (!system_) {
    // Nothing new is installed while the run is ending.
    if (engine().quitting()) return nullptr;
    system_ = &AudioSystem::Of(engine());
    system_->Add(this);
  }
  return system_;
}

// A null system_ means the source never joined or the system was destroyed first, so there is
// nothing to leave.
AudioSource::~AudioSource() {
  if (!system_) return;
  DropVoice();
  system_->Remove(this);
}

void AudioSource::SetClip(const AudioClip* clip) {
  // Setting the same clip again leaves a playing voice undisturbed.
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

bool AudioSource::SetClip(std::string_view name) {
  AudioSystem* system = System();
  const AudioClip* found = system ? system->Clip(name) : nullptr;
  SetClip(found);
  return found != nullptr;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ && system_) system_->backend().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_ && system_) system_->backend().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled() || !System()) return;
  paused_ = false;
  position_ = 0.0;
  // Restart keeps the voice's old loop flag, so it serves only while that flag still matches
  // loop_; a changed flag or an ended voice needs a new voice.
  if (voice_ && voiceLoops_ == loop_ && system_->backend().Restart(voice_)) return;
  DropVoice();
  StartVoice();
}

void AudioSource::Stop() {
  DropVoice();
  paused_ = false;
  position_ = 0.0;
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Unlike Stop(), DropVoice leaves position_ alone, so time() still reads where the source
  // paused.
  DropVoice();
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Play();
}

bool AudioSource::isPlaying() const {
  return voice_ && system_ && system_->backend().IsPlaying(voice_);
}

bool AudioSource::SetTime(float seconds) {
  if (seconds != 0.0f) return false;
  if (isPlaying()) {
    Play();
  } else {
    position_ = 0.0;
  }
  return true;
}

void AudioSource::StartVoice() {
  const int voice = system_->backend().Play(*clip_, EffectiveVolume(), loop_);
  // The backend's -1 for a clip it cannot play becomes 0, which the tests of voice_ read as no
  // voice.
  voice_ = voice > 0 ? voice : 0;
  voiceLoops_ = loop_;
}

void AudioSource::DropVoice() {
  if (voice_ && system_) system_->backend().Stop(voice_);
  voice_ = 0;
}

void AudioSource::Tick(float dt) {
  if (!voice_) return;
  AudioBackend& backend = system_->backend();
  if (!backend.IsPlaying(voice_)) {
    voice_ = 0;
    position_ = 0.0;
    // A one-shot voice that was turned into a loop while it played goes round again.
    if (loop_ && clip_) StartVoice();
    return;
  }
  position_ += dt;
  const double length = clip_->Length();
  // An empty clip has length 0, and fmod by 0 would turn the position into NaN.
  if (position_ < length || length <= 0.0) return;
  if (loop_) {
    // Keeps the overshoot: in a 2 s loop, 1.9 s plus a 0.3 s step gives 2.2 s, which wraps to 0.2
    // s.
    position_ = std::fmod(position_, length);
  } else if (voiceLoops_) {
    Stop();  // a loop turned off ends at the clip's end
  } else {
    position_ = length;  // the device may still be finishing its last samples
  }
}

void AudioSource::Deserialize(FieldReader& fields) {
  std::string clipName;
  if (fields.Get("clip", clipName) && !clipName.empty() && !SetClip(clipName)) {
    fields.Fail("field \"clip\": no sound named \"" + clipName + "\"");
  }
  // Starts from the current volume, and goes through SetVolume so that a template's value is
  // clamped too.
  float volume = volume_;
  if (fields.Get("volume", volume)) SetVolume(volume);
  fields.Get("loop", loop_);
  fields.Get("playOnAwake", playOnAwake);
}

void AudioSource::Awake() { System(); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::OnApplicationPause(bool paused) {
  if (AudioSystem* system = System()) system->SetPaused(paused);
}

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace plat
