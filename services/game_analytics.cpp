/*
 * Turns typed analytics calls into flat JSON records and hands each one to the run's AnalyticsLog.
 * The event calls share one path: build an ordered_json, turn enums into text with ToString and
 * float amounts into tidy numbers with Number, then pass the record to Send. The only state is a
 * started flag held by the current engine; the event calls do not consult it, so Initialize does
 * not gate what is logged. An ordered_json keeps insertion order, so the order of the assignments
 * is the order of the keys in a record.
 */
#include "services/game_analytics.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/analytics_log.h"

namespace {

// Held as a service of the current engine rather than as a static, so the flag belongs to that
// engine.
struct AnalyticsState {
  bool initialized = false;
};

// Whole amounts are written as integers ("250", not "250.0"), so the log reads as reported.
nlohmann::ordered_json Number(double v) {
  // Non-finite values are ruled out first. The bound lies just under 2^53 (about 9.007e15), where
  // a double still holds each whole number exactly and the cast to int64_t fits. So 250.0 becomes
  // 250, while 2.5 stays a double.
  if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 9.0e15) {
    return static_cast<int64_t>(v);
  }
  return v;
}

void Send(nlohmann::ordered_json fields) { AnalyticsLog::Current().Append(fields); }

// Builds the five fields shared by the three NewAdEvent overloads. A caller adds its own field
// afterwards, so duration or noAdReason comes last in the record.
nlohmann::ordered_json AdFields(GAAdAction action, GAAdType type, const std::string& sdk,
                                const std::string& placement) {
  nlohmann::ordered_json f;
  f["type"] = "ad";
  f["action"] = ToString(action);
  f["adType"] = ToString(type);
  f["adSdkName"] = sdk;
  f["adPlacement"] = placement;
  return f;
}

}  // namespace

const char* ToString(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Start:
      return "Start";
    case GAProgressionStatus::Complete:
      return "Complete";
    case GAProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Undefined";
}

const char* ToString(GAResourceFlowType flow) {
  // A value other than Source reads as Sink; there is no "Undefined" here.
  return flow == GAResourceFlowType::Source ? "Source" : "Sink";
}

const char* ToString(GAAdAction action) {
  switch (action) {
    case GAAdAction::Clicked:
      return "Clicked";
    case GAAdAction::Show:
      return "Show";
    case GAAdAction::FailedShow:
      return "FailedShow";
    case GAAdAction::RewardReceived:
      return "RewardReceived";
    case GAAdAction::Request:
      return "Request";
    case GAAdAction::Loaded:
      return "Loaded";
  }
  return "Undefined";
}

const char* ToString(GAAdType type) {
  switch (type) {
    case GAAdType::Video:
      return "Video";
    case GAAdType::RewardedVideo:
      return "RewardedVideo";
    case GAAdType::Playable:
      return "Playable";
    case GAAdType::Interstitial:
      return "Interstitial";
    case GAAdType::OfferWall:
      return "OfferWall";
    case GAAdType::Banner:
      return "Banner";
  }
  return "Undefined";
}

const char* ToString(GAAdError error) {
  switch (error) {
    case GAAdError::Undefined:
      return "Undefined";
    case GAAdError::Unknown:
      return "Unknown";
    case GAAdError::Offline:
      return "Offline";
    case GAAdError::NoFill:
      return "NoFill";
    case GAAdError::InternalError:
      return "InternalError";
    case GAAdError::InvalidRequest:
      return "InvalidRequest";
    case GAAdError::UnableToPrecache:
      return "UnableToPrecache";
  }
  return "Undefined";
}

void GameAnalytics::Initialize() {
  auto& state = plat::Engine::Current().Service<AnalyticsState>();
  // A repeated call returns here, so the start is logged once for this state.
  if (state.initialized) return;
  state.initialized = true;
  plat::Log::Info("analytics: started (local provider)");
}

bool GameAnalytics::initialized() {
  return plat::Engine::Current().Service<AnalyticsState>().initialized;
}

void GameAnalytics::NewDesignEvent(const std::string& eventName) {
  nlohmann::ordered_json f;
  f["type"] = "design";
  f["eventId"] = eventName;
  Send(std::move(f));
}

void GameAnalytics::NewDesignEvent(const std::string& eventName, float eventValue) {
  nlohmann::ordered_json f;
  f["type"] = "design";
  f["eventId"] = eventName;
  // The float widens to double first: 3.0f is logged as 3, but 0.1f keeps the float's own rounding
  // and comes out near 0.1000000015.
  f["value"] = Number(eventValue);
  Send(std::move(f));
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                        const std::string& progression01,
                                        const std::string& progression02, int32_t score) {
  nlohmann::ordered_json f;
  f["type"] = "progression";
  f["status"] = ToString(status);
  f["progression01"] = progression01;
  f["progression02"] = progression02;
  f["score"] = score;
  Send(std::move(f));
}

void GameAnalytics::NewResourceEvent(GAResourceFlowType flowType, const std::string& currency,
                                     float amount, const std::string& itemType,
                                     const std::string& itemId) {
  nlohmann::ordered_json f;
  f["type"] = "resource";
  f["flow"] = ToString(flowType);
  f["currency"] = currency;
  f["amount"] = Number(amount);
  f["itemType"] = itemType;
  f["itemId"] = itemId;
  Send(std::move(f));
}

void GameAnalytics::NewAdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                               const std::string& adPlacement) {
  Send(AdFields(adAction, adType, adSdkName, adPlacement));
}

// An integer argument selects this overload and a GAAdError the next one; a scoped enum does not
// convert to an integer implicitly, so the two cannot be confused.
void GameAnalytics::NewAdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                               const std::string& adPlacement, int64_t duration) {
  auto f = AdFields(adAction, adType, adSdkName, adPlacement);
  f["duration"] = duration;
  Send(std::move(f));
}

void GameAnalytics::NewAdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                               const std::string& adPlacement, GAAdError noAdReason) {
  auto f = AdFields(adAction, adType, adSdkName, adPlacement);
  // Logged as text, so NoFill appears as "NoFill" and not as 3.
  f["noAdReason"] = ToString(noAdReason);
  Send(std::move(f));
}

void GameAnalytics::SetCustomDimension01(const std::string& dimension) {
  nlohmann::ordered_json f;
  f["type"] = "dimension01";
  f["value"] = dimension;
  Send(std::move(f));
}
