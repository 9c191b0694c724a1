#pragma once

#include <cstdint>
#include <string>

// The analytics SDK's calls, served by a local provider that appends each event to the
// run's AnalyticsLog. The names of the values are those the dashboards expect.
enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAResourceFlowType { Source, Sink };
enum class GAAdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class GAAdError {
  Undefined = 0,
  Unknown = 1,
  Offline = 2,
  NoFill = 3,
  InternalError = 4,
  InvalidRequest = 5,
  UnableToPrecache = 6,
};

const char* ToString(GAProgressionStatus status);
const char* ToString(GAResourceFlowType flow);
const char* ToString(GAAdAction action);
const char* ToString(GAAdType type);
const char* ToString(GAAdError error);

class GameAnalytics {
 public:
  // Starts the SDK (the game and secret keys are the SDK's own settings, not passed here).
  static void Initialize();
  static bool initialized();

  static void NewDesignEvent(const std::string& eventName);
  static void NewDesignEvent(const std::string& eventName, float eventValue);
  static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                  const std::string& progression02, int32_t score);
  static void NewResourceEvent(GAResourceFlowType flowType, const std::string& currency,
                               float amount, const std::string& itemType,
                               const std::string& itemId);
  static void NewAdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                         const std::string& adPlacement);
  static void NewAdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                         const std::string& adPlacement, int64_t duration);
  static void NewAdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                         const std::string& adPlacement, GAAdError noAdReason);
  static void SetCustomDimension01(const std::string& dimension);
};
