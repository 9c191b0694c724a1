#include "platform/sdl/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/null_audio.h"
#include "platform/core/log.h"
#include "platform/sdl/alsa_quiet.h"

namespace plat {
namespace {

// SDL_mixer has one global device: only one backend may hold it.
bool deviceTaken = false;

// Shorter clips are made on the spot when first played; they take a few milliseconds.
constexpr double kRenderInlineSeconds = 3.0;

// The silent chunk under a streamed clip; a one-shot's channel ends within one such length
// after the clip's end.
constexpr size_t kSilenceFrames = 4096;

// A fading channel is halted this long after its fade began: the fade, plus room for the
// device buffers the mixer may take to get round to it (the effect is silent after the fade).
constexpr int kFadeExpireMs = static_cast<int>(StopFade::kSeconds * 1000.0) + 100;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Runs on the sound thread: the channel's silent data is replaced by the stream's next frames.
void SdlMixerAudio::StreamEffect(int, void* buffer, int bytes, void* data) {
  auto* play = static_cast<StreamPlay*>(data);
  auto* out = static_cast<int16_t*>(buffer);
  const size_t frames = static_cast<size_t>(bytes) / (AudioClip::kChannels * sizeof(int16_t));
  const size_t n = play->loop ? frames : std::min(frames, play->framesLeft);
  if (n > 0) play->stream->Read(out, n);
  if (!play->loop) play->framesLeft -= n;
  std::fill(out + n * AudioClip::kChannels, out + frames * AudioClip::kChannels, int16_t{0});
}

// Runs on the sound thread after the channel's other effects: the fade over what it plays.
void SdlMixerAudio::FadeEffect(int, void* buffer, int bytes, void* data) {
  const size_t frames = static_cast<size_t>(bytes) / (AudioClip::kChannels * sizeof(int16_t));
  static_cast<StopFade*>(data)->Apply(static_cast<int16_t*>(buffer), frames);
}

SdlMixerAudio::SdlMixerAudio(bool ownsSubsystem)
    : ownsSubsystem_(ownsSubsystem), silence_(kSilenceFrames * AudioClip::kChannels, 0) {
  silentChunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                   static_cast<Uint32>(silence_.size() * sizeof(int16_t)));
}

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<SdlMixerAudio> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (deviceTaken) return fail("the sound device is already open");
  QuietAlsaErrors();
  const bool ownsSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
  if (ownsSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
  // No allowed changes: SDL converts to the device, and our raw chunks stay valid.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr,
                          0) != 0) {
    std::string why = Mix_GetError();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kLoopChannels);
  deviceTaken = true;
  return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(ownsSubsystem));
}

SdlMixerAudio::~SdlMixerAudio() {
  Mix_HaltChannel(-1);
  for (auto& [clip, render] : renders_) render.Wait();
  for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
  streams_.clear();
  fades_.clear();
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
  Mix_CloseAudio();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceTaken = false;
}

Mix_Chunk* SdlMixerAudio::ChunkFor(const AudioClip& clip) {
  auto it = chunks_.find(&clip);
  if (it != chunks_.end()) return it->second;
  const std::vector<int16_t>& samples = clip.Samples();
  Mix_Chunk* chunk =
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                        static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  if (chunk) chunks_[&clip] = chunk;
  return chunk;
}

bool SdlMixerAudio::StartStream(Voice& voice, int& channel) {
  if (!silentChunk_) return false;
  const size_t frames = voice.clip->FrameCount();
  const int loops =
      voice.loop ? -1 : static_cast<int>((frames + kSilenceFrames - 1) / kSilenceFrames) - 1;
  // Playing on a channel first ends what it played, effect and all, so its old stream is free.
  channel = Mix_PlayChannel(channel, silentChunk_, loops);
  if (channel < 0 || channel >= kChannels) return false;
  Claim(channel, true);
  auto play =
      std::make_unique<StreamPlay>(StreamPlay{voice.clip->OpenStream(), frames, voice.loop});
  if (!play->stream || Mix_RegisterEffect(channel, StreamEffect, nullptr, play.get()) == 0) {
    Mix_HaltChannel(channel);
    return false;
  }
  streams_[static_cast<size_t>(channel)] = std::move(play);
  return true;
}

void SdlMixerAudio::FreeStream(int channel) {
  if (channel < 0 || channel >= kChannels || !streams_[static_cast<size_t>(channel)]) return;
  // Halting takes the sound thread's lock, so its effect is done with the stream after this
  // (a channel that has already ended is left as it is).
  Mix_HaltChannel(channel);
  streams_[static_cast<size_t>(channel)].reset();
}

void SdlMixerAudio::Claim(int channel, bool streamed) {
  // The channel was not playing, so whatever effects it had are gone with its last sound.
  fades_[static_cast<size_t>(channel)].reset();
  if (!streamed) streams_[static_cast<size_t>(channel)].reset();
}

void SdlMixerAudio::FadeOut(int channel) {
  channelVoice_[channel] = 0;
  if (fades_[static_cast<size_t>(channel)]) return;  // already on its way out
  if (!Mix_Playing(channel)) {
    FreeStream(channel);
    return;
  }
  auto fade = std::make_unique<StopFade>(AudioClip::kSampleRate, AudioClip::kChannels);
  if (Mix_RegisterEffect(channel, FadeEffect, nullptr, fade.get()) == 0) {
    FreeStream(channel);
    Mix_HaltChannel(channel);
    return;
  }
  fades_[static_cast<size_t>(channel)] = std::move(fade);
  Mix_ExpireChannel(channel, kFadeExpireMs);
}

void SdlMixerAudio::EndFades() {
  for (int channel = 0; channel < kChannels; ++channel) {
    if (!fades_[static_cast<size_t>(channel)] || Mix_Playing(channel)) continue;
    // Halting takes the sound thread's lock, so its effects are done with the fade after this.
    Mix_HaltChannel(channel);
    fades_[static_cast<size_t>(channel)].reset();
    streams_[static_cast<size_t>(channel)].reset();
  }
}

bool SdlMixerAudio::Start(int id, Voice& voice) {
  int channel = -1;
  if (voice.loop) {
    for (int c = 0; c < kLoopChannels && channel < 0; ++c)
      if (!Mix_Playing(c)) channel = c;
  }
  if (voice.clip->Streams()) {
    if (!StartStream(voice, channel)) return false;
  } else {
    Mix_Chunk* chunk = ChunkFor(*voice.clip);
    if (!chunk) return false;
    channel = Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return false;
    Claim(channel, false);
  }
  Mix_Volume(channel, MixVolume(voice.volume));
  channelVoice_[channel] = id;
  voice.channel = channel;
  return true;
}

bool SdlMixerAudio::Live(int id, const Voice& voice) const {
  if (voice.channel < 0) return true;  // waiting for its samples or for the pause to end
  return channelVoice_[voice.channel] == id && Mix_Playing(voice.channel) != 0;
}

int SdlMixerAudio::Play(const AudioClip& clip, float volume, bool loop) {
  if (clip.FrameCount() == 0) return -1;
  const int id = nextId_++;
  Voice voice{&clip, std::clamp(volume, 0.0f, 1.0f), loop, -1};
  if (clip.Prepared() || clip.Length() <= kRenderInlineSeconds) {
    clip.Prepare();
    // While paused a voice waits unstarted: a started-then-paused channel could slip out a
    // few milliseconds of sound first.
    if (!paused_ && !Start(id, voice)) return -1;
  } else if (!renders_.count(&clip)) {
    const AudioClip* c = &clip;
    renders_.emplace(c, BackgroundWork([c] { c->Prepare(); }));
  }
  voices_[id] = voice;
  return id;
}

bool SdlMixerAudio::Restart(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !Live(voice, it->second)) return false;
  Voice& v = it->second;
  if (v.channel < 0) return true;  // not started yet: it will start from the beginning anyway
  // The copy that was sounding fades out under the new start.
  FadeOut(v.channel);
  v.channel = -1;
  if (!paused_ && !Start(voice, v)) {
    voices_.erase(it);
    return false;
  }
  return true;
}

void SdlMixerAudio::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (it->second.channel >= 0 && channelVoice_[it->second.channel] == voice) {
    FadeOut(it->second.channel);
  }
  voices_.erase(it);
}

bool SdlMixerAudio::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Live(voice, it->second);
}

void SdlMixerAudio::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = std::clamp(volume, 0.0f, 1.0f);
  if (Live(voice, it->second) && it->second.channel >= 0)
    Mix_Volume(it->second.channel, MixVolume(it->second.volume));
}

void SdlMixerAudio::StopAll() {
  Mix_HaltChannel(-1);
  std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
  for (auto& stream : streams_) stream.reset();
  for (auto& fade : fades_) fade.reset();
  voices_.clear();
}

void SdlMixerAudio::PauseAll(bool paused) {
  paused_ = paused;
  if (paused) {
    // SDL_mixer marks a paused channel with the tick count, so a pause at tick 0 would not hold.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
    StartWaiting();
  }
}

void SdlMixerAudio::StartWaiting() {
  if (paused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (v.channel < 0 && v.clip->Prepared() && !Start(it->first, v)) {
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlMixerAudio::Advance(double seconds) {
  EndFades();
  StartWaiting();
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (Live(it->first, it->second)) {
      ++it;
    } else {
      const int channel = it->second.channel;
      if (channel >= 0 && channelVoice_[channel] == it->first) FreeStream(channel);
      it = voices_.erase(it);
    }
  }
  for (auto it = renders_.begin(); it != renders_.end();) {
    if (it->first->Prepared()) {
      it->second.Wait();
      it = renders_.erase(it);
    } else {
      ++it;
    }
  }
}

std::unique_ptr<AudioBackend> OpenSoundDevice() {
  std::string why;
  if (auto sdl = SdlMixerAudio::Open(&why)) return sdl;
  Log::Warning("No sound device (" + why + "); the game plays silently.");
  return std::make_unique<NullAudio>();
}

}  // namespace plat
