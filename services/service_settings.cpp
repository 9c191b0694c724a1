/*
 * Reads the services file into a ServiceSettings that starts out with its defaults. Load parses
 * the text, picks the sections and lets the two Read overloads overwrite a field only when its
 * value is usable, so one bad entry does not spoil the others. The shape checks come last and only
 * warn; the store address is stricter and stays empty unless both of its parts pass.
 */
#include "services/service_settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_read.h"
#include "platform/core/log.h"

namespace {

// The cast matters: the <cctype> functions are undefined for a negative char, which a byte above
// 127 can be.
bool AllOf(const std::string& s, size_t length, bool (*ok)(unsigned char)) {
  return s.size() == length && std::all_of(s.begin(), s.end(), [ok](char c) {
           return ok(static_cast<unsigned char>(c));
         });
}
bool KeyChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }
bool LowerHex(unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }
bool AlphaNum(unsigned char c) { return std::isalnum(c) != 0; }
bool HostChar(unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; }
bool PackageChar(unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; }

bool Only(const std::string& s, bool (*ok)(unsigned char)) {
  // all_of is true for an empty string, so emptiness is ruled out first.
  return !s.empty() && std::all_of(s.begin(), s.end(),
                                   [ok](char c) { return ok(static_cast<unsigned char>(c)); });
}

void CheckShape(const std::string& value, const char* field, size_t length,
                bool (*ok)(unsigned char)) {
  if (!AllOf(value, length, ok)) {
    plat::Log::Warning(std::string("services.json: ") + field + " does not have the expected form");
  }
}

void WrongType(const char* field) {
  plat::Log::Warning(std::string("services.json: ") + field + " has the wrong type");
}

void Read(const nlohmann::json& object, const char* field, std::string& out) {
  auto it = object.find(field);
  if (it == object.end()) return;
  if (const std::string* v = plat::ReadText(*it))
    out = *v;
  else
    WrongType(field);
}

// Durations: a number of seconds from 0 to an hour; anything else keeps the default.
void Read(const nlohmann::json& object, const char* field, float& out) {
  auto it = object.find(field);
  if (it == object.end()) return;
  const auto v = plat::ReadFloat(*it);
  // Both ends count: 0 and 3600 are taken, -1 and 3601 are not. A NaN fails the comparisons and
  // keeps the default too.
  if (v && *v >= 0.0f && *v <= 3600.0f)
    out = *v;
  else
    WrongType(field);
}

}  // namespace

std::filesystem::path ServiceSettings::PathIn(const std::filesystem::path& assetsDir) {
  return assetsDir / "config" / "services.json";
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& file) {
  ServiceSettings s;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    plat::Log::Warning("services: no settings at " + file.string() +
                       "; ads and analytics keys are empty");
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json root;
  try {
    root = plat::ParseJson(text.str());
  } catch (const plat::JsonTextError&) {
    // A null root falls into the check below, so broken text and valid JSON of another kind end
    // the same way.
    root = nullptr;
  }
  if (!root.is_object()) {
    plat::Log::Warning("services: " + file.string() + " is not a JSON object; keys are empty");
    return s;
  }
  const nlohmann::json none = nlohmann::json::object();
  // Returns a reference, so the empty object it falls back on has to outlive the reads. A missing
  // section then looks like one without fields, and its defaults stay.
  const auto section = [&](const char* name) -> const nlohmann::json& {
    auto it = root.find(name);
    return it != root.end() && it->is_object() ? *it : none;
  };
  const auto& ads = section("adMediation");
  Read(ads, "sdkKey", s.sdkKey);
  Read(ads, "interstitialAdUnitId", s.interstitialAdUnitId);
  Read(ads, "rewardedAdUnitId", s.rewardedAdUnitId);
  Read(ads, "networkName", s.networkName);
  Read(section("attribution"), "DevKey_Googleplay", s.DevKey_Googleplay);
  const auto& house = section("houseAd");
  Read(house, "loadSeconds", s.loadSeconds);
  Read(house, "rewardedSeconds", s.rewardedSeconds);
  Read(house, "interstitialSeconds", s.interstitialSeconds);

  std::string host, package;
  const auto& store = section("storePage");
  Read(store, "host", host);
  Read(store, "packageId", package);
  // Built from checked parts only, so the address is one plain argument for the opener.
  if (Only(host, HostChar) && Only(package, PackageChar)) {
    s.storePage = "https://" + host + "/store/apps/details?id=" + package;
  } else if (!host.empty() || !package.empty()) {
    // With both parts empty the page counts as not configured and nothing is logged.
    plat::Log::Warning("services.json: storePage does not have the expected form");
  }

  // An empty value is reported as well, since its length 0 is not 86. The value is kept either
  // way.
  CheckShape(s.sdkKey, "sdkKey", 86, KeyChar);
  CheckShape(s.interstitialAdUnitId, "interstitialAdUnitId", 16, LowerHex);
  CheckShape(s.rewardedAdUnitId, "rewardedAdUnitId", 16, LowerHex);
  CheckShape(s.DevKey_Googleplay, "DevKey_Googleplay", 22, AlphaNum);
  std::transform(s.networkName.begin(), s.networkName.end(), s.networkName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
