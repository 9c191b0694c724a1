#pragma once

#include <functional>
#include <string>

// The callbacks an ad mediation SDK raises, all on the main thread. Unset ones are skipped.
struct AdProviderEvents {
  std::function<void()> OnSdkInitializedEvent;

  std::function<void(const std::string& unitId)> OnInterstitialLoadedEvent;
  std::function<void(const std::string& unitId, int errorCode)> OnInterstitialLoadFailedEvent;
  std::function<void(const std::string& unitId, int errorCode)>
      OnInterstitialAdFailedToDisplayEvent;
  std::function<void(const std::string& unitId)> OnInterstitialHiddenEvent;
  std::function<void(const std::string& unitId)> OnInterstitialClickedEvent;
  std::function<void(const std::string& unitId)> OnInterstitialDisplayedEvent;

  std::function<void(const std::string& unitId)> OnRewardedAdLoadedEvent;
  std::function<void(const std::string& unitId, int errorCode)> OnRewardedAdLoadFailedEvent;
  std::function<void(const std::string& unitId, int errorCode)> OnRewardedAdFailedToDisplayEvent;
  std::function<void(const std::string& unitId)> OnRewardedAdDisplayedEvent;
  std::function<void(const std::string& unitId)> OnRewardedAdClickedEvent;
  std::function<void(const std::string& unitId)> OnRewardedAdHiddenEvent;
  // AdVideoCall pays the waiting request from this event, so it has to arrive before the hidden
  // event, whose handler drops the request's callbacks.
  std::function<void(const std::string& unitId, const std::string& label, int amount)>
      OnRewardedAdReceivedRewardEvent;
};

// The ad mediation SDK as the ad service uses it.
class AdProvider {
 public:
  virtual ~AdProvider() = default;

  // Filled in by AdVideoCall in two steps: the initialized handler before the SDK starts, the ad
  // handlers once it is ready. Emptied again when that component is destroyed.
  AdProviderEvents events;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Whether the player allowed ads picked for them; networks that cannot tell ignore it.
  virtual void SetHasUserConsent(bool personalised) {}
  // Raises OnSdkInitializedEvent when ready.
  virtual void InitializeSdk() = 0;

  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
  virtual void ShowInterstitial(const std::string& unitId) = 0;

  virtual void LoadRewardedAd(const std::string& unitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
  virtual void ShowRewardedAd(const std::string& unitId) = 0;
};
