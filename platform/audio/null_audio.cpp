/*
 * Tracks voices by id, with Advance moving their positions in place of a sound device. A voice
 * goes away through Stop, StopAll or reaching its end without looping, and its id then reads as
 * not playing. Ids count up from one, so a stale id does not reach a newer voice.
 */
#include "platform/audio/null_audio.h"

#include <algorithm>
#include <cmath>

namespace plat {

int NullAudio::Play(const AudioClip& clip, float volume, bool loop) {
  // An empty clip uses up no id and leaves no record.
  if (clip.FrameCount() == 0) return -1;
  const int id = nextId_++;
  volume = std::clamp(volume, 0.0f, 1.0f);
  voices_[id] = {clip.Name(), clip.Length(), 0.0, volume, loop};
  played_.push_back({clip.Name(), volume, loop, false});
  return id;
}

bool NullAudio::Restart(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  it->second.position = 0.0;
  played_.push_back({it->second.clip, it->second.volume, it->second.loop, true});
  return true;
}

void NullAudio::Stop(int voice) { voices_.erase(voice); }

bool NullAudio::IsPlaying(int voice) const { return voices_.count(voice) != 0; }

void NullAudio::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void NullAudio::StopAll() { voices_.clear(); }

void NullAudio::PauseAll(bool paused) { paused_ = paused; }

void NullAudio::Advance(double seconds) {
  // Paused voices keep their place and still count as playing.
  if (paused_ || seconds <= 0.0) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    v.position += seconds;
    if (v.loop) {
      // Keeps the overshoot: in a 2 s loop, 1.5 s plus a step of 5 s lands at 0.5 s.
      v.position = std::fmod(v.position, v.length);
    } else if (v.position >= v.length) {
      // erase already returns the next voice, so the increment below must be skipped.
      it = voices_.erase(it);
      continue;
    }
    ++it;
  }
}

double NullAudio::Position(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1.0 : it->second.position;
}

float NullAudio::Volume(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1.0f : it->second.volume;
}

}  // namespace plat
