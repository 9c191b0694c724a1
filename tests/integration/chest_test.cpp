// The chest screen of the real game, tapped through the pointer: keys open chests, coins and
// skins land in the save, videos give more keys, and the way out leads to the next customer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_control.h"
#include "core/role_control.h"
#include "data/game_data.h"
#include "tests/integration/between_levels_fixture.h"
#include "ui/box_ui.h"
#include "ui/skin_ui.h"

namespace {

// Each test starts with OpenChests, which fills in box, and then opens chests by index with Open.
// Prizes are read from the screen's own allChests, so tests can compare against them or put a
// chosen prize in place before the tap.
class ChestTest : public BetweenLevelsTest {
 protected:
  // The chest screen as the end screen of level 5 opens it: level 6, three keys.
  void OpenChests(bool guideDone = false, const std::vector<int>& skins = {0, 1, 2}) {
    // The edit goes into the save and the game starts again from it, so the screen opens with
    // these values as loaded ones.
    BootWith([&](Player& p) {
      p.level = 6;
      p.day = 2;
      p.key = 3;
      p.guideChest = guideDone;
      p.skins = skins;
    });
    // The chest screen is opened from the callback, once the current screen has closed.
    UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::BoxUI); });
    Seconds(1.0f);
    // A failed ASSERT only leaves this helper, not the test. Callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or they would go on with a null box.
    ASSERT_EQ(TopScreen(), "BoxUI");
    box = dynamic_cast<BoxUI*>(UIManager::Instance()->Find("BoxUI"));
    ASSERT_NE(box, nullptr);
  }
  static std::string Chest(int i) { return "BoxUI/Chests/Box" + std::to_string(i); }
  // Opens chest i and plays until its prize shows (closing a skin's panel); the prize.
  ::Chest Open(int i) {
    // Copied before the tap, so the returned prize is what the chest held when it was chosen.
    const ::Chest prize = box->allChests[i];
    Tap(Chest(i));
    Seconds(2.1f);
    // Type -1 means coins; other values are skin ids. A skin's panel has to be closed before the
    // prize on the chest can be checked.
    if (prize.Type != -1) {
      EXPECT_TRUE(Shown("BoxUI/UnlockPanel")) << "chest " << i;
      Tap("BoxUI/UnlockPanel/Board/GetBtn");
    }
    EXPECT_TRUE(Shown(Chest(i) + "/Prize")) << "chest " << i;
    return prize;
  }
  BoxUI* box = nullptr;
};

TEST_F(ChestTest, AVisitWithThreeKeysOpensThreeThenVideosGiveTwoMoreThreeTimesAtMost) {
  ASSERT_NO_FATAL_FAILURE(OpenChests());
  // The save may already hold coins, so later checks compare the gain and not the total.
  const int gold = player().gold;
  EXPECT_TRUE(Shown("BoxUI/Guide")) << "the first visit shows the guide";
  int coinsShown = 0;
  std::vector<int> skinsWon;
  // Adds up what the player was shown, to be held against the live coins, the save and the
  // reported events at the end.
  auto tally = [&](const ::Chest& prize, int i) {
    if (prize.Type == -1) {
      EXPECT_EQ(TextOf(Chest(i) + "/Count"), "X " + std::to_string(prize.Count));
      coinsShown += prize.Count;
    } else {
      skinsWon.push_back(prize.Type);
    }
  };
  // Runs on through both loops, so no chest is opened twice: 0 to 2 with the first keys, then two
  // more after each video.
  int next = 0;
  for (int k = 0; k < 3; ++k, ++next) {
    tally(Open(next), next);
    // Opening the first chest is what ends the guide, and the save must know it at once.
    if (k == 0) {
      EXPECT_FALSE(Shown("BoxUI/Guide"));
      EXPECT_TRUE(Saved().guideChest);
    }
    // The keys go 2, 1, 0, and the save is checked at each step, so a key spent is written before
    // the next chest is opened.
    EXPECT_EQ(player().key, 2 - k);
    EXPECT_EQ(Saved().key, 2 - k);
  }
  EXPECT_TRUE(Shown("BoxUI/WatchPanel"));
  for (int video = 1; video <= 3; ++video) {
    ASSERT_TRUE(Shown("BoxUI/WatchPanel/Board/VideoBtn")) << "video " << video;
    Tap("BoxUI/WatchPanel/Board/VideoBtn");
    // A video takes a while to play, so this waits for its two keys instead of a fixed time.
    ASSERT_TRUE(Until([&] { return player().key == 2; }, 15.0f)) << "video " << video;
    EXPECT_FALSE(Shown("BoxUI/WatchPanel"));
    for (int k = 0; k < 2; ++k, ++next) tally(Open(next), next);
    EXPECT_TRUE(Shown("BoxUI/WatchPanel"));
  }
  EXPECT_EQ(next, 9) << "three keys and three videos open all nine";
  EXPECT_FALSE(Shown("BoxUI/WatchPanel/Board/VideoBtn")) << "no fourth video";
  EXPECT_EQ(TextOf("BoxUI/WatchPanel/Board/NoThanksBtn/Label"), "Exit");

  Seconds(1.5f);  // the last coins land
  EXPECT_EQ(player().gold - gold, coinsShown) << "the coins equal the prizes shown";
  const Player saved = Saved();
  EXPECT_EQ(saved.gold - gold, coinsShown);
  for (int skin : skinsWon) {
    // Exactly one entry shows both that the skin was saved and that it was not added a second
    // time.
    EXPECT_EQ(std::count(saved.skins.begin(), saved.skins.end(), skin), 1) << "skin " << skin;
  }
  int reported = 0;
  for (const Json& e : Events("resource")) {
    if (e["itemId"] == "box_obtain") reported += e["amount"].get<int>();
  }
  EXPECT_EQ(reported, coinsShown);

  Tap("BoxUI/WatchPanel/Board/NoThanksBtn");
  // The main screen must be on top and also visible, since the check waits out the change of
  // screens.
  ASSERT_TRUE(Until([&] { return TopScreen() == "MainUI" && Shown("MainUI"); }, 3.0f));
  Seconds(2.0f);
  RoleControl* first = GameControl::Instance()->First();
  ASSERT_NE(first, nullptr) << "a customer stands at the counter";
  // Level 6 is entry 5 of the table, as levels count from 1.
  const Level& six = GameData::Instance().levels.array[5];
  EXPECT_EQ(first->people.Id, six.ClientId) << "the next level's customer";
  EXPECT_EQ(player().level, 6);
}

TEST_F(ChestTest, AChestTakesNoTapWhileAnotherOpensAndTheGuideShowsOnlyOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenChests(/*guideDone=*/true));
  EXPECT_FALSE(Shown("BoxUI/Guide"));
  Tap(Chest(4));
  Tap(Chest(5));  // under the mask
  EXPECT_EQ(player().key, 2);
  Seconds(2.2f);
  // Chest 4 may hold coins or a skin, so the panel is dealt with only if it appears. Either way
  // the count stays at 2 until chest 5 is tapped freely.
  if (Shown("BoxUI/UnlockPanel")) {
    Tap(Chest(5));  // still under the panel's dim
    EXPECT_EQ(player().key, 2);
    Tap("BoxUI/UnlockPanel/Board/GetBtn");
  }
  Tap(Chest(5));
  EXPECT_EQ(player().key, 1) << "taps come back with the prize";
}

TEST_F(ChestTest, ASkinThePlayerOwnsShowsItsPanelButIsNotAddedTwice) {
  ASSERT_NO_FATAL_FAILURE(OpenChests(true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(box->allChests[0].Type, -1) << "with every skin owned the featured prize is coins";
  // An ordinary chest may hold an owned skin; put one behind chest 2.
  const auto& table = GameData::Instance().chests.array;
  auto skin =
      std::find_if(table.begin(), table.end(), [](const ::Chest& c) { return c.Type >= 0; });
  ASSERT_NE(skin, table.end());
  // Replaced after the screen has opened but before the tap, so Open reads this prize and expects
  // the skin panel.
  box->allChests[2] = *skin;
  Open(2);
  // Twelve skins were owned at the start, so a repeated one would make thirteen, in memory or in
  // the save.
  EXPECT_EQ(player().skins.size(), 12u);
  EXPECT_EQ(Saved().skins.size(), 12u);
}

TEST_F(ChestTest, ASkinWonIsChosenOnTheSkinScreenAndWornByTheHammerInTheNextLevel) {
  ASSERT_NO_FATAL_FAILURE(OpenChests(/*guideDone=*/true));
  const auto& table = GameData::Instance().chests.array;
  auto candy =
      std::find_if(table.begin(), table.end(), [](const ::Chest& c) { return c.Type == 7; });
  ASSERT_NE(candy, table.end()) << "the table holds the candy hammer";
  box->allChests[0] = *candy;
  // All three keys are spent because the way out used next is on the panel that appears when none
  // are left.
  for (int i = 0; i < 3; ++i) Open(i);
  const std::vector<int> saved = Saved().skins;
  EXPECT_EQ(std::count(saved.begin(), saved.end(), 7), 1) << "won and saved";
  Tap("BoxUI/WatchPanel/Board/NoThanksBtn");
  ASSERT_TRUE(Until([&] { return TopScreen() == "MainUI" && Shown("MainUI"); }, 3.0f));
  Seconds(1.0f);

  Tap("MainUI/Bottom/SkinBtn");
  Seconds(1.0f);
  Tap("SkinUI/Tabs/Hammer");
  Seconds(0.1f);
  SkinItem* cell = nullptr;
  // The cell is found by skin id, so the test does not depend on the order of the grid.
  for (SkinItem* item : Find("SkinUI/Panel/View/Content")->GetComponentsInChildren<SkinItem>()) {
    if (item->skin.Id == 7) cell = item;
  }
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(testsupport::QueueTapOn(game->engine(), cell->gameObject()));
  Seconds(0.1f);
  // The choice is saved on the tap itself, before the screen is closed.
  EXPECT_EQ(Saved().skinHammer, 7);
  Tap("SkinUI/CloseBtn");
  Seconds(1.0f);
  Tap("MainUI/Bottom/StartBtn");
  Seconds(1.0f);
  ASSERT_EQ(TopScreen(), "GameUI");
  plat::Transform* hammer = GameControl::Instance()->HammerMeshSkin.Get();
  // A single child means the new model took the old one's place and was not added beside it.
  ASSERT_EQ(hammer->childCount(), 1);
  EXPECT_EQ(hammer->GetChild(0)->gameObject()->name(), "Hammer_Round")
      << "the candy hammer in hand";
}

}  // namespace
