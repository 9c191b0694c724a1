/*
 * Tests how GameData creates, repairs, stores and advances the player's save. A test may first put
 * a text under the key "Data"; Init then loads the tables and that save. Comparing Stored() with
 * SaveCodec::Write(jsonData) shows whether the store holds the same state as memory. Messages are
 * counted by running one frame, since they are delivered then and not when posted.
 */
#include <gtest/gtest.h>

#include "data/game_data.h"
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

}  // namespace
