#include "data/save/save_codec.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

TEST(SaveCodecTest, FreshSaveListsEveryFieldInDeclarationOrder) {
  JsonData data;
  data.PlayerData.skins = {0, 1, 2};
  const std::string text = SaveCodec::Write(data);
  const auto j = nlohmann::ordered_json::parse(text);
  std::vector<std::string> top, player, sign;
  for (auto it = j.begin(); it != j.end(); ++it) top.push_back(it.key());
  for (auto it = j["PlayerData"].begin(); it != j["PlayerData"].end(); ++it)
    player.push_back(it.key());
  for (auto it = j["SignData"].begin(); it != j["SignData"].end(); ++it) sign.push_back(it.key());
  EXPECT_EQ(top, (std::vector<std::string>{"PlayerData", "SignData"}));
  EXPECT_EQ(player, (std::vector<std::string>{
                        "gold",         "gem",        "day",       "level",      "refreshData",
                        "registerTime", "desk",       "furniture", "decor",      "dayProcess",
                        "skins",        "key",        "skinPlate", "skinHammer", "skinGrind",
                        "guideShop",    "guideChest", "language",  "music",      "sound",
                        "shake",        "gameID",     "UUID",      "country",    "dayTotalNums",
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

TEST(SaveCodecTest, ValuesOutOfRangeAreBroughtIntoItAndMarkedRepaired) {
  struct Case {
    const char* member;  // "name": value, inside PlayerData
    int Player::*field;
    int expected;
    bool repaired;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const Case cases[] = {
      {R"("gold": -50)", &Player::gold, -50, false},
      {R"("gold": 4294967296)", &Player::gold, kMax, true},
      {R"("gold": 18446744073709551615)", &Player::gold, kMax, true},
      {R"("gold": 99999999999999999999)", &Player::gold, kMax, true},
      {R"("gold": -9999999999)", &Player::gold, kMin, true},
      {R"("gold": 12.0)", &Player::gold, 12, false},
      {R"("gold": 12.5)", &Player::gold, 0, true},
      {R"("gem": 1e300)", &Player::gem, kMax, true},
      {R"("level": 0)", &Player::level, 1, true},
      {R"("day": -3)", &Player::day, 1, true},
      {R"("desk": -1)", &Player::desk, 1, true},
      {R"("key": 7)", &Player::key, 3, true},
      {R"("key": -2)", &Player::key, 0, true},
      {R"("skinHammer": -1)", &Player::skinHammer, 0, true},
  };
  for (const Case& c : cases) {
    const auto r = SaveCodec::Read(std::string(R"({"PlayerData": {)") + c.member + "}}");
    ASSERT_TRUE(r.parsed) << c.member;
    EXPECT_EQ(r.data.PlayerData.*c.field, c.expected) << c.member;
    EXPECT_EQ(r.repaired, c.repaired) << c.member;
  }
}

TEST(SaveCodecTest, ListEntriesOutOfRangeAreLeftOut) {
  const auto r = SaveCodec::Read(
      R"({"PlayerData": {"dayProcess": [1, 7, 3, -1, 0], "skins": [0, 1, 2, -4, 4294967296]}})");
  ASSERT_TRUE(r.parsed);
  // 0 is a customer of the day who was sent away.
  EXPECT_EQ(r.data.PlayerData.dayProcess, (std::vector<int>{1, 3, 0}));
  EXPECT_EQ(r.data.PlayerData.skins, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(r.repaired);
}

TEST(SaveCodecTest, SectionsOfTheWrongKindAreRepairsNotMissingFields) {
  for (const char* text : {R"({"PlayerData": [1, 2], "SignData": {}})",
                           R"({"PlayerData": {}, "SignData": "signed"})"}) {
    const auto r = SaveCodec::Read(text);
    ASSERT_TRUE(r.parsed) << text;
    EXPECT_TRUE(r.repaired) << text << ": the text must be kept before it is written over";
  }
  EXPECT_FALSE(SaveCodec::Read(R"({"PlayerData": {}})").repaired) << "an older save lacks fields";
}

TEST(SaveCodecTest, MembersOfANewerVersionSurviveAReadAndAWrite) {
  JsonData data;
  data.PlayerData.gold = 30;
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(SaveCodec::Write(data));
  j["PlayerData"]["pets"] = {{"name", "Mochi"}, {"toys", {1, 2}}};
  j["SignData"]["streak"] = 4;
  j["Cloud"] = {{"id", "abc"}};
  const auto r = SaveCodec::Read(j.dump(4));
  ASSERT_TRUE(r.parsed);
  EXPECT_FALSE(r.repaired);
  EXPECT_EQ(r.data.PlayerData.gold, 30);
  const auto again = nlohmann::ordered_json::parse(SaveCodec::Write(r.data));
  EXPECT_EQ(again, j) << "nothing is dropped and the known members keep their order";
  EXPECT_EQ(SaveCodec::Read(again.dump(4)).data, r.data);
}

TEST(SaveCodecTest, NestingBeyondAnyFileOfOursIsUnreadableNotACrash) {
  const std::string deep(100000, '[');
  for (const std::string& text :
       {deep + std::string(100000, ']'), R"({"PlayerData": {"gold": )" + deep}) {
    const auto r = SaveCodec::Read(text);
    EXPECT_FALSE(r.parsed);
    EXPECT_NE(r.error.find("nest deeper"), std::string::npos) << r.error;
  }
}
