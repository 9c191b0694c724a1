/*
 * Holds the player's answer for the run and passes it on to the analytics log and the ad caller.
 * Load takes it from the preference store, Answer takes a new one and stores it; both set the
 * shared state and then go through Apply, where no answer counts as refusing both.
 */
#include "services/consent.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/json_read.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "services/ad_video_call.h"
#include "services/analytics_log.h"

namespace {

struct ConsentState {
  std::optional<ConsentChoice> choice;
};

ConsentState& State() { return plat::Engine::Current().Service<ConsentState>(); }

void Apply(const std::optional<ConsentChoice>& choice) {
  AnalyticsLog::Current().SetRecording(choice && choice->analytics);
  // The ad caller may not exist yet; InstallServices gives it this half of the answer when it
  // creates it.
  if (AdVideoCall* call = AdVideoCall::Instance())
    call->SetPersonalisedAds(choice && choice->personalisedAds);
}

}  // namespace

std::optional<ConsentChoice> Consent::Read(const plat::PrefsStore& store) {
  const std::optional<std::string> text = store.GetString(kKey);
  if (!text) return std::nullopt;
  try {
    const nlohmann::json j = plat::ParseJson(*text);
    const auto analytics =
        j.is_object() && j.contains("analytics") ? plat::ReadBool(j["analytics"]) : std::nullopt;
    const auto ads = j.is_object() && j.contains("personalisedAds")
                         ? plat::ReadBool(j["personalisedAds"])
                         : std::nullopt;
    // Both values have to be readable: {"analytics": true} alone counts as no answer.
    if (analytics && ads) return ConsentChoice{*analytics, *ads};
  } catch (const plat::JsonTextError&) {
  }
  plat::Log::Warning("consent: the stored answer cannot be read; the player is asked again");
  return std::nullopt;
}

std::string Consent::Text(const ConsentChoice& choice) {
  nlohmann::ordered_json j;
  j["analytics"] = choice.analytics;
  j["personalisedAds"] = choice.personalisedAds;
  return j.dump();
}

std::optional<ConsentChoice> Consent::Current() { return State().choice; }

void Consent::Load(const plat::PrefsStore& store) {
  State().choice = Read(store);
  Apply(State().choice);
}

bool Consent::Answer(const ConsentChoice& choice) {
  State().choice = choice;
  Apply(choice);
  plat::PrefsStore& store = plat::Engine::Current().Service<plat::PrefsStore>();
  // The choice is already in force here, so a false result means only that it was not saved for
  // the next run.
  if (!store.SetString(kKey, Text(choice))) {
    plat::Log::Error("consent: the answer could not be stored: " + store.lastError());
    return false;
  }
  return true;
}
