#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"

namespace plat {

// What plays sound: a voice is one playing copy of a clip. Voice ids are positive and never
// reused, so a stale id simply reads as not playing. A voice ends by itself when a
// non-looping clip has played through; an ended or stopped voice is forgotten.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts `clip` at `volume` (0..1); returns the voice id, or -1 when it cannot play.
  virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
  // Plays a live voice's clip again from its start with the same volume and loop flag;
  // false when the voice has already ended.
  virtual bool Restart(int voice) = 0;
  virtual void Stop(int voice) = 0;
  // A paused voice still counts as playing.
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void StopAll() = 0;
  virtual void PauseAll(bool paused) = 0;
  // Called once a frame with the game time that passed.
  virtual void Advance(double seconds) = 0;
  // True when nothing reaches a speaker.
  virtual bool IsSilent() const = 0;
};

}  // namespace plat
