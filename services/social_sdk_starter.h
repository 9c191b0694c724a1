#pragma once

#include "platform/scene/component.h"

// Starts the social SDK when created; while the SDK hides the game, game time stands still.
class SocialSdkStarter : public plat::Component {
 public:
  OLF_COMPONENT(SocialSdkStarter)

  // The first one created in this run, or null.
  static SocialSdkStarter* Instance();

  void Awake() override;

  // The SDK's callbacks.
  void InitCallback();
  void OnHideUnity(bool isGameShown);

 private:
  void ActivateApp();
};
