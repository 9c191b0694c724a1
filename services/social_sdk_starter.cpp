/*
 * Marks the social SDK as started in the shared SdkStartRecord and counts one activation for each
 * Awake. Awake sets socialInitialized before it calls InitCallback, which reads that flag to
 * choose between ActivateApp and the error line; when the flag is already set, Awake goes straight
 * to ActivateApp.
 */
#include "services/social_sdk_starter.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/first_instance.h"
#include "services/sdk_start_record.h"

SocialSdkStarter* SocialSdkStarter::Instance() { return FirstInstance<SocialSdkStarter>::Get(); }

void SocialSdkStarter::Awake() {
  FirstInstance<SocialSdkStarter>::Claim(this);
  SdkStartRecord& record = SdkStartRecord::Current();
  if (record.socialInitialized) {
    ActivateApp();
    return;
  }
  // The local provider is ready at once and tells us so straight away.
  record.socialInitialized = true;
  plat::Log::Info("social: started (local provider)");
  InitCallback();
}

void SocialSdkStarter::InitCallback() {
  if (SdkStartRecord::Current().socialInitialized) {
    ActivateApp();
  } else {
    plat::Log::Error("Failed to Initialize the Social SDK");
  }
}

void SocialSdkStarter::OnHideUnity(bool isGameShown) {
  // Hiding sets the scale to 0; showing sets it to 1, whatever it was before.
  engine().time().timeScale = isGameShown ? 1.0f : 0.0f;
}

void SocialSdkStarter::ActivateApp() { ++SdkStartRecord::Current().socialActivations; }
