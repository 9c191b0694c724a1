/*
 * Drives an ad provider through one cycle for each of two ad kinds: load, show, end, load again.
 * Init hooks up the start-up event, and the SDK's ready callback binds the other callbacks and
 * asks for the first two ads. Each load is guarded by a timer, so that a missing answer takes the
 * same path as a reported failure, which counts up and schedules a retry. Rewarded shows also
 * carry a live flag and a paid flag, which together decide whether a reward callback may pay.
 * AdVideoPlay holds the player's request, and the code here reads its placement and tells it how
 * the show went.
 */
#include "services/ad_video_call.h"

#include <algorithm>

#include "frame/game_system.h"
#include "frame/task.h"
#include "platform/core/log.h"
#include "services/ad_provider.h"
#include "services/ad_video_play.h"
#include "services/first_instance.h"
#include "services/game_system.h"

namespace {

// May be null, so callers test the result before using it.
AdVideoPlay* Play() { return AdVideoPlay::Instance(); }

// Gives "0" when there is no AdVideoPlay, the same text as for placement 0; ReportRewardedFailure
// looks for it.
std::string PlacementText() {
  AdVideoPlay* play = Play();
  return std::to_string(play ? play->Eventid : 0);
}

// Reports a failure once per request: true (and the flag cleared) if a request is waiting.
bool TakeClick() {
  // Both ad kinds share this one flag, so whichever fails first after a request uses it up.
  // Background loads that fail with no request waiting stay out of the analytics.
  AdVideoPlay* play = Play();
  if (!play || !play->Click) return false;
  play->Click = false;
  return true;
}

}  // namespace

AdVideoCall* AdVideoCall::Instance() { return FirstInstance<AdVideoCall>::Get(); }

void AdVideoCall::Awake() { FirstInstance<AdVideoCall>::Claim(this); }

void AdVideoCall::Start() { Init(); }

// The timers and the provider's callbacks both lead back here, and the provider is shared and may
// live on, so both are cut off.
void AdVideoCall::OnDestroy() {
  Frame::Task::Cancel(interstitialRetry_);
  Frame::Task::Cancel(rewardedRetry_);
  Frame::Task::Cancel(interstitialLoadWatch_);
  Frame::Task::Cancel(rewardedLoadWatch_);
  Frame::Task::Cancel(showWatch_);
  if (provider) provider->events = {};
}

void AdVideoCall::Init() {
  if (initStarted_) return;
  // Returns before initStarted_ is set, so Init can be called again once a provider has been
  // assigned.
  if (!provider) {
    plat::Log::Warning("ads: no ad provider; no ad will load");
    return;
  }
  initStarted_ = true;
  // The callbacks hold a Ref and test it when they run, instead of capturing a bare this.
  plat::Ref<AdVideoCall> self(this);
  // Set before InitializeSdk, so the handler is in place however soon the SDK reports that it is
  // ready.
  provider->events.OnSdkInitializedEvent = [self] {
    if (AdVideoCall* c = self.Get()) {
      c->InitializeInterstitialAds();
      c->InitializeRewardedAds();
    }
  };
  provider->SetSdkKey(sdkKey);
  provider->SetHasUserConsent(personalised_);
  provider->InitializeSdk();
}

// Runs from the SDK's ready callback. The handlers are bound before the first load so that its
// answer finds them.
void AdVideoCall::InitializeInterstitialAds() {
  if (!provider) return;
  plat::Ref<AdVideoCall> self(this);
  auto& e = provider->events;
  e.OnInterstitialLoadedEvent = [self](const std::string& id) {
    if (AdVideoCall* c = self.Get()) c->OnInterstitialLoadedEvent(id);
  };
  e.OnInterstitialLoadFailedEvent = [self](const std::string& id, int code) {
    if (AdVideoCall* c = self.Get()) c->OnInterstitialFailedEvent(id, code);
  };
  e.OnInterstitialAdFailedToDisplayEvent = [self](const std::string& id, int code) {
    if (AdVideoCall* c = self.Get()) c->InterstitialFailedToDisplayEvent(id, code);
  };
  e.OnInterstitialHiddenEvent = [self](const std::string& id) {
    if (AdVideoCall* c = self.Get()) c->OnInterstitialDismissedEvent(id);
  };
  e.OnInterstitialClickedEvent = [self](const std::string& id) {
    if (AdVideoCall* c = self.Get()) c->OnInterstitialClickedEvent(id);
  };
  e.OnInterstitialDisplayedEvent = [self](const std::string& id) {
    if (AdVideoCall* c = self.Get()) c->OnInterstitialDisplayedEvent(id);
  };
  LoadInterstitial();
}

void AdVideoCall::InitializeRewardedAds() {
  if (!provider) return;
  plat::Ref<AdVideoCall> self(this);
  auto& e = provider->events;
  e.OnRewardedAdLoadedEvent = [self](const std::string& id) {
    if (AdVideoCall* c = self.Get()) c->OnRewardedAdLoadedEvent(id);
  };
  e.OnRewardedAdLoadFailedEvent = [self](const std::string& id, int code) {
    if (AdVideoCall* c = self.Get()) c->OnRewardedAdFailedEvent(id, code);
  };
  e.OnRewardedAdFailedToDisplayEvent = [self](const std::string& id, int code) {
    if (AdVideoCall* c = self.Get()) c->OnRewardedAdFailedToDisplayEvent(id, code);
  };
  e.OnRewardedAdDisplayedEvent = [self](const std::string& id) {
    if (AdVideoCall* c = self.Get()) c->OnRewardedAdDisplayedEvent(id);
  };
  e.OnRewardedAdClickedEvent = [self](const std::string& id) {
    if (AdVideoCall* c = self.Get()) c->OnRewardedAdClickedEvent(id);
  };
  e.OnRewardedAdHiddenEvent = [self](const std::string& id) {
    if (AdVideoCall* c = self.Get()) c->OnRewardedAdDismissedEvent(id);
  };
  e.OnRewardedAdReceivedRewardEvent = [self](const std::string& id, const std::string& label,
                                             int amount) {
    if (AdVideoCall* c = self.Get()) c->OnRewardedAdReceivedRewardEvent(id, label, amount);
  };
  LoadRewardedAd();
}

void AdVideoCall::SetPersonalisedAds(bool personalised) {
  // Kept as well as passed on: a choice made before Init reaches the provider when Init runs.
  personalised_ = personalised;
  if (provider) provider->SetHasUserConsent(personalised);
}

void AdVideoCall::LoadInterstitial() {
  if (!provider) return;
  // The watch starts before the request. An answer raised inside the provider's load call can then
  // cancel it; started afterwards, it would later count an answered load as failed.
  WatchLoad(false);
  provider->LoadInterstitial(interstitialAdUnitId);
}

void AdVideoCall::LoadRewardedAd() {
  if (!provider) return;
  WatchLoad(true);
  provider->LoadRewardedAd(rewardedAdUnitId);
}

void AdVideoCall::WatchLoad(bool rewarded) {
  // A reference, so the new task lands in the member for this ad kind. Each kind has one watch,
  // and a new load replaces the old one.
  std::shared_ptr<Frame::Task>& watch = rewarded ? rewardedLoadWatch_ : interstitialLoadWatch_;
  Frame::Task::Cancel(watch);
  plat::Ref<AdVideoCall> self(this);
  watch = Frame::Task::After(kLoadAnswerSeconds, [self, rewarded] {
    AdVideoCall* c = self.Get();
    if (!c) return;
    plat::Log::Warning("ads: a load had no answer; it counts as failed");
    if (rewarded) {
      // Goes through the normal failure handler, so a silent network also raises the failure count
      // and gets a delayed retry. GetError maps this code to Unknown.
      c->OnRewardedAdFailedEvent(c->rewardedAdUnitId, kNoAnswerCode);
    } else {
      c->OnInterstitialFailedEvent(c->interstitialAdUnitId, kNoAnswerCode);
    }
  });
}

// showPaid_ can stay as it is: with showLive_ false no reward is paid, and the next show resets
// both.
void AdVideoCall::EndShow() {
  showLive_ = false;
  Frame::Task::Cancel(showWatch_);
}

void AdVideoCall::ShowInsAd() {
  if (!provider || !provider->IsInterstitialReady(interstitialAdUnitId)) return;
  // Taken before the show call, because the displayed callback subtracts it from the current time.
  // Rewarded shows use the same field.
  ms = Frame::GameSystem::MsTime();
  provider->ShowInterstitial(interstitialAdUnitId);
  Services::GameSystem::DesignEvent(9, 1.0f, 0.0f);
  GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, networkName,
                            kInterstitialPlacement);
}

void AdVideoCall::ShowRewardAD() {
  AdVideoPlay* play = Play();
  const int32_t placement = play ? play->Eventid : 0;
  const std::string placementText = std::to_string(placement);
  // Sent for every tap, whether or not an ad is ready.
  GameAnalytics::NewAdEvent(GAAdAction::Clicked, GAAdType::RewardedVideo, networkName,
                            placementText);
  if (provider && provider->IsRewardedAdReady(rewardedAdUnitId)) {
    ms = Frame::GameSystem::MsTime();
    Services::GameSystem::DesignEvent(2, static_cast<float>(placement), 0.0f);
    Services::GameSystem::DesignEvent(5, static_cast<float>(placement), 0.0f);
    // The flags and the watch are set before ShowRewardedAd, so callbacks raised during that call
    // already see a live, unpaid show.
    showLive_ = true;
    showPaid_ = false;
    Frame::Task::Cancel(showWatch_);
    plat::Ref<AdVideoCall> self(this);
    showWatch_ = Frame::Task::After(kShowAnswerSeconds, [self] {
      AdVideoCall* c = self.Get();
      if (!c) return;
      plat::Log::Warning("ads: a shown ad had no answer; it counts as not shown");
      c->EndShow();
      if (AdVideoPlay* play = Play()) play->ShowFailed();
      c->LoadRewardedAd();
    });
    provider->ShowRewardedAd(rewardedAdUnitId);
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, networkName,
                              placementText);
    return;
  }
  // A second tap on the same button reports nothing new, but the prompt still shows.
  if (CurEventID != placement) {
    // Only the last placement is remembered: taps on 3, 3, 5, 3 report 3, 5 and 3. The field
    // starts at 0, so placement 0 goes unreported until another placement has been.
    CurEventID = placement;
    Services::GameSystem::DesignEvent(3, static_cast<float>(placement), 0.0f);
  }
  // Asks again now instead of waiting for a scheduled retry, which can be up to 64 seconds away.
  LoadRewardedAd();
  if (play) play->ShowFailed();
}

void AdVideoCall::BuySuccess() {
  if (AdVideoPlay* play = Play()) play->PlaySuccess();
}

GAAdError AdVideoCall::GetError(int errorCode) {
  switch (errorCode) {
    case 204:
      return GAAdError::NoFill;
    case 2501:
      return GAAdError::Offline;
    case 5001:
      return GAAdError::UnableToPrecache;
    case 5201:
      return GAAdError::InternalError;
    case 5601:
      return GAAdError::InvalidRequest;
    default:
      return GAAdError::Unknown;
  }
}

float AdVideoCall::RetryDelay(int32_t failures) {
  // One failure gives 2 s, three give 8 s, six or more give 64 s. The clamp also keeps the shift
  // count valid for a negative or very large count.
  const int exponent = std::clamp(failures, 0, kMaxRetryExponent);
  return static_cast<float>(1 << exponent);
}

void AdVideoCall::ReportInterstitialFailure(int errorCode) {
  if (!TakeClick()) return;
  GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, networkName,
                            kInterstitialPlacement, GetError(errorCode));
}

void AdVideoCall::ReportRewardedFailure(int errorCode) {
  if (!TakeClick()) return;
  const std::string placement = PlacementText();
  GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, networkName, placement,
                            GetError(errorCode));
  // The event has already been sent with "0"; this only logs that the failure had no placement.
  if (placement == "0") plat::Log::Error("广告打点错误： " + placement);
}

void AdVideoCall::OnInterstitialLoadedEvent(const std::string&) {
  Frame::Task::Cancel(interstitialLoadWatch_);
  // The next failure starts again from the 2 second delay.
  retryAttempt = 0;
}

void AdVideoCall::OnInterstitialFailedEvent(const std::string&, int errorCode) {
  Frame::Task::Cancel(interstitialLoadWatch_);
  // Counted before the delay is worked out, so the first failure waits 2 seconds, not 1.
  ++retryAttempt;
  const float delay = RetryDelay(retryAttempt);
  ReportInterstitialFailure(errorCode);
  // Leaves at most one interstitial retry pending.
  Frame::Task::Cancel(interstitialRetry_);
  plat::Ref<AdVideoCall> self(this);
  interstitialRetry_ = Frame::Task::After(delay, [self] {
    if (AdVideoCall* c = self.Get()) c->LoadInterstitial();
  });
}

void AdVideoCall::InterstitialFailedToDisplayEvent(const std::string&, int errorCode) {
  ReportInterstitialFailure(errorCode);
  // A failed display is not a failed load: the retry count stays put and the next load starts
  // without a delay.
  LoadInterstitial();
}

void AdVideoCall::OnInterstitialDismissedEvent(const std::string&) { LoadInterstitial(); }

void AdVideoCall::OnInterstitialClickedEvent(const std::string&) {
  Services::GameSystem::DesignEvent(10, 1.0f, 0.0f);
}

void AdVideoCall::OnInterstitialDisplayedEvent(const std::string&) {
  Services::GameSystem::DesignEvent(11, 1.0f, 0.0f);
  // The time sent runs from the show request to the display, not to the closing of the ad.
  GameAnalytics::NewAdEvent(GAAdAction::RewardReceived, GAAdType::Interstitial, networkName,
                            kInterstitialPlacement, Frame::GameSystem::MsTime() - ms);
}

void AdVideoCall::OnRewardedAdLoadedEvent(const std::string&) {
  Frame::Task::Cancel(rewardedLoadWatch_);
  retryAttempt2 = 0;
}

void AdVideoCall::OnRewardedAdFailedEvent(const std::string&, int errorCode) {
  Frame::Task::Cancel(rewardedLoadWatch_);
  // Rewarded loads have their own count, so trouble with one ad kind does not lengthen the other's
  // delay.
  ++retryAttempt2;
  const float delay = RetryDelay(retryAttempt2);
  ReportRewardedFailure(errorCode);
  Frame::Task::Cancel(rewardedRetry_);
  plat::Ref<AdVideoCall> self(this);
  rewardedRetry_ = Frame::Task::After(delay, [self] {
    if (AdVideoCall* c = self.Get()) c->LoadRewardedAd();
  });
}

void AdVideoCall::OnRewardedAdFailedToDisplayEvent(const std::string&, int errorCode) {
  EndShow();
  // Reads Click and Eventid from AdVideoPlay, so it comes before ClearRequest.
  ReportRewardedFailure(errorCode);
  // A failed show ends the request: its reward can no longer be paid.
  if (AdVideoPlay* play = Play()) play->ClearRequest();
  LoadRewardedAd();
}

void AdVideoCall::OnRewardedAdDisplayedEvent(const std::string&) {
  // A display reported after the show was given up starts no new watch, though its design event is
  // still sent below.
  if (showLive_) {
    // It answered; now it may take as long as an ad takes, but not for ever.
    Frame::Task::Cancel(showWatch_);
    plat::Ref<AdVideoCall> self(this);
    // Replaces the 10 second wait for an answer with the 120 second limit. If that runs out the
    // request is cleared, without the ShowFailed call that the shorter watch makes.
    showWatch_ = Frame::Task::After(kLongestShowSeconds, [self] {
      AdVideoCall* c = self.Get();
      if (!c) return;
      plat::Log::Warning("ads: a displayed ad never closed; it is over and pays nothing more");
      c->EndShow();
      if (AdVideoPlay* play = Play()) play->ClearRequest();
      c->LoadRewardedAd();
    });
  }
  AdVideoPlay* play = Play();
  Services::GameSystem::DesignEvent(7, static_cast<float>(play ? play->Eventid : 0), 0.0f);
}

void AdVideoCall::OnRewardedAdClickedEvent(const std::string&) {
  AdVideoPlay* play = Play();
  Services::GameSystem::DesignEvent(6, static_cast<float>(play ? play->Eventid : 0), 0.0f);
}

void AdVideoCall::OnRewardedAdDismissedEvent(const std::string&) {
  // Also stops the long watch. Closing pays nothing by itself; payment happens in the reward
  // callback, which has to come first.
  EndShow();
  // A closed ad ends the request: a reward reported after this pays nothing.
  if (AdVideoPlay* play = Play()) play->ClearRequest();
  LoadRewardedAd();
}

// The label and amount are ignored: what is paid does not depend on them.
void AdVideoCall::OnRewardedAdReceivedRewardEvent(const std::string&, const std::string&, int) {
  // A reward pays the ad on screen once: none for an ad that ended, none a second time.
  if (!showLive_ || showPaid_) {
    plat::Log::Warning("ads: a reward came with no ad on screen to pay for; nothing was paid");
    return;
  }
  // Set before BuySuccess, so a second reward callback is refused even if it arrives while the
  // first is being paid. showLive_ stays true until the ad ends.
  showPaid_ = true;
  GameAnalytics::NewAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, networkName,
                            PlacementText(), Frame::GameSystem::MsTime() - ms);
  BuySuccess();
}
