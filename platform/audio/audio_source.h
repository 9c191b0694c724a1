#pragma once

#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

namespace plat {

class AudioSystem;
class ComponentRegistry;

// Plays one clip on its scene object through the engine's audio system. Its clock follows
// game time while it plays, so `time` reads the same with or without a sound device.
// Template fields: "clip" (a clip name), "volume", "loop", "playOnAwake".
class AudioSource : public Component {
 public:
  OLF_COMPONENT(AudioSource)

  AudioSource() = default;
  // A source may go without OnDestroy (a template that failed half-built), so it leaves the
  // system here.
  ~AudioSource() override;

  const AudioClip* clip() const { return clip_; }
  // A new clip stops the source.
  void SetClip(const AudioClip* clip);
  // The library's clip of that name; false (and no clip) when there is none.
  bool SetClip(std::string_view name);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool loop() const { return loop_; }
  // Takes effect on a playing source too: a loop turned off ends at the clip's end.
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Plays the clip when the source is enabled, as long as it has one.
  bool playOnAwake = true;

  // Plays the clip from its start; a playing source starts again. A disabled source or one
  // without a clip plays nothing.
  void Play();
  void Stop();
  // The backends cannot hold one voice, so a paused source is silent and keeps its position,
  // and UnPause plays the clip again from its start.
  void Pause();
  void UnPause();

  bool isPlaying() const;
  // Seconds into the clip while it plays, else 0 (or where a paused source stopped).
  float time() const { return static_cast<float>(position_); }
  // Voices only start at the clip's beginning, so only 0 is accepted: it rewinds a playing
  // source. Other positions are refused.
  bool SetTime(float seconds);

  void Deserialize(FieldReader& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  friend class AudioSystem;

  AudioSystem* System();
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
  void StartVoice();
  void DropVoice();
  // Called by the system each frame with the game time that passed (0 while paused).
  void Tick(float dt);

  AudioSystem* system_ = nullptr;
  const AudioClip* clip_ = nullptr;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  int voice_ = 0;            // 0: no voice
  bool voiceLoops_ = false;  // the loop flag the voice was started with
  bool paused_ = false;
  double position_ = 0.0;
};

// Makes "AudioSource" known to templates.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace plat
