#pragma once

#include <string>

#include "platform/scene/component.h"

// Starts the attribution and analytics services on its first frame.
class AnalyseSDK : public plat::Component {
 public:
  OLF_COMPONENT(AnalyseSDK)

  // The first one created in this run, or null.
  static AnalyseSDK* Instance();

  // The attribution developer key (a setting; never logged).
  std::string DevKey_Googleplay;

  void Awake() override;
  void Start() override;
};
