#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "services/game_analytics.h"

namespace Frame {
class Task;
}
class AdProvider;

// The adapter to the ad mediation SDK: starts it on the first frame, keeps one interstitial
// and one rewarded ad loaded (retrying after failures with a doubling delay), shows them on
// request and turns the SDK's callbacks into game calls and analytics events.
class AdVideoCall : public plat::Component {
 public:
  OLF_COMPONENT(AdVideoCall)

  // The placement text of interstitial analytics events.
  static constexpr const char* kInterstitialPlacement = "12";
  // The longest retry delay is 2^6 s.
  static constexpr int kMaxRetryExponent = 6;
  // A network that does not answer is not waited for: a load with no answer in this time is a
  // failed load (retried as one), a shown ad that says nothing in this time has failed to show,
  // and a displayed ad that never closes is over after the longest time an ad may take.
  static constexpr float kLoadAnswerSeconds = 30.0f;
  static constexpr float kShowAnswerSeconds = 10.0f;
  static constexpr float kLongestShowSeconds = 120.0f;
  static constexpr int kNoAnswerCode = -2;

  // The first one created in this run, or null.
  static AdVideoCall* Instance();

  std::string sdkKey;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string networkName;    // lower case, in every analytics ad event
  int32_t retryAttempt = 0;   // consecutive failed interstitial loads
  int32_t retryAttempt2 = 0;  // consecutive failed rewarded loads
  int64_t ms = 0;             // when the last ad was shown (GameSystem::MsTime)
  int32_t CurEventID = 0;     // placement of the last "not ready" report
  std::shared_ptr<AdProvider> provider;

  void Init();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  // Tells the network whether ads may be picked for the player (off until the player says).
  void SetPersonalisedAds(bool personalised);
  void ShowInsAd();
  void ShowRewardAD();
  void BuySuccess();
  static GAAdError GetError(int errorCode);
  // Seconds before the next load after `failures` consecutive failed loads.
  static float RetryDelay(int32_t failures);

  // The SDK's callbacks.
  void OnInterstitialLoadedEvent(const std::string& adUnitId);
  void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnInterstitialDismissedEvent(const std::string& adUnitId);
  void OnInterstitialClickedEvent(const std::string& adUnitId);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
  void OnRewardedAdClickedEvent(const std::string& adUnitId);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const std::string& label,
                                       int amount);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ReportInterstitialFailure(int errorCode);
  void ReportRewardedFailure(int errorCode);
  // Waits `seconds` for the network's answer to a load, then counts the load as failed.
  void WatchLoad(bool rewarded);
  // The rewarded ad on screen (or asked to show) is over: its reward can no longer be paid.
  void EndShow();

  std::shared_ptr<Frame::Task> interstitialRetry_;
  std::shared_ptr<Frame::Task> rewardedRetry_;
  std::shared_ptr<Frame::Task> interstitialLoadWatch_;
  std::shared_ptr<Frame::Task> rewardedLoadWatch_;
  std::shared_ptr<Frame::Task> showWatch_;
  bool showLive_ = false;  // a rewarded ad was shown and has not ended
  bool showPaid_ = false;  // its reward was paid
  bool initStarted_ = false;
  bool personalised_ = false;
};
