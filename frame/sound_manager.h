#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Frame {

class Task;

// Called when a once-play has sounded to its end. Copies of one callback are the same
// callback, so a clip holds it once; callbacks made separately are different callbacks.
class SoundCompletedCallBack {
 public:
  SoundCompletedCallBack() = default;
  SoundCompletedCallBack(std::nullptr_t) {}  // NOLINT: "no callback", as callers write it
  template <class F>
  requires(std::invocable<F&> && !std::same_as<std::decay_t<F>, SoundCompletedCallBack> &&
           !std::same_as<std::decay_t<F>, std::nullptr_t>)
      SoundCompletedCallBack(F&& f)  // NOLINT: any callable converts, like a delegate
      : fn_(std::make_shared<std::function<void()>>(std::forward<F>(f))) {}

  explicit operator bool() const { return fn_ && *fn_; }
  void operator()() const {
    if (*this) (*fn_)();
  }
  bool operator==(const SoundCompletedCallBack& other) const { return fn_ == other.fn_; }

 private:
  std::shared_ptr<std::function<void()>> fn_;
};

// The one place the game plays sound, by clip name. A once-play keeps at most one voice per
// clip on a reusable source; a multi-play lets a clip overlap itself a few times.
class SoundManager : public plat::Component {
 public:
  OLF_COMPONENT(SoundManager)

  // The first manager created; later ones leave it as it is.
  static SoundManager* instance();

  // The player's save lives above this layer, so the game hands in how to read its `sound`
  // and `music` flags; until it does, both read as on.
  static void SetSoundSetting(std::function<bool()> sound);
  static void SetMusicSetting(std::function<bool()> music);

  void PlayOnce(std::string_view name, float _volume = 1.0f, bool loop = false,
                SoundCompletedCallBack callBack = nullptr, bool fade = false);
  void PlayOnce(const plat::AudioClip* ac, float volume = 1.0f, bool loop = false,
                SoundCompletedCallBack callBack = nullptr, bool fade = false);
  void PlayMulty(std::string_view name, float _volume = 1.0f, bool forcestop = false);
  void PlayMulty(const plat::AudioClip* ac, float volum = 1.0f, bool forcestop = false);
  // acc: the clip to fade in once a fading stop is over.
  void StopSound(std::string_view name, bool fading = false, const plat::AudioClip* acc = nullptr);
  void StopClip(const plat::AudioClip* ac, bool fading = false,
                const plat::AudioClip* acc = nullptr);
  plat::AudioSource* GetClipSource(const plat::AudioClip* audioClip) const;
  // The catalogue's first clip of exactly that name, or nullptr.
  const plat::AudioClip* GetSoundName(std::string_view name) const;

  // Idle sources for once-plays: taken from the front, given back at the back.
  std::deque<plat::Ref<plat::AudioSource>> asList;
  // The source each once-play owns until it is released.
  std::unordered_map<const plat::AudioClip*, plat::Ref<plat::AudioSource>> acDictionary;
  std::unordered_map<const plat::AudioClip*, std::vector<SoundCompletedCallBack>>
      callBackDictionary;
  // Template field "audioClips" (clip names); without it the whole sound library.
  std::vector<const plat::AudioClip*> audioClips;
  float volume = 1.0f;

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  static constexpr int kMaxCopies = 4;
  static constexpr int kLastingSources = 5;
  static constexpr float kFadeSeconds = 0.8f;

  void ClearClip(const plat::AudioClip* audioClip, plat::AudioSource* audioSource);
  plat::Routine WaitForClipEnd(plat::AudioSource* audioSource, const plat::AudioClip* audioClip);
  void RecycleAudioSource(const plat::AudioClip* ac, bool isForceEnd);

  std::vector<plat::AudioSource*> AllSources() const;
  plat::AudioSource* AddSource();
  plat::AudioSource* TakeIdleSource();
  bool OwnedByOncePlay(const plat::AudioSource* source) const;
  // A linear volume ramp over kFadeSeconds of game time; done runs when it has finished.
  void Fade(plat::AudioSource* source, float from, float to, std::function<void()> done);
  void CancelFade(plat::AudioSource* source);
  void Silence(plat::AudioSource* source);

  std::unordered_map<const plat::AudioClip*, plat::RoutineHandle> endWaits_;
  std::unordered_map<uint64_t, std::shared_ptr<Task>> fades_;  // by source handle key
  bool catalogueGiven_ = false;
};

}  // namespace Frame
