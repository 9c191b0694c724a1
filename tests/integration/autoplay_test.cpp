#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "data/game_data.h"
#include "platform/core/prefs_store.h"
#include "tests/support/test_support.h"

namespace {

using nlohmann::json;

// Three whole days: every level of the content, played from a fresh save.
constexpr int kLevels = 9;

struct Played {
  int status = -1;
  std::string output;
  std::vector<json> lines;  // what the player printed, one object a level
};

Played Autoplay(const std::filesystem::path& data, const std::string& args) {
  const auto r = testsupport::RunProgram(std::string(OLFACTRA_BINARY) + " --headless --data-dir " +
                                         data.string() + " " + args);
  Played p;
  p.status = r.status;
  p.output = r.output;
  std::istringstream in(r.output);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() == '{') p.lines.push_back(json::parse(line));
  }
  return p;
}

json Save(const std::filesystem::path& data) {
  plat::PrefsStore store;
  if (!store.Open(data / Game::kSaveFileName)) return {};
  const auto text = store.GetString(GameData::kSaveKey);
  return text ? json::parse(*text) : json{};
}

std::vector<json> Analytics(const std::filesystem::path& data) {
  std::ifstream in(data / "analytics.jsonl");
  std::vector<json> events;
  for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
  return events;
}

int Sum(const std::vector<json>& lines, const char* field) {
  int sum = 0;
  for (const json& l : lines) sum += l.value(field, 0);
  return sum;
}

// The most a level's result can be: a full hundred in each of its categories.
int Best(const json& line) { return 100 * static_cast<int>(line["scores"].size()); }

TEST(AutoplayTest, APerfectPlayerPlaysWholeDaysToThreeStarsAndTheRulesPayEveryCoin) {
  testsupport::TempDir dir;
  const auto data = dir.path() / "data";
  const Played p = Autoplay(data, "--autoplay " + std::to_string(kLevels) + " --skill perfect");
  ASSERT_EQ(p.status, 0) << p.output;
  ASSERT_EQ(p.lines.size(), static_cast<size_t>(kLevels)) << p.output;
  for (int i = 0; i < kLevels; ++i) {
    const json& l = p.lines[static_cast<size_t>(i)];
    EXPECT_EQ(l["level"], i + 1) << l;
    EXPECT_EQ(l["day"], i / 3 + 1) << l;
    EXPECT_EQ(l["stars"], 3) << l;
    EXPECT_EQ(l["total"], Best(l)) << "the best result in every step: " << l;
    EXPECT_GT(l["gameSeconds"].get<double>(), 10.0) << l;
  }

  // The save moved on through whole days, and holds what the rules paid, less what the store
  // took, coin for coin.
  const json save = Save(data);
  std::ifstream table(std::string(OLFACTRA_ASSETS_DIR) + "/configs/Level.json");
  const int levels = static_cast<int>(json::parse(table).size());
  EXPECT_EQ(save["PlayerData"]["level"], kLevels % levels + 1);
  EXPECT_EQ(save["PlayerData"]["day"], (kLevels % levels) / 3 + 1);
  const auto events = Analytics(data);
  int paid = 0, spent = 0;
  for (const json& e : events) {
    if (e["type"] != "resource" || e["currency"] != "coins") continue;
    (e["flow"] == "Source" ? paid : spent) += e["amount"].get<int>();
  }
  EXPECT_GT(spent, 0) << "the player bought upgrades in the store";
  EXPECT_EQ(save["PlayerData"]["gold"], paid - spent);
  EXPECT_EQ(p.lines.back()["coins"], paid - spent);
  EXPECT_EQ(Sum(p.lines, "earned"), paid);
  EXPECT_EQ(Sum(p.lines, "spent"), spent);

  // Between customers: every store part bought up as the coins allowed, chests opened with the
  // keys, and a skin won there worn.
  const json& player = save["PlayerData"];
  EXPECT_GT(player["desk"].get<int>() + player["furniture"].get<int>() + player["decor"].get<int>(),
            3);
  const std::vector<int> owned = player["skins"];
  ASSERT_GT(owned.size(), 3u) << "the chests gave skins";
  int wornWon = 0;
  for (const char* kind : {"skinPlate", "skinHammer", "skinGrind"}) {
    const int worn = player[kind];
    if (worn > 2 && std::find(owned.begin(), owned.end(), worn) != owned.end()) ++wornWon;
  }
  EXPECT_GT(wornWon, 0) << "a newly won skin is worn";

  // Each level's progression, levels in order: from its start to its score, each part started
  // then completed. The order screen always starts the palette's part, so a level without a
  // palette completes the bottle's part instead: a completed part is never an earlier one.
  const std::vector<std::string> parts = {"1", "Palette", "Bottle1", "Canning", "Bottle2", "Score"};
  auto rank = [&parts](const json& e) {
    return std::find(parts.begin(), parts.end(), e["progression02"].get<std::string>()) -
           parts.begin();
  };
  std::vector<const json*> progression;
  for (const json& e : events) {
    if (e["type"] == "progression") progression.push_back(&e);
  }
  size_t at = 0;
  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string lv = std::to_string(level);
    ASSERT_LT(at + 1, progression.size());
    EXPECT_EQ((*progression[at])["progression02"], "1");
    std::string last;
    long reached = 0;
    while (at + 1 < progression.size() && (*progression[at])["progression01"] == lv) {
      const json& start = *progression[at];
      const json& complete = *progression[at + 1];
      EXPECT_EQ(start["status"], "Start") << start;
      EXPECT_EQ(complete["status"], "Complete") << complete;
      EXPECT_EQ(complete["progression01"], lv);
      EXPECT_GE(rank(start), reached) << start;
      EXPECT_GE(rank(complete), rank(start)) << complete;
      EXPECT_LT(rank(complete), static_cast<long>(parts.size())) << complete;
      reached = rank(complete) + 1;
      last = complete["progression02"];
      at += 2;
    }
    EXPECT_EQ(last, "Score") << "the level's last part";
  }
  EXPECT_EQ(at, progression.size());
}

TEST(AutoplayTest, ASloppyPlayerFinishesTheSameLevelsWithLessAndRepeatsWithItsSeed) {
  testsupport::TempDir dir;
  const Played sloppy = Autoplay(
      dir.path() / "sloppy", "--autoplay " + std::to_string(kLevels) + " --skill sloppy --seed 5");
  ASSERT_EQ(sloppy.status, 0) << sloppy.output;
  ASSERT_EQ(sloppy.lines.size(), static_cast<size_t>(kLevels)) << sloppy.output;
  int total = 0, best = 0, played = 0;
  for (size_t i = 0; i < sloppy.lines.size(); ++i) {
    const json& l = sloppy.lines[i];
    EXPECT_EQ(l["level"], static_cast<int>(i) + 1) << "the same levels, a VIP sent away too";
    if (l.value("sentAway", false)) continue;
    ++played;
    total += l["total"].get<int>();
    best += Best(l);
  }
  EXPECT_GT(played, 0);
  EXPECT_LT(total, best) << "a new player's mistakes cost points";

  // The same seed plays the same run again, ad rolls and all.
  const Played again = Autoplay(
      dir.path() / "again", "--autoplay " + std::to_string(kLevels) + " --skill sloppy --seed 5");
  EXPECT_EQ(again.lines, sloppy.lines);
}

}  // namespace
