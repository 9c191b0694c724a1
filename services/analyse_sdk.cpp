/*
 * Records in SdkStartRecord how attribution was started, then initializes analytics. Awake claims
 * the shared instance, and Start does the rest.
 */
#include "services/analyse_sdk.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "services/first_instance.h"
#include "services/game_analytics.h"
#include "services/sdk_start_record.h"

AnalyseSDK* AnalyseSDK::Instance() { return FirstInstance<AnalyseSDK>::Get(); }

void AnalyseSDK::Awake() { FirstInstance<AnalyseSDK>::Claim(this); }

void AnalyseSDK::Start() {
  SdkStartRecord& record = SdkStartRecord::Current();
  // The local attribution provider only notes the key's presence and whom it would call back.
  record.attributionKeySet = !DevKey_Googleplay.empty();
  if (!record.attributionKeySet) plat::Log::Warning("attribution: no developer key is set");
  record.attributionCallbackObject = gameObject()->name();
  record.attributionStarted = true;
  plat::Log::Info("attribution: started (local provider)");
  GameAnalytics::Initialize();
}
