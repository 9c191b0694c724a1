#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/stop_fade.h"
#include "platform/core/background_work.h"

struct Mix_Chunk;

namespace plat {

// Sound through SDL2_mixer at 44.1 kHz stereo 16-bit. Chunks point straight at the clips'
// samples, so every clip played must outlive this backend. One-shots share a pool of
// channels; loops get channels of their own so a burst of effects never cuts the music.
// A long clip without samples yet is made on a worker thread and starts when it is ready,
// so the first music never stalls a frame. A streamed clip plays a silent chunk whose channel
// effect writes the stream's samples over it, so only a few seconds of it exist at a time.
// A voice stopped (or restarted) while it sounds fades out on its channel instead of being
// cut; the channel is free again once the fade has run.
class SdlMixerAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kLoopChannels = 4;

  // Opens the sound device; nullptr (and the reason in *error) when there is none or
  // another SdlMixerAudio has it open.
  static std::unique_ptr<SdlMixerAudio> Open(std::string* error = nullptr);
  ~SdlMixerAudio() override;

  int Play(const AudioClip& clip, float volume, bool loop) override;
  bool Restart(int voice) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void StopAll() override;
  void PauseAll(bool paused) override;
  void Advance(double seconds) override;
  bool IsSilent() const override { return false; }

 private:
  struct Voice {
    const AudioClip* clip;
    float volume;
    bool loop;
    int channel;  // -1 while its samples are being made or the sound is paused
  };

  // What a channel's effect reads while it plays a streamed clip.
  struct StreamPlay {
    std::unique_ptr<SampleStream> stream;
    size_t framesLeft;
    bool loop;
  };

  explicit SdlMixerAudio(bool ownsSubsystem);
  static void StreamEffect(int channel, void* buffer, int bytes, void* data);
  static void FadeEffect(int channel, void* buffer, int bytes, void* data);
  // Lets a playing channel fade to silence and end; it no longer belongs to any voice.
  void FadeOut(int channel);
  // A channel just started: what an earlier, finished fade or stream left on it goes.
  void Claim(int channel, bool streamed);
  // Frees the channels whose fade has run.
  void EndFades();
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  bool StartStream(Voice& voice, int& channel);
  // Drops the stream of a channel that no longer plays it.
  void FreeStream(int channel);
  bool Start(int id, Voice& voice);
  bool Live(int id, const Voice& voice) const;
  // Starts the voices whose samples are ready, unless paused.
  void StartWaiting();

  bool ownsSubsystem_;
  bool paused_ = false;
  int nextId_ = 1;
  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
  std::unordered_map<const AudioClip*, BackgroundWork> renders_;
  std::unordered_map<int, Voice> voices_;
  std::vector<int> channelVoice_ = std::vector<int>(kChannels, 0);
  std::vector<int16_t> silence_;
  Mix_Chunk* silentChunk_ = nullptr;
  std::vector<std::unique_ptr<StreamPlay>> streams_ =
      std::vector<std::unique_ptr<StreamPlay>>(kChannels);
  std::vector<std::unique_ptr<StopFade>> fades_ = std::vector<std::unique_ptr<StopFade>>(kChannels);
};

// The sound device, or silence with one warning saying why there is none. Never fails.
std::unique_ptr<AudioBackend> OpenSoundDevice();

}  // namespace plat
