#pragma once

#include <filesystem>
#include <string>

// The outside services' keys and ids and the house ad's timings, read from
// <assets>/config/services.json. The keys are secrets: never write them to the log.
struct ServiceSettings {
  std::string sdkKey;                // mediation SDK key
  std::string interstitialAdUnitId;  // 16 lower-case hex digits
  std::string rewardedAdUnitId;      // 16 lower-case hex digits
  std::string networkName;           // lower case, sent with every analytics ad event
  std::string DevKey_Googleplay;     // attribution developer key
  float loadSeconds = 0.5f;          // how long the house ad takes to load
  float rewardedSeconds = 5.0f;      // countdown of a rewarded house ad
  float interstitialSeconds = 3.0f;  // countdown of an interstitial house ad
  // The game's page in the store: https://<storeHost>/store/apps/details?id=<packageId>, or ""
  // when either is missing or has a character a host or a package name cannot have.
  std::string storePage;

  // Reads the file; a missing or malformed file logs one line and leaves the defaults (no
  // keys). Values of the wrong shape are logged by field name, never by value.
  static ServiceSettings Load(const std::filesystem::path& file);
  // The file under an assets folder.
  static std::filesystem::path PathIn(const std::filesystem::path& assetsDir);
};
