#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/ref.h"
#include "services/ad_mode.h"
#include "services/ad_provider.h"

namespace Frame {
class Task;
}
class HouseAdCard;

// The local ad network: loads take loadSeconds of game time and then succeed (Fill) or fail
// as "no fill" (NoFill); with Off no load is ever made. A shown ad is the house card: a
// rewarded one pays when its countdown runs out, closing it early pays nothing.
class HouseAdProvider : public AdProvider, public std::enable_shared_from_this<HouseAdProvider> {
 public:
  static constexpr int kNoFillCode = 204;
  static constexpr int kNotReadyCode = -1;

  HouseAdProvider(AdMode mode, float loadSeconds, float rewardedSeconds, float interstitialSeconds);
  ~HouseAdProvider() override;

  void SetSdkKey(const std::string& sdkKey) override { hasKey_ = !sdkKey.empty(); }
  // The house card is the same for everyone; the answer is kept to show what was told.
  void SetHasUserConsent(bool personalised) override { personalised_ = personalised; }
  bool personalised() const { return personalised_; }
  void InitializeSdk() override;

  void LoadInterstitial(const std::string& unitId) override;
  bool IsInterstitialReady(const std::string& unitId) const override;
  void ShowInterstitial(const std::string& unitId) override;

  void LoadRewardedAd(const std::string& unitId) override;
  bool IsRewardedAdReady(const std::string& unitId) const override;
  void ShowRewardedAd(const std::string& unitId) override;

  AdMode mode() const { return mode_; }
  bool initialized() const { return initialized_; }
  // The card on screen, or null.
  HouseAdCard* showing() const;
  // Game times at which loads were started, for each kind (what the retry timing shows).
  const std::vector<double>& rewardedLoadTimes() const { return rewarded_.loadTimes; }
  const std::vector<double>& interstitialLoadTimes() const { return interstitial_.loadTimes; }

 private:
  enum class Stage { NotLoaded, Loading, Loaded, Showing };
  struct Slot {
    Stage stage = Stage::NotLoaded;
    std::string unitId;
    std::shared_ptr<Frame::Task> pending;
    std::vector<double> loadTimes;
  };

  void Load(Slot& slot, bool rewarded, const std::string& unitId);
  void LoadDone(bool rewarded);
  void Show(bool rewarded, const std::string& unitId);
  void Ended(bool rewarded, bool watchedToEnd);
  Slot& SlotOf(bool rewarded) { return rewarded ? rewarded_ : interstitial_; }

  AdMode mode_;
  float loadSeconds_;
  float rewardedSeconds_;
  float interstitialSeconds_;
  bool hasKey_ = false;
  bool personalised_ = false;
  bool initialized_ = false;
  Slot interstitial_;
  Slot rewarded_;
  std::shared_ptr<Frame::Task> initTask_;
  std::shared_ptr<Frame::Task> displayTask_;
  plat::Ref<HouseAdCard> card_;
};
