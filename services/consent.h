#pragma once

#include <optional>
#include <string>

namespace plat {
class PrefsStore;
}

// What the player allowed when asked: analytics recorded in <data-dir>/analytics.jsonl (the
// file never leaves the machine) and ads picked for them.
struct ConsentChoice {
  bool analytics = false;
  bool personalisedAds = false;
  bool operator==(const ConsentChoice&) const = default;
};

// The player's answer, kept in the preference store under "Consent" (the save's own text is
// left as it is). Until the player answers, nothing is recorded and no ad is personalised.
class Consent {
 public:
  static constexpr const char* kKey = "Consent";

  // The stored answer; none when the player has not answered (an unusable text counts as none).
  static std::optional<ConsentChoice> Read(const plat::PrefsStore& store);
  static std::string Text(const ConsentChoice& choice);

  // The answer this run goes by (read at start, changed by Answer).
  static std::optional<ConsentChoice> Current();
  // Reads the stored answer and applies it: the analytics log records only with consent.
  static void Load(const plat::PrefsStore& store);
  // Stores the player's answer and applies it at once to the log and the ad network.
  static bool Answer(const ConsentChoice& choice);
};
