// The shop's room parts in the real scene: the saved level of each store line shows, and a
// level just bought sparkles for a moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_control.h"
#include "data/game_data.h"
#include "platform/scene/game_object.h"
#include "tests/support/running_game.h"

namespace {

// Starts the game from a save with chosen desk, furniture and decor levels and reads from the
// active flags which room objects show. A test either restarts through BootAt or changes the
// player's level and calls UpgradeRoom on the running game. Sparkles are looked for in the first
// child of each piece of a level object.
class RoomTest : public testsupport::RunningGameTest {
 protected:
  RoomTest() : RunningGameTest("Room/") {}

  // Boots, saves these levels and boots again, as a restart after purchases would.
  void BootAt(int desk, int furniture, int decor) {
    BootWith(GameOptions{});
    player().desk = desk;
    player().furniture = furniture;
    player().decor = decor;
    // The first boot only provides a player to edit; the levels must be written before the second
    // boot, which loads them from the save.
    GameData::Instance().SaveJson();
    BootWith(GameOptions{});
    Seconds(0.2f);
  }
  // The shown objects of one line, by name.
  std::vector<std::string> ShownIn(const std::string& line) {
    std::vector<std::string> names;
    for (plat::GameObject* o : Find(line)->children()) {
      if (o->activeSelf()) names.push_back(o->name());
    }
    return names;
  }
  // One active sparkle is enough, and pieces without children are passed over.
  bool Sparkling(const std::string& level) {
    for (plat::GameObject* piece : Find(level)->children()) {
      if (!piece->children().empty() && piece->children()[0]->activeSelf()) return true;
    }
    return false;
  }
};

TEST_F(RoomTest, ExactlyTheSavedLevelOfEachLineShows) {
  struct Case {
    int desk, furniture, decor;
  };
  for (const Case& c : {Case{2, 1, 3}, Case{1, 1, 1}, Case{5, 4, 5}}) {
    BootAt(c.desk, c.furniture, c.decor);
    const std::string at =
        std::to_string(c.desk) + "," + std::to_string(c.furniture) + "," + std::to_string(c.decor);
    // Comparing the whole list also fails when a second level of the line is still active.
    EXPECT_EQ(ShownIn("Desks"), std::vector<std::string>{"Desk" + std::to_string(c.desk)}) << at;
    EXPECT_EQ(ShownIn("Furniture"),
              std::vector<std::string>{"Furniture" + std::to_string(c.furniture)})
        << at;
    EXPECT_EQ(ShownIn("Decor"), std::vector<std::string>{"Decor" + std::to_string(c.decor)}) << at;
  }
}

TEST_F(RoomTest, EveryReachableLevelHasItsOwnObjectWithSparkles) {
  BootAt(1, 1, 1);
  GameData& data = GameData::Instance();
  GameControl* gc = GameControl::Instance();
  ASSERT_NE(gc, nullptr);
  const std::vector<std::string> lines = {"Desks/Desk", "Furniture/Furniture", "Decor/Decor"};
  for (int line = 0; line < 3; ++line) {
    // Cost holds the price of each step up and level 1 has none, so four costs mean levels 1 to 5.
    const int levels = static_cast<int>(data.shops.array[line].Cost.size()) + 1;
    for (int level = 1; level <= levels; ++level) {
      const std::string name = lines[line] + std::to_string(level);
      ASSERT_NE(Find(name), nullptr) << name;
      for (plat::GameObject* piece : Find(name)->children()) {
        ASSERT_FALSE(piece->children().empty()) << name << "/" << piece->name();
        EXPECT_FALSE(piece->children()[0]->activeSelf()) << "sparkles wait for a purchase";
      }
    }
  }
}

TEST_F(RoomTest, ALevelJustBoughtReplacesTheOldOneAndSparklesForTwoSeconds) {
  BootAt(2, 1, 1);
  // UpgradeRoom is given only the line, so the new level has to be in the player before the call.
  player().desk = 3;
  GameControl::Instance()->UpgradeRoom(0);
  EXPECT_EQ(ShownIn("Desks"), std::vector<std::string>{"Desk3"});
  EXPECT_TRUE(Sparkling("Desks/Desk3"));
  Seconds(1.8f);
  EXPECT_TRUE(Sparkling("Desks/Desk3"));
  // 1.8 + 0.4 = 2.2 seconds, so the two checks lie on either side of the two-second mark.
  Seconds(0.4f);
  EXPECT_FALSE(Sparkling("Desks/Desk3"));

  player().decor = 2;
  GameControl::Instance()->UpgradeRoom(7);  // any index past the furniture is the decoration
  EXPECT_EQ(ShownIn("Decor"), std::vector<std::string>{"Decor2"});
  EXPECT_TRUE(Sparkling("Decor/Decor2"));
}

}  // namespace
