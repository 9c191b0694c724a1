/*
 * Plays clips by two routes on the audio sources under the manager's object. A once-play takes a
 * source from the idle queue, records it in acDictionary and returns it through
 * RecycleAudioSource, when its timed wait ends or when it is stopped. A multi-play skips those
 * records: it looks for a source without a clip, and a delayed task empties that source after the
 * clip's length. Fades are tasks kept per source, and starting one cancels the one before it.
 */
#include "frame/sound_manager.h"

#include <algorithm>

#include "frame/task.h"
#include "frame/utils.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"

namespace Frame {
namespace {

// Kept by the engine, so every run starts without a manager and with both flags on.
struct SoundManagerState {
  plat::Ref<SoundManager> instance;
  std::function<bool()> sound;
  std::function<bool()> music;
};

SoundManagerState& State() { return plat::Engine::Current().Service<SoundManagerState>(); }

bool SoundOn() {
  const auto& f = State().sound;
  return !f || f();
}

bool MusicOn() {
  const auto& f = State().music;
  return !f || f();
}

// Derives the volume from elapsed game time, so the frame rate does not alter the length: from 1
// to 0 over 0.8 seconds, 0.2 seconds in gives t = 0.25 and volume 0.75. If the source disappears
// midway, the routine ends without calling done.
plat::Routine RampVolume(plat::Ref<plat::AudioSource> source, float from, float to, float seconds,
                         std::function<void()> done) {
  const plat::Time& clock = plat::Engine::Current().time();
  const double start = clock.time;
  for (;;) {
    plat::AudioSource* s = source.Get();
    if (!s) co_return;
    const float t = std::min(1.0f, static_cast<float>(clock.time - start) / seconds);
    s->SetVolume(from + (to - from) * t);
    if (t >= 1.0f) break;
    co_await plat::NextFrame{};
  }
  if (done) done();
}

}  // namespace

SoundManager* SoundManager::instance() { return State().instance.Get(); }

void SoundManager::SetSoundSetting(std::function<bool()> sound) {
  State().sound = std::move(sound);
}

void SoundManager::SetMusicSetting(std::function<bool()> music) {
  State().music = std::move(music);
}

void SoundManager::Deserialize(plat::FieldReader& fields) {
  std::vector<std::string> names;
  if (!fields.Get("audioClips", names)) return;
  plat::AudioSystem& audio = plat::AudioSystem::Of(engine());
  audioClips.clear();
  for (const std::string& name : names) {
    const plat::AudioClip* clip = audio.Clip(name);
    if (!clip) fields.Fail("field \"audioClips\": no sound named \"" + name + "\"");
    audioClips.push_back(clip);
  }
  // Set even for an empty list, so Awake then keeps the catalogue empty instead of loading the
  // whole library. This relies on the fields being read before Awake.
  catalogueGiven_ = true;
}

void SoundManager::Awake() {
  SoundManagerState& state = State();
  // The reference reads as empty once its manager is destroyed, so a manager created after that
  // takes the place.
  if (!state.instance) state.instance = this;
  for (plat::AudioSource* source : gameObject()->GetComponents<plat::AudioSource>()) {
    // A source that already has a clip is left out of the idle queue, so once-plays do not take it
    // over.
    if (!source->clip()) asList.emplace_back(source);
  }
  if (!catalogueGiven_ && audioClips.empty()) {
    for (const auto& clip : plat::AudioSystem::Of(engine()).library().Clips()) {
      audioClips.push_back(clip.get());
    }
  }
}

void SoundManager::OnDestroy() {
  // Waits and fades are stopped while the maps still hold them; a wait that resumed later would
  // use this manager through a plain pointer.
  for (auto& [clip, wait] : endWaits_) StopCoroutine(wait);
  for (auto& [key, task] : fades_) task->Stop(true);
  asList.clear();
  acDictionary.clear();
  callBackDictionary.clear();
  endWaits_.clear();
  fades_.clear();
}

// Passes two switches: sound is tested here and music in the overload below, so a play by name
// needs both on, while a play by clip asks only for music.
void SoundManager::PlayOnce(std::string_view name, float _volume, bool loop,
                            SoundCompletedCallBack callBack, bool fade) {
  if (!SoundOn()) return;
  volume = _volume;
  const plat::AudioClip* clip = GetSoundName(name);
  if (!clip) return;
  PlayOnce(clip, volume, loop, std::move(callBack), fade);
}

void SoundManager::PlayOnce(const plat::AudioClip* ac, float volume, bool loop,
                            SoundCompletedCallBack callBack, bool fade) {
  if (!MusicOn() || !ac) return;
  if (auto it = acDictionary.find(ac); it != acDictionary.end()) {
    if (plat::AudioSource* owner = it->second.Get()) {
      // The clip already owns a source, which is just started again; the volume, loop, callBack
      // and fade of this call are not applied.
      owner->Play();
      return;
    }
    acDictionary.erase(it);
  }
  plat::AudioSource* source = TakeIdleSource();
  source->SetClip(ac);
  source->SetTime(0.0f);
  // The branch without a fade does not go through Fade, so an old ramp must be ended here or it
  // would overwrite the volume.
  CancelFade(source);
  if (fade) {
    source->SetVolume(0.0f);
    Fade(source, 0.0f, 1.0f, nullptr);
  } else {
    source->SetVolume(volume);
  }
  // A voice takes its loop flag when it starts, so the flag is set before playing.
  source->SetLoop(loop);
  source->Play();
  acDictionary[ac] = source;
  // A loop has no end to wait for: its callback is not kept, and it holds its source until it is
  // stopped.
  if (loop) return;
  endWaits_[ac] = StartCoroutine(WaitForClipEnd(source, ac));
  if (callBack) {
    auto& list = callBackDictionary[ac];
    if (std::find(list.begin(), list.end(), callBack) == list.end()) {
      list.push_back(std::move(callBack));
    }
  }
}

// Times the end by the clip's length instead of asking the source: a 2.5-second clip is released
// after a 2.5-second wait, and its callbacks run because the end is not forced.
plat::Routine SoundManager::WaitForClipEnd(plat::AudioSource* audioSource,
                                           const plat::AudioClip* audioClip) {
  co_await plat::WaitSeconds{static_cast<float>(audioClip->Length())};
  RecycleAudioSource(audioClip, false);
}

// Ends a once-play and makes its source available again. With isForceEnd the callbacks are
// discarded, so a stopped clip reports no completion.
void SoundManager::RecycleAudioSource(const plat::AudioClip* ac, bool isForceEnd) {
  if (!ac) return;
  auto owned = acDictionary.find(ac);
  plat::AudioSource* source = owned == acDictionary.end() ? nullptr : owned->second.Get();
  if (!source) {
    if (owned != acDictionary.end()) acDictionary.erase(owned);
    // No once-play holds the clip, but multi-plays may be sounding it. Clearing the clip is what
    // lets PlayMulty choose those sources again.
    for (plat::AudioSource* s : AllSources()) {
      if (s->clip() == ac && s->isPlaying()) {
        Silence(s);
        s->SetClip(nullptr);
      }
    }
    return;
  }
  if (auto wait = endWaits_.find(ac); wait != endWaits_.end()) {
    StopCoroutine(wait->second);
    endWaits_.erase(wait);
  }
  Silence(source);
  source->SetLoop(false);
  // The source keeps its clip while it is idle, so PlayMulty, which looks for sources without one,
  // passes it over.
  asList.emplace_back(source);
  // Ownership ends before the callbacks run, so a callback that plays this clip again gets a new
  // play, not a restart of the old one.
  acDictionary.erase(owned);
  auto listed = callBackDictionary.find(ac);
  if (listed == callBackDictionary.end()) return;
  // Taken out first: a callback may start this clip again and register anew.
  std::vector<SoundCompletedCallBack> callBacks = std::move(listed->second);
  callBackDictionary.erase(listed);
  if (isForceEnd) return;
  for (const SoundCompletedCallBack& callBack : callBacks) {
    if (callBack) callBack();
  }
}

void SoundManager::StopSound(std::string_view name, bool fading, const plat::AudioClip* acc) {
  StopClip(GetSoundName(name), fading, acc);
}

void SoundManager::StopClip(const plat::AudioClip* ac, bool fading, const plat::AudioClip* acc) {
  if (!ac) return;
  if (!fading) {
    RecycleAudioSource(ac, true);
    return;
  }
  plat::AudioSource* source = GetClipSource(ac);
  if (!source) {
    // Not a once-play: the fade runs on the first source carrying the clip, and RecycleAudioSource
    // then silences every one still playing it.
    for (plat::AudioSource* s : AllSources()) {
      if (s->clip() == ac) {
        source = s;
        break;
      }
    }
  }
  plat::Ref<SoundManager> self(this);
  // The manager may be gone when the fade ends, hence the reference. The old clip is released
  // first: if acc is the same clip, PlayOnce would otherwise find it still owned and only restart
  // it.
  auto crossFade = [self, ac, acc] {
    if (!self) return;
    self->RecycleAudioSource(ac, true);
    if (acc) self->PlayOnce(acc, 1.0f, true, nullptr, true);
  };
  // Nothing holds the clip, so there is nothing to fade out: go straight to the next one.
  if (!source) {
    crossFade();
    return;
  }
  Fade(source, 1.0f, 0.0f, std::move(crossFade));
}

void SoundManager::PlayMulty(std::string_view name, float _volume, bool forcestop) {
  volume = _volume;
  PlayMulty(GetSoundName(name), _volume, forcestop);
}

// A single pass starts the clip on the first source without one and deals with the voices already
// playing it. A source is added only if that pass found none free.
void SoundManager::PlayMulty(const plat::AudioClip* ac, float volum, bool forcestop) {
  if (!SoundOn() || !ac) return;
  const std::vector<plat::AudioSource*> sources = AllSources();
  plat::AudioSource* chosen = nullptr;
  int copies = 0;
  for (plat::AudioSource* s : sources) {
    if (!chosen && !s->clip()) {
      s->SetClip(ac);
      s->SetVolume(volum);
      s->Play();
      chosen = s;
    }
    if (s->clip() == ac && s->isPlaying()) {
      // Restarted voices are not counted, so with forcestop copies stays 0 and the limit below
      // does not apply.
      if (forcestop) {
        s->Stop();
        s->Play();
      } else {
        ++copies;
      }
    }
  }
  // With four voices sounding and no free source, 4 > 4 is false and a fifth is added; with five,
  // the call ends without a new one.
  if (copies > kMaxCopies) {
    // Emptied anyway, so a source started just now is idle again once it falls silent.
    if (chosen) ClearClip(ac, chosen);
    return;
  }
  if (!chosen) {
    chosen = AddSource();
    chosen->SetClip(ac);
    chosen->SetVolume(volum);
    chosen->Play();
    // The list was taken before the source was added: with four in it the new one stays as the
    // fifth, with five the new one is temporary and is destroyed after the clip's length.
    if (static_cast<int>(sources.size()) >= kLastingSources) {
      plat::Ref<plat::AudioSource> temporary(chosen);
      Task::After(static_cast<float>(ac->Length()), [temporary] {
        if (plat::AudioSource* s = temporary.Get()) s->engine().scene().Destroy(s);
      });
      return;
    }
  }
  ClearClip(ac, chosen);
}

// Empties a multi-play's source after the clip's length so that it can be chosen again. Both
// objects are held by reference because either may be destroyed before then; without the manager
// the ownership test is skipped.
void SoundManager::ClearClip(const plat::AudioClip* audioClip, plat::AudioSource* audioSource) {
  plat::Ref<plat::AudioSource> source(audioSource);
  plat::Ref<SoundManager> self(this);
  Task::After(static_cast<float>(audioClip->Length()), [source, self, audioClip] {
    plat::AudioSource* s = source.Get();
    // A once-play may have taken the source meanwhile: it is that play's now.
    if (!s || s->clip() != audioClip || (self && self->OwnedByOncePlay(s))) return;
    s->Stop();
    s->SetClip(nullptr);
  });
}

plat::AudioSource* SoundManager::GetClipSource(const plat::AudioClip* audioClip) const {
  auto it = acDictionary.find(audioClip);
  return it == acDictionary.end() ? nullptr : it->second.Get();
}

const plat::AudioClip* SoundManager::GetSoundName(std::string_view name) const {
  for (const plat::AudioClip* clip : audioClips) {
    if (clip && clip->Name() == name) return clip;
  }
  return nullptr;
}

std::vector<plat::AudioSource*> SoundManager::AllSources() const {
  return gameObject()->GetComponentsInChildren<plat::AudioSource>();
}

plat::AudioSource* SoundManager::AddSource() {
  auto* source = gameObject()->AddComponent<plat::AudioSource>();
  // Keeps a new source silent until the caller has set its clip and volume and calls Play.
  source->playOnAwake = false;
  return source;
}

// Skips entries whose source was destroyed while idle. A source added here enters the idle queue
// only when its play is released.
plat::AudioSource* SoundManager::TakeIdleSource() {
  while (!asList.empty()) {
    plat::AudioSource* source = asList.front().Get();
    asList.pop_front();
    if (source) return source;
  }
  return AddSource();
}

// source must not be null: an owner that was destroyed also reads as null and would match.
bool SoundManager::OwnedByOncePlay(const plat::AudioSource* source) const {
  for (const auto& [clip, owner] : acDictionary) {
    if (owner.Get() == source) return true;
  }
  return false;
}

void SoundManager::Fade(plat::AudioSource* source, float from, float to,
                        std::function<void()> done) {
  CancelFade(source);
  plat::Ref<plat::AudioSource> target(source);
  // A finished fade stays in the map until the next CancelFade for its source or until OnDestroy.
  fades_[target.Key()] = std::make_shared<Task>(
      RampVolume(target, from, to, kFadeSeconds, std::move(done)), nullptr, true);
}

// RampVolume calls done only at its end, so a ramp stopped midway does not start the clip that was
// to follow it.
void SoundManager::CancelFade(plat::AudioSource* source) {
  auto it = fades_.find(plat::Ref<plat::AudioSource>(source).Key());
  if (it == fades_.end()) return;
  it->second->Stop(true);
  fades_.erase(it);
}

void SoundManager::Silence(plat::AudioSource* source) {
  // The fade goes first, so it cannot keep changing the volume after the source has passed to
  // another clip.
  CancelFade(source);
  source->Stop();
}

}  // namespace Frame
