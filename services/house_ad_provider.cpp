/*
 * Plays the part of an ad network, with one slot for interstitials and one for rewarded ads. A
 * slot goes from NotLoaded through Loading, Loaded and Showing back to NotLoaded; delayed tasks
 * and the card's callbacks drive it, and results are reported through events. InitializeSdk must
 * have completed before a load is accepted, and a show needs a loaded slot. The object must be
 * owned by a shared_ptr: the callbacks hold weak_from_this(), which is empty otherwise, and then
 * they do nothing.
 */
#include "services/house_ad_provider.h"

#include "frame/task.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/house_ad_card.h"

HouseAdProvider::HouseAdProvider(AdMode mode, float loadSeconds, float rewardedSeconds,
                                 float interstitialSeconds)
    : mode_(mode),
      loadSeconds_(loadSeconds),
      rewardedSeconds_(rewardedSeconds),
      interstitialSeconds_(interstitialSeconds) {}

HouseAdProvider::~HouseAdProvider() {
  Frame::Task::Cancel(initTask_);
  Frame::Task::Cancel(interstitial_.pending);
  Frame::Task::Cancel(rewarded_.pending);
  Frame::Task::Cancel(displayTask_);
  // The card can outlive the provider; without this handler it ends with no report.
  if (HouseAdCard* card = card_.Get()) card->onEnd = nullptr;
}

void HouseAdProvider::InitializeSdk() {
  // initTask_ covers the time between the call and the callback, when initialized_ is still false.
  if (initialized_ || initTask_) return;
  if (!hasKey_) plat::Log::Warning("house ads: started without an SDK key");
  // A weak pointer, because the provider keeps the task, and a shared one in the lambda would tie
  // the two in a cycle.
  std::weak_ptr<HouseAdProvider> weak = weak_from_this();
  // Like a real SDK, the initialised callback comes on a later frame.
  initTask_ = Frame::Task::After(0.0f, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->initTask_.reset();
    // Set before the event, so the handler can start a load at once.
    self->initialized_ = true;
    if (self->events.OnSdkInitializedEvent) self->events.OnSdkInitializedEvent();
  });
}

HouseAdCard* HouseAdProvider::showing() const { return card_.Get(); }

void HouseAdProvider::Load(Slot& slot, bool rewarded, const std::string& unitId) {
  if (mode_ == AdMode::Off || !initialized_) return;
  // A slot holds one ad: a call while it is loading, loaded or showing is dropped without an
  // event, and the earlier unit id stays.
  if (slot.stage != Stage::NotLoaded) return;
  slot.stage = Stage::Loading;
  slot.unitId = unitId;
  slot.loadTimes.push_back(plat::Engine::Current().time().time);
  std::weak_ptr<HouseAdProvider> weak = weak_from_this();
  slot.pending = Frame::Task::After(loadSeconds_, [weak, rewarded] {
    if (auto self = weak.lock()) self->LoadDone(rewarded);
  });
}

void HouseAdProvider::LoadDone(bool rewarded) {
  Slot& slot = SlotOf(rewarded);
  slot.pending.reset();
  if (slot.stage != Stage::Loading) return;
  // A copy, since a handler may start the next load, which overwrites slot.unitId.
  const std::string unit = slot.unitId;
  if (mode_ == AdMode::Fill) {
    slot.stage = Stage::Loaded;
    auto& loaded = rewarded ? events.OnRewardedAdLoadedEvent : events.OnInterstitialLoadedEvent;
    if (loaded) loaded(unit);
    return;
  }
  // Freed before the event, so the handler can retry at once. Off does not get this far because
  // Load refuses it.
  slot.stage = Stage::NotLoaded;
  auto& failed =
      rewarded ? events.OnRewardedAdLoadFailedEvent : events.OnInterstitialLoadFailedEvent;
  if (failed) failed(unit, kNoFillCode);
}

void HouseAdProvider::LoadInterstitial(const std::string& unitId) {
  Load(interstitial_, false, unitId);
}

void HouseAdProvider::LoadRewardedAd(const std::string& unitId) { Load(rewarded_, true, unitId); }

// The id is ignored, as there is one slot for the kind.
bool HouseAdProvider::IsInterstitialReady(const std::string&) const {
  return interstitial_.stage == Stage::Loaded;
}

bool HouseAdProvider::IsRewardedAdReady(const std::string&) const {
  return rewarded_.stage == Stage::Loaded;
}

void HouseAdProvider::ShowInterstitial(const std::string& unitId) { Show(false, unitId); }

void HouseAdProvider::ShowRewardedAd(const std::string& unitId) { Show(true, unitId); }

void HouseAdProvider::Show(bool rewarded, const std::string& unitId) {
  Slot& slot = SlotOf(rewarded);
  // One card at a time for both kinds. A refused show leaves the slot as it was, so a loaded ad
  // can be shown later. The event carries the id asked for, not the loaded one.
  if (slot.stage != Stage::Loaded || card_.Get()) {
    auto& failed = rewarded ? events.OnRewardedAdFailedToDisplayEvent
                            : events.OnInterstitialAdFailedToDisplayEvent;
    if (failed) failed(unitId, kNotReadyCode);
    return;
  }
  slot.stage = Stage::Showing;
  HouseAdCard* card =
      HouseAdCard::Show(plat::Engine::Current().scene(),
                        rewarded ? rewardedSeconds_ : interstitialSeconds_, rewarded);
  card_ = card;
  std::weak_ptr<HouseAdProvider> weak = weak_from_this();
  card->onEnd = [weak, rewarded](bool watched) {
    if (auto self = weak.lock()) self->Ended(rewarded, watched);
  };
  card->onClicked = [weak, rewarded] {
    auto self = weak.lock();
    if (!self) return;
    const std::string& unit = self->SlotOf(rewarded).unitId;
    auto& clicked =
        rewarded ? self->events.OnRewardedAdClickedEvent : self->events.OnInterstitialClickedEvent;
    if (clicked) clicked(unit);
  };
  // The card is first drawn on the next frame; that is when the ad counts as displayed.
  Frame::Task::Cancel(displayTask_);
  displayTask_ = Frame::Task::After(0.0f, [weak, rewarded] {
    auto self = weak.lock();
    // A card that is gone before this runs does not count as displayed.
    if (!self || !self->card_.Get()) return;
    self->displayTask_.reset();
    const std::string unit = self->SlotOf(rewarded).unitId;
    auto& displayed = rewarded ? self->events.OnRewardedAdDisplayedEvent
                               : self->events.OnInterstitialDisplayedEvent;
    if (displayed) displayed(unit);
  });
}

// Stage and card are cleared before the events, so a handler can load again or show the other
// kind. The reward comes before the hidden event: a rewarded ad of 5 s closed after 3 s gives
// hidden only, while one run to the end gives both.
void HouseAdProvider::Ended(bool rewarded, bool watchedToEnd) {
  Slot& slot = SlotOf(rewarded);
  slot.stage = Stage::NotLoaded;
  card_ = nullptr;
  Frame::Task::Cancel(displayTask_);
  const std::string unit = slot.unitId;
  if (rewarded && watchedToEnd && events.OnRewardedAdReceivedRewardEvent) {
    events.OnRewardedAdReceivedRewardEvent(unit, "reward", 1);
  }
  auto& hidden = rewarded ? events.OnRewardedAdHiddenEvent : events.OnInterstitialHiddenEvent;
  if (hidden) hidden(unit);
}
