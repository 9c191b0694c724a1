// The start refuses a scene with fewer room objects than a store line has levels.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "core/game_control.h"
#include "data/config/config_error.h"
#include "data/game_data.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "tests/support/test_support.h"

namespace {

class RoomCheckTest : public testsupport::EngineTest {
 protected:
  RoomCheckTest() {
    RegisterGameComponents(engine().components());
    engine().Service<plat::PrefsStore>().OpenInMemory();
    GameData::Instance().Init();
    control = engine().scene().CreateObject("GameControl")->AddComponent<GameControl>();
  }
  // As many room objects for each line as its levels, less the given shortfalls.
  void Fill(int shortDesks, int shortFurniture, int shortDecor) {
    const int shortBy[] = {shortDesks, shortFurniture, shortDecor};
    std::vector<plat::Ref<plat::GameObject>>* parts[] = {&control->desks, &control->fornitures,
                                                         &control->decors};
    for (int line = 0; line < 3; ++line) {
      const int levels = static_cast<int>(GameData::Instance().shops.array[line].Cost.size()) + 1;
      parts[line]->clear();
      for (int i = 0; i < levels - shortBy[line]; ++i) {
        parts[line]->emplace_back(engine().scene().CreateObject("Part"));
      }
    }
  }
  GameControl* control = nullptr;
};

TEST_F(RoomCheckTest, AShortLineNamesTheTableRowAndTheSceneField) {
  Fill(0, 0, 0);
  EXPECT_NO_THROW(control->CheckRoom());
  struct Case {
    int desks, furniture, decor, row;
    const char* field;
  };
  for (const Case& c :
       {Case{1, 0, 0, 0, "desks"}, Case{0, 1, 0, 1, "fornitures"}, Case{0, 0, 2, 2, "decors"}}) {
    Fill(c.desks, c.furniture, c.decor);
    try {
      control->CheckRoom();
      ADD_FAILURE() << c.field << " short, yet the check passed";
    } catch (const ConfigError& e) {
      EXPECT_EQ(e.file(), "Shop.json");
      EXPECT_EQ(e.row(), c.row);
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
