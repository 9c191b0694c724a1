// Whole levels of the real game, booted headless: the main screen, the level screen's steps,
// the end screen's rewards and the way back, driven by taps and by the messages the tools send.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "core/score.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "platform/core/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/running_game.h"
#include "ui/end_ui.h"
#include "ui/ui_manager.h"

namespace {

using Json = nlohmann::json;

class LevelFlowTest : public testsupport::RunningGameTest {
 protected:
  void Boot() {
    GameOptions o;
    o.dataDir = dataDir;
    o.seed = 7;
    BootWith(o);
    Seconds(1.5f);
    AnswerConsent(true);
  }
  void TapObject(plat::GameObject* o) {
    ASSERT_TRUE(testsupport::QueueTapOn(game->engine(), o)) << o->name();
    Seconds(2 * Game::kHeadlessStep);
  }
  // Only what the player can see can be tapped.
  void Tap(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    RunningGameTest::Tap(path);
  }
  void Send(const std::string& type) { Frame::GameSystem::SendMessage(type); }
  GameState State() { return GameControl::Instance()->State(); }
  // The quick-time buttons on screen now.
  std::vector<plat::GameObject*> QteButtons() {
    std::vector<plat::GameObject*> out;
    plat::GameObject* parent = Find("GameUI/QTE");
    if (!parent) return out;
    for (int i = 0; i < parent->transform()->childCount(); ++i) {
      plat::GameObject* b = parent->transform()->GetChild(i)->gameObject();
      if (b->activeInHierarchy()) out.push_back(b);
    }
    return out;
  }
  std::vector<Json> Events() {
    std::vector<Json> out;
    std::ifstream in((dataDir.empty() ? dir.path() : dataDir) / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      Json j = Json::parse(line, nullptr, false);
      if (!j.is_discarded()) out.push_back(j);
    }
    return out;
  }

  // Level 1 (palette, bottle, cap and spray) from the main screen to the end screen, the
  // palette's and the pour's completion reported as their tools would report them.
  void PlayLevelOneToTheEndScreen(bool tapQuickTime,
                                  const std::function<void()>& whileDosing = nullptr) {
    Tap("MainUI/Bottom/StartBtn");
    ASSERT_TRUE(Until([&] { return TopScreen() == "GameUI" && Shown("GameUI/Choices"); }, 2));
    ASSERT_EQ(State(), GameState::Talk);
    Seconds(1.0f);  // the level screen has entered
    Tap("GameUI/Choices/Choice0");
    ASSERT_TRUE(Until([&] { return Shown("GameUI/NextBtn"); }, 1));
    Tap("GameUI/NextBtn");
    ASSERT_EQ(State(), GameState::Palette);
    Seconds(1.0f);
    if (whileDosing) whileDosing();
    Send("PaletteNext");
    ASSERT_TRUE(Until([&] { return Shown("GameUI/NextBtn"); }, 1));
    Tap("GameUI/NextBtn");
    ASSERT_EQ(State(), GameState::Bottle1);
    ASSERT_TRUE(Until([&] { return Shown("GameUI/Bottles/Btn0"); }, 2));
    Seconds(0.5f);
    Tap("GameUI/Bottles/Btn0");
    ASSERT_TRUE(Until([&] { return Shown("GameUI/NextBtn"); }, 1));
    Tap("GameUI/NextBtn");
    ASSERT_EQ(State(), GameState::Canning);
    // The bottle fills and the mortar settles back on its own.
    ASSERT_TRUE(Until([&] { return State() == GameState::Bottle2; }, 12));
    ASSERT_TRUE(Until([&] { return Shown("GameUI/Bottles/Btn0"); }, 2));
    Seconds(0.5f);
    Tap("GameUI/Bottles/Btn0");
    ASSERT_TRUE(Until([&] { return Shown("GameUI/NextBtn"); }, 1));
    Tap("GameUI/NextBtn");
    ASSERT_TRUE(Until([&] { return State() == GameState::QTE; }, 3));
    if (tapQuickTime) {
      for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(Until([&] { return !QteButtons().empty(); }, 5)) << "button " << n + 1;
        TapObject(QteButtons().front());
        Seconds(0.6f);
      }
    }
    // Left alone, both buttons run out and the sequence still ends.
    ASSERT_TRUE(Until([&] { return State() == GameState::Score; }, tapQuickTime ? 4 : 12));
    ASSERT_TRUE(Until([&] { return TopScreen() == "EndUI"; }, 20));
    ASSERT_EQ(State(), GameState::End);
  }
  // Takes the level reward and goes through whatever unlock panels follow, back to the main
  // screen.
  void TakeRewardAndLeave(const std::string& rewardButton) {
    ASSERT_TRUE(Until([&] { return Shown("EndUI/LevelPanel/Board/GetBtn"); }, 2));
    Seconds(0.5f);
    Tap(rewardButton);
    const char* nexts[] = {"EndUI/UnlockMatPanel/Board/NextBtn", "EndUI/UnlockStepPanel/Board/OpenBtn",
                           "EndUI/UnlockStepPanel/Board/NextBtn",
                           "EndUI/UnlockPerfumePanel/Board/OkBtn"};
    for (float t = 0.0f; t < 25.0f && TopScreen() != "MainUI"; t += 0.25f) {
      for (const char* path : nexts) {
        if (Shown(path)) {
          TapObject(Find(path));
          break;
        }
      }
      Seconds(0.25f);
    }
    ASSERT_EQ(TopScreen(), "MainUI");
  }

  std::filesystem::path dataDir;  // the data folder when not dir itself
};

TEST_F(LevelFlowTest, OneLevelFromTheOrderToTheRewardAndBackToTheMainScreen) {
  Boot();
  const int gold = player().gold;
  ASSERT_NO_FATAL_FAILURE(PlayLevelOneToTheEndScreen(/*tapQuickTime=*/true));
  EXPECT_EQ(Score::GetScore(ScoreType::QTE, -1), 100);
  const int stars = Score::starNum();
  const int reward = static_cast<int>(EndUI::ScoreToFactor(stars) *
                                      static_cast<float>(GameData::Instance().levels.array[0].Reward));
  // The level is counted as soon as the end screen opens.
  EXPECT_EQ(Saved().level, 2);
  ASSERT_NO_FATAL_FAILURE(TakeRewardAndLeave("EndUI/LevelPanel/Board/GetBtn"));
  EXPECT_EQ(player().gold, gold + reward);
  EXPECT_EQ(Saved().gold, gold + reward);
  EXPECT_EQ(State(), GameState::Enter);
  EXPECT_EQ(Saved().dayProcess, std::vector<int>{stars});
}

TEST_F(LevelFlowTest, StarsAndFacesFollowTheStepScores) {
  struct Case {
    const char* name;
    bool tapQuickTime;
    int palette, bottle;  // as the liquid and the tray would have scored them
    int stars;
    std::array<int, 3> rates;
  };
  const Case cases[] = {
      {"all well", true, 100, 100, 3, {3, 3, 3}},
      // 200 of 300 points still clears 0.6 of the total.
      {"quick-time missed", false, 100, 100, 3, {3, 3, 1}},
      {"wrong fragrances, quick-time missed", false, 0, 100, 2, {1, 3, 1}},
      {"wrong fragrances and bottle, quick-time missed", false, 0, 60, 1, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.reset();
    dataDir = dir.path() / std::to_string(&c - cases);
    Boot();
    const int gold = player().gold;
    ASSERT_NO_FATAL_FAILURE(PlayLevelOneToTheEndScreen(c.tapQuickTime, [&] {
      Score::SetScore(ScoreType::Palette, c.palette);
      Score::SetScore(ScoreType::Bottle, c.bottle);
    }));
    EXPECT_EQ(Score::GetScore(ScoreType::QTE, -1), c.tapQuickTime ? 100 : 0);
    EXPECT_EQ(Score::starNum(), c.stars);
    EXPECT_EQ(Score::GetStagesRate(), c.rates);
    ASSERT_NO_FATAL_FAILURE(TakeRewardAndLeave("EndUI/LevelPanel/Board/GetBtn"));
    const float factor = c.stars == 1 ? 0.5f : c.stars == 2 ? 0.8f : 1.0f;
    EXPECT_EQ(player().gold - gold,
              static_cast<int>(factor * static_cast<float>(GameData::Instance().levels.array[0].Reward)));
  }
}

TEST_F(LevelFlowTest, AWatchedVideoDoublesTheLevelReward) {
  Boot();
  const int gold = player().gold;
  ASSERT_NO_FATAL_FAILURE(PlayLevelOneToTheEndScreen(/*tapQuickTime=*/true));
  const int reward = static_cast<int>(EndUI::ScoreToFactor(Score::starNum()) *
                                      static_cast<float>(GameData::Instance().levels.array[0].Reward));
  Tap("EndUI/LevelPanel/Board/VideoBtn");
  // The house ad plays to its end; its close button then hands out the reward.
  ASSERT_TRUE(Until([&] { return player().gold > gold; }, 40));
  EXPECT_EQ(player().gold, gold + 2 * reward);
  EXPECT_EQ(Saved().gold, gold + 2 * reward);
}

TEST_F(LevelFlowTest, TheAnalyticsOfOneLevelComeInTheOrderOfItsSteps) {
  Boot();
  ASSERT_NO_FATAL_FAILURE(PlayLevelOneToTheEndScreen(/*tapQuickTime=*/true));
  ASSERT_NO_FATAL_FAILURE(TakeRewardAndLeave("EndUI/LevelPanel/Board/GetBtn"));
  std::vector<std::string> seen;
  for (const Json& e : Events()) {
    const std::string type = e.value("type", "");
    if (type == "progression") {
      seen.push_back("progression " + e["status"].get<std::string>() + " " +
                     e["progression01"].get<std::string>() + " " +
                     e["progression02"].get<std::string>());
    } else if (type == "design") {
      seen.push_back("design " + e["eventId"].get<std::string>());
    } else if (type == "resource") {
      seen.push_back("resource " + e["itemType"].get<std::string>() + " " +
                     e["itemId"].get<std::string>());
    }
  }
  const std::vector<std::string> expected = {
      "progression Start 1 1",
      "design DevEvent:ChestSystem:Keys_show",
      "progression Complete 1 1",
      "progression Start 1 Palette",
      "progression Complete 1 Palette",
      "progression Start 1 Bottle1",
      "progression Complete 1 Bottle1",
      "progression Start 1 Canning",
      "progression Complete 1 Canning",
      "progression Start 1 Bottle2",
      "progression Complete 1 Bottle2",
      "progression Start 1 Score",
      "progression Complete 1 Score",
      "design ProgressEvent:complete:1",
      "design AdEvents:rewarded_video:show:6",
      "resource normal_reward level_complete",
  };
  EXPECT_EQ(seen, expected);
}

}  // namespace
