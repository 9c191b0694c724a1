/*
 * Checks the text form of a save in both directions. Write turns a JsonData tree into indented
 * JSON, and Read turns text back into a tree together with a parsed flag, an error text and a list
 * of notes. Text that is not a JSON object clears the flag and fills the error. An object with
 * missing or wrong fields still parses: those fields take defaults and are named in the notes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/save/save_codec.h"

TEST(SaveCodecTest, FreshSaveListsEveryFieldInDeclarationOrder) {
  JsonData data;
  data.PlayerData.skins = {0, 1, 2};
  const std::string text = SaveCodec::Write(data);
  // ordered_json keeps the keys as they stand in the text. The plain json type sorts them by name,
  // which would hide the order under test.
  const auto j = nlohmann::ordered_json::parse(text);
  std::vector<std::string> top, player, sign;
  for (auto it = j.begin(); it != j.end(); ++it) top.push_back(it.key());
  for (auto it = j["PlayerData"].begin(); it != j["PlayerData"].end(); ++it) player.push_back(it.key());
  for (auto it = j["SignData"].begin(); it != j["SignData"].end(); ++it) sign.push_back(it.key());
  EXPECT_EQ(top, (std::vector<std::string>{"PlayerData", "SignData"}));
  EXPECT_EQ(player, (std::vector<std::string>{
                        "gold", "gem", "day", "level", "refreshData", "registerTime", "desk",
                        "furniture", "decor", "dayProcess", "skins", "key", "skinPlate",
                        "skinHammer", "skinGrind", "guideShop", "guideChest", "language", "music",
                        "sound", "shake", "gameID", "UUID", "country", "dayTotalNums",
                        "dayBeginNums"}));
  EXPECT_EQ(sign, (std::vector<std::string>{"loginDay", "loginData", "signDay", "signToday"}));
  EXPECT_EQ(j["PlayerData"]["registerTime"], "") << "a null text is written as \"\"";
  EXPECT_EQ(j["PlayerData"]["gameID"], "200901");
  EXPECT_EQ(j["PlayerData"]["skinHammer"], 1);
  EXPECT_NE(text.find("\n    \"PlayerData\": {"), std::string::npos) << "indented text:\n" << text;
}

TEST(SaveCodecTest, ReadingWhatWasWrittenGivesTheSameTree) {
  JsonData data;
  data.PlayerData.gold = -50;
  // The ids are deliberately out of order, so a reader that sorted them would fail the comparison
  // of the trees.
  data.PlayerData.skins = {5, 0, 1, 2};
  data.PlayerData.dayProcess = {3, 1};
  data.PlayerData.language = Language::En;
  data.PlayerData.guideShop = true;
  data.PlayerData.dayBeginNums = "2026-12-22 10:00:00";
  data.SignData.signToday = true;
  const auto r = SaveCodec::Read(SaveCodec::Write(data));
  ASSERT_TRUE(r.parsed);
  EXPECT_TRUE(r.notes.empty());
  EXPECT_EQ(r.data, data);
}

TEST(SaveCodecTest, MissingAndWrongFieldsTakeDefaults) {
  const auto r = SaveCodec::Read(
      R"({"PlayerData": {"gold": 120, "level": "three", "skins": [0, "x"], "language": 7,
          "registerTime": null}})");
  ASSERT_TRUE(r.parsed);
  EXPECT_EQ(r.data.PlayerData.gold, 120);
  EXPECT_EQ(r.data.PlayerData.level, 1);
  // One bad element discards the whole list: the valid 0 before "x" is not kept.
  EXPECT_TRUE(r.data.PlayerData.skins.empty());
  EXPECT_EQ(r.data.PlayerData.language, Language::None);
  EXPECT_EQ(r.data.PlayerData.skinGrind, 2);
  EXPECT_EQ(r.data.PlayerData.gameID, "200901");
  EXPECT_EQ(r.data.SignData, SignData{});
  // Compares whole notes, so the dotted path and the wording both have to match. A group that is
  // absent altogether is named once by its own name, as with SignData.
  auto has = [&](const std::string& s) {
    for (const auto& n : r.notes) {
      if (n == s) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("PlayerData.level has the wrong kind of value"));
  EXPECT_TRUE(has("PlayerData.skins has the wrong kind of value"));
  EXPECT_TRUE(has("PlayerData.language has the wrong kind of value"));
  EXPECT_TRUE(has("PlayerData.day is missing"));
  EXPECT_TRUE(has("SignData is missing"));
}

TEST(SaveCodecTest, TextsThatAreNotAnObjectDoNotParse) {
  // The last two texts are valid JSON, but their top level is an array and a number, so they are
  // refused like the broken ones.
  for (const char* text : {"", "not json", "{\"PlayerData\": ", "[1, 2]", "42"}) {
    const auto r = SaveCodec::Read(text);
    EXPECT_FALSE(r.parsed) << text;
    EXPECT_FALSE(r.error.empty()) << text;
  }
}
