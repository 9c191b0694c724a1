#pragma once

#include <string>

#include "platform/core/engine.h"

// What the local attribution and social providers were asked to do in this run; they have
// no remote side, so this record is their whole effect.
struct SdkStartRecord {
  bool attributionKeySet = false;
  bool attributionStarted = false;
  std::string attributionCallbackObject;
  bool socialInitialized = false;
  int socialActivations = 0;

  static SdkStartRecord& Current() { return plat::Engine::Current().Service<SdkStartRecord>(); }
};
