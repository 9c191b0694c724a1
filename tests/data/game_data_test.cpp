#include "data/game_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "data/save/save_codec.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "platform/core/prefs_store.h"
#include "tests/support/test_support.h"

namespace {

// A fresh engine with the shipped tables and an empty in-memory save store.
class GameDataTest : public testsupport::EngineTest {
 protected:
  // Both are set before any test calls Init, which reads the store and takes a new save's language
  // from the device. A test that wants another language overrides it again first.
  GameDataTest() {
    engine().Service<plat::PrefsStore>().OpenInMemory();
    Frame::GameSystem::SetSystemLanguageOverride("ChineseSimplified");
  }

  GameData& data() { return GameData::Instance(); }
  plat::PrefsStore& store() { return engine().Service<plat::PrefsStore>(); }
  // A missing key reads as an empty text, so the two cannot be told apart here.
  std::string Stored() { return store().GetString("Data").value_or(""); }
  // Counts the deliveries of one message type over the next frame.
  int Delivered(const std::string& type) {
    struct Recorder : Frame::IMessage {
      std::string type;
      int count = 0;
      void message(const Frame::s_message& m) override { count += m.m_type == type; }
    } recorder;
    recorder.type = type;
    auto* bus = Frame::MessageCenter::Instance();
    bus->add_handle(&recorder);
    Frames(1);
    // The bus was given the address of a local object, so it must be removed before the function
    // returns.
    bus->remove_handle(&recorder);
    return recorder.count;
  }
};

TEST_F(GameDataTest, FirstRunCreatesAndStoresTheSave) {
  data().Init();
  const Player& p = data().jsonData.PlayerData;
  EXPECT_EQ(p.skins, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(p.language, Language::Ch) << "taken from the device language";
  EXPECT_EQ(p.level, 1);
  EXPECT_EQ(p.day, 1);
  EXPECT_EQ(Stored(), SaveCodec::Write(data().jsonData));
  ASSERT_FALSE(data().levels.array.empty()) << "the tables were loaded before the save";
  EXPECT_EQ(data().CurrentLevel(), &data().levels.array[0]);
  EXPECT_EQ(data().CurrentDay(), &data().days.array[0]);
}

TEST_F(GameDataTest, AnyOtherDeviceLanguageGivesEnglish) {
  Frame::GameSystem::SetSystemLanguageOverride("French");
  data().Init();
  EXPECT_EQ(data().jsonData.PlayerData.language, Language::En);
}

TEST_F(GameDataTest, OldSavesGainTheStartingSkinsOnce) {
  JsonData old;
  // Owns skin 5 but none of the starting skins; the upgrade appends 0, 1 and 2 and keeps what was
  // there.
  old.PlayerData.skins = {5};
  old.PlayerData.gold = 77;
  store().SetString("Data", SaveCodec::Write(old));
  data().Init();
  EXPECT_EQ(data().jsonData.PlayerData.skins, (std::vector<int>{5, 0, 1, 2}));
  EXPECT_EQ(data().jsonData.PlayerData.gold, 77);
  EXPECT_EQ(Stored(), SaveCodec::Write(data().jsonData)) << "the upgrade is stored";

  // A complete save is read back unchanged and not rewritten.
  const std::string complete = SaveCodec::Write(data().jsonData);
  // The trailing space does not change the JSON but would vanish in a rewrite, so finding it again
  // proves that nothing was stored.
  store().SetString("Data", complete + " ");
  data().ReadJson();
  EXPECT_EQ(Stored(), complete + " ");
}

TEST_F(GameDataTest, AnUnreadableSaveIsKeptAndAFreshOneStarted) {
  store().SetString("Data", "{ this is not json");
  data().Init();
  EXPECT_EQ(data().jsonData.PlayerData.skins, (std::vector<int>{0, 1, 2}));
  const std::string backup = data().lastBackupKey();
  // Only the start of the key is compared, because its ending is not fixed here.
  ASSERT_EQ(backup.rfind("Data.unreadable.", 0), 0u) << backup;
  EXPECT_EQ(store().GetString(backup).value_or(""), "{ this is not json");
  EXPECT_TRUE(log.Contains("the save could not be read"));
  EXPECT_TRUE(log.Contains(backup));
  EXPECT_EQ(Stored(), SaveCodec::Write(data().jsonData));
}

TEST_F(GameDataTest, DamagedFieldsTakeDefaultsAndTheOldTextIsKept) {
  // Valid JSON with one field of the wrong type: gold falls back to 0, level keeps its 2, and the
  // original text is still backed up.
  const std::string text = R"({"PlayerData": {"gold": "lots", "level": 2, "skins": [0, 1, 2]}})";
  store().SetString("Data", text);
  data().Init();
  EXPECT_EQ(data().jsonData.PlayerData.gold, 0);
  EXPECT_EQ(data().jsonData.PlayerData.level, 2);
  EXPECT_EQ(store().GetString(data().lastBackupKey()).value_or(""), text);
}

TEST_F(GameDataTest, AddDataChangesTheChosenFieldAndPostsRefreshCoinForGold) {
  data().Init();
  data().jsonData.PlayerData.gold = 50;
  // AddData returns the new total: 50 - 100 = -50.
  EXPECT_EQ(data().AddData(DataType::Gold, -100), -50) << "no guard against going negative";
  EXPECT_EQ(Delivered("RefreshCoin"), 1);
  EXPECT_EQ(data().AddData(DataType::Level, 1), 2);
  EXPECT_EQ(data().AddData(DataType::Day, 2), 3);
  EXPECT_EQ(data().AddData(DataType::Gem, 4), 4);
  // No such type exists, so -1 comes back along with a logged line.
  EXPECT_EQ(data().AddData(static_cast<DataType>(9), 1), -1);
  EXPECT_TRUE(log.Contains("未识别奖励类型："));
  EXPECT_EQ(Delivered("RefreshCoin"), 0) << "only gold posts it, and once";
}

TEST_F(GameDataTest, LevelAdvanceWalksTheDaysAndWrapsAfterTheLastLevel) {
  data().Init();
  // A reference into the live save, so it shows each change AdvanceLevel makes.
  Player& p = data().jsonData.PlayerData;
  const int levelCount = static_cast<int>(data().levels.array.size());
  ASSERT_GE(levelCount, 4);
  int daysCompleted = 0;
  for (int played = 0; played < levelCount; ++played) {
    const int dayBefore = p.day;
    const bool complete = data().AdvanceLevel(3);
    if (complete) ++daysCompleted;
    // Skipped for the last level, where level and day go back to 1 instead of rising.
    if (played + 1 < levelCount) {
      EXPECT_EQ(p.level, played + 2);
      EXPECT_EQ(p.day, complete ? dayBefore + 1 : dayBefore);
      if (complete) p.dayProcess.clear();  // the end screen empties it once shown
    }
  }
  EXPECT_EQ(daysCompleted, static_cast<int>(data().days.array.size()));
  EXPECT_EQ(p.level, 1) << "after the last level the game starts over";
  EXPECT_EQ(p.day, 1);
  EXPECT_EQ(Stored(), SaveCodec::Write(data().jsonData));
}

TEST_F(GameDataTest, KeysCountWhileBelowThreeAndTheChestLevelTopsThemUp) {
  data().Init();
  Player& p = data().jsonData.PlayerData;
  struct Case {
    int keys, tempKey, level;
    bool guideChest;
    int expectedKeys;
    bool counted;
  };
  // A key is added only below three: 2 + 1 gives 3, but 3 + 1 stays 3 and is not counted. At level
  // 5 the keys are filled to 3 unless guideChest is set, and that filling returns false.
  const Case cases[] = {
      {0, 1, 2, false, 1, true},  {2, 1, 2, false, 3, true},  {3, 1, 2, false, 3, false},
      {1, 0, 2, false, 1, false}, {0, 0, 5, false, 3, false}, {0, 0, 5, true, 0, false},
  };
  for (const Case& c : cases) {
    p.key = c.keys;
    p.level = c.level;
    p.guideChest = c.guideChest;
    EXPECT_EQ(data().CountLevelKey(c.tempKey), c.counted) << c.keys << "/" << c.level;
    EXPECT_EQ(p.key, c.expectedKeys) << c.keys << "/" << c.level;
  }
}

TEST_F(GameDataTest, ASaveOutsideTheTablesIsBroughtBackAndTheOldTextKept) {
  struct Case {
    const char* player;  // the PlayerData members of the stored save
    int level, day;
    std::vector<int> skins;
    int skinPlate, skinHammer, skinGrind;
    int desk;
  };
  const Case cases[] = {
      {R"("level": 99, "day": 2, "skins": [0, 1, 2])", 1, 1, {0, 1, 2}, 0, 1, 2, 1},
      {R"("level": 2, "day": 50, "skins": [0, 1, 2])", 2, 1, {0, 1, 2}, 0, 1, 2, 1},
      {R"("level": 5, "day": 40, "skins": [0, 1, 2])", 5, 2, {0, 1, 2}, 0, 1, 2, 1},
      {R"("skins": [0, 1, 2, 999], "skinHammer": 999)", 1, 1, {0, 1, 2}, 0, 1, 2, 1},
      {R"("skins": [0, 1, 2, 3], "skinPlate": 3, "skinHammer": 0, "skinGrind": 7)",
       1,
       1,
       {0, 1, 2, 3},
       3,
       1,
       2,
       1},
      {R"("skins": [0, 1, 2], "desk": 40)", 1, 1, {0, 1, 2}, 0, 1, 2, 5},
      {R"("PlayerData": 4)", 1, 1, {0, 1, 2}, 0, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    engine().Service<plat::PrefsStore>().OpenInMemory();
    const std::string text =
        std::string(c.player).rfind("\"PlayerData\"", 0) == 0
            ? std::string("{") + c.player + "}"
            : std::string(R"({"PlayerData": {)") + c.player + R"(}, "SignData": {}})";
    store().SetString("Data", text);
    data().jsonData = JsonData{};
    data().Init();
    const Player& p = data().jsonData.PlayerData;
    EXPECT_EQ(p.level, c.level);
    EXPECT_EQ(p.day, c.day);
    EXPECT_EQ(p.skins, c.skins);
    EXPECT_EQ(p.skinPlate, c.skinPlate);
    EXPECT_EQ(p.skinHammer, c.skinHammer);
    EXPECT_EQ(p.skinGrind, c.skinGrind);
    EXPECT_EQ(p.desk, c.desk);
    ASSERT_EQ(store().Keys("Data.damaged.").size(), 1u);
    EXPECT_EQ(store().GetString(store().Keys("Data.damaged.")[0]).value_or(""), text);
    EXPECT_EQ(Stored(), SaveCodec::Write(data().jsonData)) << "the repaired save is stored";
  }
}

TEST_F(GameDataTest, AnUnusableSaveIsCopiedOncePerDistinctText) {
  const std::string damaged = R"({"PlayerData": {"gold": "lots", "skins": [0, 1, 2]}})";
  const std::string unreadable = "{ not json";
  for (int start = 0; start < 3; ++start) {
    store().SetString("Data", start == 2 ? unreadable : damaged);
    data().jsonData = JsonData{};
    data().Init();
  }
  store().SetString("Data", unreadable);
  data().Init();
  EXPECT_EQ(store().Keys("Data.damaged.").size(), 1u);
  EXPECT_EQ(store().Keys("Data.unreadable.").size(), 1u);
  EXPECT_EQ(store().Keys("Data.").size(), 2u);
}

TEST_F(GameDataTest, UnknownMembersSurviveAStartAndASave) {
  const std::string text = R"({"PlayerData": {"gold": 5, "skins": [0, 1, 2], "pets": ["Mochi"]},)"
                           R"( "SignData": {"streak": 2}, "Cloud": {"id": 7}})";
  store().SetString("Data", text);
  data().Init();
  data().AddData(DataType::Gold, 10);
  ASSERT_TRUE(data().SaveJson());
  const auto saved = nlohmann::ordered_json::parse(Stored());
  EXPECT_EQ(saved["PlayerData"]["gold"], 15);
  EXPECT_EQ(saved["PlayerData"]["pets"], nlohmann::ordered_json::array({"Mochi"}));
  EXPECT_EQ(saved["SignData"]["streak"], 2);
  EXPECT_EQ(saved["Cloud"]["id"], 7);
  EXPECT_TRUE(store().Keys("Data.").empty()) << "a newer save is not damaged";
}

TEST_F(GameDataTest, SumsStopAtTheLimitsInsteadOfWrapping) {
  data().Init();
  Player& p = data().jsonData.PlayerData;
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    DataType type;
    int Player::*field;
    int start, add, expected;
  };
  const Case cases[] = {
      {DataType::Gold, &Player::gold, kMax - 10, 100, kMax},
      {DataType::Gold, &Player::gold, kMin + 5, -100, kMin},
      {DataType::Gold, &Player::gold, kMax, -1, kMax - 1},
      {DataType::Gem, &Player::gem, kMax, kMax, kMax},
      {DataType::Level, &Player::level, kMax, 1, kMax},
      {DataType::Day, &Player::day, kMax, 1, kMax},
  };
  for (const Case& c : cases) {
    p.*c.field = c.start;
    EXPECT_EQ(data().AddData(c.type, c.add), c.expected) << c.start << " + " << c.add;
    EXPECT_EQ(p.*c.field, c.expected);
  }
}

}  // namespace
