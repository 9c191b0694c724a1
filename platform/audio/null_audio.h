#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace plat {

// Silence that keeps time: a voice "plays" for its clip's length of game time (as passed to
// Advance), so headless runs and tests see the same IsPlaying answers a speaker would give.
// It reads only a clip's name and length, never its samples.
class NullAudio : public AudioBackend {
 public:
  struct PlayRecord {
    std::string clip;
    float volume;
    bool loop;
    bool restart;  // a live voice played again from its start
  };

  int Play(const AudioClip& clip, float volume, bool loop) override;
  bool Restart(int voice) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void StopAll() override;
  void PauseAll(bool paused) override;
  void Advance(double seconds) override;
  bool IsSilent() const override { return true; }

  // Every Play and Restart, in order.
  const std::vector<PlayRecord>& Played() const { return played_; }
  // Seconds into the clip, or -1 when the voice is not playing.
  double Position(int voice) const;
  // The voice's volume, or -1 when it is not playing.
  float Volume(int voice) const;
  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  bool Paused() const { return paused_; }

 private:
  struct Voice {
    std::string clip;
    double length;
    double position;
    float volume;
    bool loop;
  };

  std::map<int, Voice> voices_;
  std::vector<PlayRecord> played_;
  int nextId_ = 1;
  bool paused_ = false;
};

}  // namespace plat
