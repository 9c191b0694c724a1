/*
 * Builds the services of a run as scene objects under one root and hands them their settings. The
 * first overload only loads the settings file and calls the second, which does the work. Keys and
 * ids are filled in right after a component is added, before the frame on which the SDKs start.
 */
#include "services/install_services.h"

#include <memory>

#include "data/game_data.h"
#include "frame/get_phone_info_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "services/ad_video_call.h"
#include "services/ad_video_play.h"
#include "services/analyse_sdk.h"
#include "services/analytics_log.h"
#include "services/consent.h"
#include "services/house_ad_card.h"
#include "services/house_ad_provider.h"
#include "services/social_sdk_starter.h"

void InstallServices(plat::Engine& engine, const std::filesystem::path& dataDir, AdMode mode) {
  InstallServices(engine, dataDir, mode,
                  ServiceSettings::Load(ServiceSettings::PathIn(engine.resources().assetsDir())));
}

void InstallServices(plat::Engine& engine, const std::filesystem::path& dataDir, AdMode mode,
                     const ServiceSettings& settings) {
  // Without a data folder the log stays closed, and events only advance its sequence.
  if (!dataDir.empty()) engine.Service<AnalyticsLog>().Open(dataDir / AnalyticsLog::kFileName);

  plat::Scene& scene = engine.scene();
  plat::GameObject* root = scene.CreateObject("Services");

  auto* play = scene.CreateObject("AdVideoPlay", root->transform())->AddComponent<AdVideoPlay>();
  play->adSwitchFile = engine.resources().assetsDir() / "streaming" / "ad.txt";
  // The path has to be set before this call, which starts reading from it.
  play->AdOpenControl();

  auto* call = scene.CreateObject("AdVideoCall", root->transform())->AddComponent<AdVideoCall>();
  call->sdkKey = settings.sdkKey;
  call->interstitialAdUnitId = settings.interstitialAdUnitId;
  call->rewardedAdUnitId = settings.rewardedAdUnitId;
  call->networkName = settings.networkName;
  call->provider = std::make_shared<HouseAdProvider>(
      mode, settings.loadSeconds, settings.rewardedSeconds, settings.interstitialSeconds);
  // Consent::Load cannot reach an ad caller that does not exist yet, so the current answer is
  // passed on here. No answer means no personalised ads.
  const std::optional<ConsentChoice> consent = Consent::Current();
  call->SetPersonalisedAds(consent && consent->personalisedAds);
  plat::Log::Info(std::string("ads: house ads, mode ") + ToString(mode));

  auto* analyse = scene.CreateObject("AnalyseSDK", root->transform())->AddComponent<AnalyseSDK>();
  analyse->DevKey_Googleplay = settings.DevKey_Googleplay;

  scene.CreateObject("SocialSdkStarter", root->transform())->AddComponent<SocialSdkStarter>();

  Frame::GetPhoneInfoManager::Settings device;
  device.dataDir = dataDir;
  device.storePage = settings.storePage;
  // A function rather than a value, so a change of the shake setting during play is seen at the
  // next call.
  device.shake = [] { return GameData::Instance().jsonData.PlayerData.shake; };
  Frame::GetPhoneInfoManager::Configure(device);
}

void RegisterServiceComponents(plat::ComponentRegistry& registry) {
  registry.Register<AdVideoPlay>("AdVideoPlay");
  registry.Register<AdVideoCall>("AdVideoCall");
  registry.Register<AnalyseSDK>("AnalyseSDK");
  registry.Register<SocialSdkStarter>("SocialSdkStarter");
  registry.Register<HouseAdCard>("HouseAdCard");
}
