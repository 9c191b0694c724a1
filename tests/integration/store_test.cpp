// The store screen of the real game, tapped through the pointer: the camera flies to a part
// and buys its next level for coins or by a rewarded video.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/game_control.h"
#include "data/game_data.h"
#include "platform/ui/button.h"
#include "tests/integration/between_levels_fixture.h"

namespace {

class StoreTest : public BetweenLevelsTest {
 protected:
  void OpenStore() {
    Tap("MainUI/Bottom/ShopBtn");
    Seconds(0.5f);  // the main screen leaves and the store comes in
    ASSERT_EQ(TopScreen(), "ShopUI");
    Seconds(1.3f);  // the flight to the overview, after which the store takes taps
  }
  static std::string Item(int id) { return "ShopUI/Panel/Items/Item" + std::to_string(id); }
  static int Level(const Player& p, int id) {
    return id == 0 ? p.desk : id == 1 ? p.furniture : p.decor;
  }
  // Taps a part and plays until its level is one up (a flight, maybe a video); false if not.
  bool Buy(int id) {
    const int before = Level(player(), id);
    Tap(Item(id));
    return Until([&] { return Level(player(), id) == before + 1; }, 15.0f);
  }
  const std::vector<int>& Cost(int id) { return GameData::Instance().shops.array[id].Cost; }
};

TEST_F(StoreTest, EachLineIsBoughtToItsMaximumWithCoinsAndVideos) {
  const char* events[] = {"DevEvent:Storeupgrade:Reception:", "DevEvent:Storeupgrade:Furniture:",
                          "DevEvent:Storeupgrade:Decoration:"};
  const char* itemIds[] = {"Reception", "Furniture", "Decoration"};
  const char* rooms[] = {"Room/Desks/Desk", "Room/Furniture/Furniture", "Room/Decor/Decor"};
  for (int id = 0; id < 3; ++id) {
    // Exactly the coins the line costs: the last purchase leaves none.
    int price = 0;
    BootWith([&](Player& p) {
      price = std::accumulate(Cost(id).begin(), Cost(id).end(), 0);
      p.gold = price;
    });
    // The data folder is the same for the three lines: only this line's events count.
    const size_t designBefore = DesignEvents().size();
    const size_t resourcesBefore = Events("resource").size();
    ASSERT_NO_FATAL_FAILURE(OpenStore());
    for (size_t step = 0; step < Cost(id).size(); ++step) {
      const bool video = Cost(id)[step] == 0;
      EXPECT_EQ(ShownAt("Canvas/UIPanel/" + Item(id) + "/Labels/Video"), video)
          << id << "/" << step;
      ASSERT_TRUE(Buy(id)) << "line " << id << " step " << step;
      EXPECT_EQ(TextOf(Item(id) + "/Lv"), "LV." + std::to_string(step + 2));
    }
    const int top = static_cast<int>(Cost(id).size()) + 1;
    EXPECT_EQ(Level(player(), id), top);
    EXPECT_EQ(Level(Saved(), id), top) << "saved with each purchase";
    EXPECT_EQ(player().gold, 0);
    EXPECT_TRUE(Shown(Item(id) + "/Labels/Max"));
    EXPECT_FALSE(Shown(Item(id) + "/Labels/Price"));
    EXPECT_TRUE(ShownAt(std::string(rooms[id]) + std::to_string(top)));
    EXPECT_FALSE(ShownAt(std::string(rooms[id]) + std::to_string(top - 1)));

    // A tap on the full line flies there and buys nothing.
    Tap(Item(id));
    Seconds(1.5f);
    EXPECT_EQ(Level(player(), id), top);

    std::vector<std::string> design = DesignEvents();
    design.erase(design.begin(), design.begin() + static_cast<long>(designBefore));
    for (int level = 2; level <= top; ++level) {
      EXPECT_EQ(Count(design, events[id] + std::to_string(level)), 1) << events[id] << level;
    }
    int paid = 0;
    const std::vector<Json> resources = Events("resource");
    for (size_t k = resourcesBefore; k < resources.size(); ++k) {
      const Json& e = resources[k];
      if (e["flow"] == "Sink" && e["itemType"] == "Store_upgrade") {
        EXPECT_EQ(e["itemId"], itemIds[id]);
        paid += e["amount"].get<int>();
      }
    }
    EXPECT_EQ(paid, price) << "the coins spent are reported";
  }
}

TEST_F(StoreTest, TooFewCoinsSayNotEnoughAndTakeNothing) {
  BootWith([](Player& p) { p.gold = 50; });
  ASSERT_NO_FATAL_FAILURE(OpenStore());
  Tap(Item(0));  // the desk's first level costs 100
  ASSERT_TRUE(Until([&] { return Toasting("Not enough dollar!"); }, 2.0f));
  Seconds(1.0f);
  EXPECT_EQ(player().gold, 50);
  EXPECT_EQ(player().desk, 1);
  EXPECT_EQ(Saved().desk, 1);
  EXPECT_TRUE(ShownAt("Room/Desks/Desk1"));
}

TEST_F(StoreTest, TheFirstTapFliesAndBuysAfterTheFlightASecondTapBuysAtOnce) {
  BootWith([](Player& p) { p.gold = 1000; });
  ASSERT_NO_FATAL_FAILURE(OpenStore());
  Tap(Item(2));
  Seconds(0.5f);
  EXPECT_EQ(player().decor, 1) << "still flying";
  Seconds(0.7f);
  EXPECT_EQ(player().decor, 2);
  EXPECT_EQ(player().gold, 1000 - Cost(2)[0]);
  Tap(Item(2));
  EXPECT_EQ(player().decor, 3) << "the camera is already there";
}

TEST_F(StoreTest, ClosingWhileTheCameraFliesCallsOffThePurchase) {
  BootWith([](Player& p) { p.gold = 1000; });
  ASSERT_NO_FATAL_FAILURE(OpenStore());
  Tap(Item(1));
  Tap("ShopUI/CloseBtn");
  Seconds(3.0f);
  EXPECT_EQ(player().furniture, 1);
  EXPECT_EQ(player().gold, 1000);
  EXPECT_EQ(TopScreen(), "MainUI");
}

TEST_F(StoreTest, TheLevelThreeGuideIsDoneByTheFirstPurchaseAndThenPointsAtTheWayBack) {
  BootWith([](Player& p) {
    p.level = 3;
    p.gold = 1000;
  });
  ASSERT_TRUE(ShownAt("Canvas/Tutorial")) << "the main screen points at the store";
  ASSERT_NO_FATAL_FAILURE(OpenStore());
  ASSERT_TRUE(ShownAt("Canvas/Tutorial")) << "the store points at the furniture";
  Tap(Item(1));
  EXPECT_FALSE(ShownAt("Canvas/Tutorial"));
  EXPECT_TRUE(Saved().guideShop);
  Seconds(2.1f);
  EXPECT_EQ(player().furniture, 2);
  EXPECT_TRUE(ShownAt("Canvas/Tutorial")) << "then at the close button";
  Tap("ShopUI/CloseBtn");
  EXPECT_FALSE(ShownAt("Canvas/Tutorial"));
  Seconds(1.5f);
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_FALSE(ShownAt("Canvas/Tutorial")) << "the main screen's pointer does not come back";
}

TEST_F(StoreTest, AStoreHiddenBeforeTheGuidesPointerReturnsGetsNoPointerAndNoListeners) {
  BootWith([](Player& p) {
    p.level = 3;
    p.gold = 1000;
  });
  ASSERT_NO_FATAL_FAILURE(OpenStore());
  Tap(Item(0));
  Tap("ShopUI/CloseBtn");  // the guide has taken the listeners off for 2 s: nothing happens
  Seconds(0.3f);
  ASSERT_EQ(TopScreen(), "ShopUI");
  // Leaving by another way than the close button (a back key) within those 2 s.
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::MainUI); });
  Seconds(3.0f);
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_FALSE(ShownAt("Canvas/Tutorial"));
  EXPECT_EQ(Find("ShopUI/CloseBtn")->GetComponent<plat::Button>()->onClick.listenerCount(), 0);
  EXPECT_EQ(player().desk, 1) << "the flight's purchase went with the store";
}

}  // namespace
