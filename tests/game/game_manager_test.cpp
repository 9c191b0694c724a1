/*
 * Runs the game manager inside an engine and checks its start, its event hub, its fragment lists
 * and the reading of its settings from scene JSON. The fixture puts one manager into the scene per
 * test, and the tests move it on by running frames or by notifying the engine. Handlers are small
 * stack objects that append to a vector owned by the test body, so call order can be compared as a
 * list. The settings test builds a separate engine on a temporary folder and loads real scene
 * files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "core/game.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

namespace {

class GameManagerTest : public testsupport::EngineTest {
 protected:
  GameManagerTest() {
    // The store is opened before the manager is added, so the save checked after the first frame
    // goes to memory and not to disk.
    engine().Service<plat::PrefsStore>().OpenInMemory();
    RegisterGameComponents(engine().components());
    manager = engine().scene().CreateObject("GameManager")->AddComponent<GameManager>();
  }
  // The log switch is static and outlives a test's engine, so it is turned off when the test ends.
  ~GameManagerTest() override { plat::Log::SetOutputEnabled(false); }
  GameManager* manager;
};

// An event handler that leaves a trace: Tick writes the bare name, Flag adds the argument as a
// sign, so "a" called with true becomes "a+".
struct Counter {
  std::vector<std::string>* seen;
  std::string name;
  void Tick() { seen->push_back(name); }
  void Flag(bool b) { seen->push_back(name + (b ? "+" : "-")); }
  void Fail(bool) { throw std::runtime_error("pause handler broke"); }
};

TEST_F(GameManagerTest, StartLoadsTheTablesThenTheSave) {
  // The instance is set by adding the component; the tables and the save are checked after one
  // frame has run.
  EXPECT_EQ(GameManager::Instance(), manager);
  Frames(1);
  EXPECT_FALSE(GameData::Instance().levels.array.empty());
  EXPECT_TRUE(engine().Service<plat::PrefsStore>().HasKey("Data"));
  EXPECT_TRUE(engine().runInBackground);
  // Passes when output is off or the environment variable is set, so a run with logging asked for
  // does not fail here.
  EXPECT_FALSE(plat::Log::OutputEnabled() && !std::getenv("OLFACTRA_LOG"))
      << "the log is off once the game has started";
}

TEST_F(GameManagerTest, HubRaisesFrameCallbacksInRegistrationOrder) {
  std::vector<std::string> seen;
  Counter a{&seen, "a"}, b{&seen, "b"}, fixed{&seen, "fixed"};
  Frames(1);  // nothing registered: nothing happens
  GameManager::eventUpdate().Add(&a, &Counter::Tick);
  GameManager::eventUpdate().Add(&b, &Counter::Tick);
  GameManager::eventLateUpdate().Add(&b, &Counter::Tick);
  Frames(1);
  // The second "b" comes from the late update, which therefore runs after both update handlers.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b"}));
  seen.clear();
  GameManager::eventUpdate().Remove(&a, &Counter::Tick);
  GameManager::eventLateUpdate().Remove(&b, &Counter::Tick);
  GameManager::eventFixedUpdate().Add(&fixed, &Counter::Tick);
  Frames(60);  // one second of game time: fifty physics steps
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "a"), 0);
  // b was taken out of the late update and left in the update; if that removal did nothing, the
  // count would be 120.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "b"), 60);
  const auto steps = std::count(seen.begin(), seen.end(), "fixed");
  // Frames and physics steps have different lengths, so the fiftieth step may fall just after the
  // last frame.
  EXPECT_GE(steps, 49);
  EXPECT_LE(steps, 50);
}

TEST_F(GameManagerTest, AFailingAppHandlerIsLoggedAndEndsThatRaise) {
  std::vector<std::string> seen;
  Counter a{&seen, "a"}, bad{&seen, "bad"}, c{&seen, "c"};
  GameManager::eventOnApplicationPause().Add(&a, &Counter::Flag);
  GameManager::eventOnApplicationPause().Add(&bad, &Counter::Fail);
  GameManager::eventOnApplicationPause().Add(&c, &Counter::Flag);
  GameManager::eventOnApplicationFocus().Add(&c, &Counter::Flag);
  GameManager::eventOnApplicationQuit().Add(&a, &Counter::Tick);
  engine().NotifyPause(true);
  engine().NotifyFocus(false);
  engine().NotifyQuit();
  // The pause raise stops at the throwing handler, so there is no "c+"; focus and quit are
  // separate raises and still reach their handlers.
  EXPECT_EQ(seen, (std::vector<std::string>{"a+", "c-", "a"}));
  EXPECT_TRUE(log.Contains("pause handler broke"));
}

TEST_F(GameManagerTest, ResetEmptiesTheFragmentLists) {
  manager->Fragments.push_back(manager->transform());
  manager->AllFragemts.push_back(manager->transform());
  manager->FragemtCount = 4;
  manager->ResetFragments();
  EXPECT_TRUE(manager->Fragments.empty());
  EXPECT_TRUE(manager->AllFragemts.empty());
  EXPECT_EQ(manager->FragemtCount, 0.0f);
}

TEST(GameConfigTest, SceneValuesOverrideTheDefaults) {
  // Supplies the expected value for a field the scene leaves out, so a changed default needs no
  // edit here.
  const GameConfig defaults;
  testsupport::TempDir dir;
  testsupport::LogCapture capture;
  std::filesystem::create_directories(dir.path() / "scene");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // loader reads it.
  std::ofstream(dir.path() / "scene" / "s.json") << R"([
    {"name": "Points", "children": [{"name": "Grind"}]},
    {"name": "GameManager", "components": [{"type": "GameManager", "config": {
      "LiquidH": 0.7, "LiquidHBest": [0.3, 0.45],
      "Tips": [{"gameState": "Grind", "Tiptext": "t", "time": 3, "offset": [0, 120]}],
      "Celebrates": [{"gameState": "Grind", "point": "/Points/Grind"}]}}]}
  ])";
  std::ofstream(dir.path() / "scene" / "bad.json") << R"([
    {"name": "GameManager", "components": [{"type": "GameManager", "config": {"LiquidHigh": 1}}]}
  ])";
  plat::EngineOptions o;
  o.assetsDir = dir.path();
  plat::Engine engine(o);
  // The scene names its component by a type string, so the types are registered before loading.
  RegisterGameComponents(engine.components());
  engine.resources().LoadScene(dir.path() / "scene" / "s.json");
  GameManager* gm = engine.scene().Find("GameManager")->GetComponent<GameManager>();
  EXPECT_FLOAT_EQ(gm->config.LiquidH, 0.7f);
  EXPECT_FLOAT_EQ(gm->config.LiquidHBest[1], 0.45f);
  EXPECT_FLOAT_EQ(gm->config.LiquidHIncrease, defaults.LiquidHIncrease)
      << "unset values keep their defaults";
  ASSERT_EQ(gm->config.Tips.size(), 1u);
  EXPECT_EQ(gm->config.Tips[0].gameState, GameState::Grind);
  EXPECT_EQ(gm->config.Tips[0].offset, plat::Vec2(0, 120));
  ASSERT_EQ(gm->config.Celebrates.size(), 1u);
  // The path in the file starts with a slash and this lookup does not; both reach the same child.
  EXPECT_EQ(gm->config.Celebrates[0].point.Get(), engine.scene().Find("Points/Grind")->transform());
  // A try block is used so that the message can be checked too: it has to name the offending
  // field.
  try {
    engine.resources().LoadScene(dir.path() / "scene" / "bad.json");
    ADD_FAILURE() << "an unknown tunable must stop the load";
  } catch (const plat::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown field \"LiquidHigh\""), std::string::npos)
        << e.what();
  }
}

}  // namespace
