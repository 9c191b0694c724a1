// The main screen and the level controller of the real game, booted headless and tapped
// through the pointer input.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/running_game.h"
#include "ui/main_ui.h"
#include "ui/ui_manager.h"

namespace {

using Json = nlohmann::json;

class MainFlowTest : public testsupport::RunningGameTest {
 protected:
  MainFlowTest() : RunningGameTest("") {}

  // Boots the game with the save already at this level and day.
  void Boot(int level = 1, int day = 1, bool guideShop = true) {
    BootWith(GameOptions{});
    Player& p = player();
    if (p.level != level || p.day != day || p.guideShop != guideShop) {
      // Boot shows level 1 of a fresh save; move the save and show the main screen again.
      p.level = level;
      p.day = day;
      p.guideShop = guideShop;
      GameData::Instance().SaveJson();
      UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::MainUI); });
    }
    Seconds(1.5f);
    AnswerConsent(true);
  }
  GameControl* control() { return GameControl::Instance(); }
};

TEST_F(MainFlowTest, StartSendsOneStartEventAndOpensTheLevelScreenInTalk) {
  Boot();
  ASSERT_EQ(control()->State(), GameState::Enter);
  Tap("Canvas/UIPanel/MainUI/Bottom/StartBtn");
  EXPECT_TRUE(control()->StartTiming);
  Seconds(1.0f);
  EXPECT_EQ(TopScreen(), "GameUI");
  EXPECT_EQ(control()->State(), GameState::Talk);
  int starts = 0;
  for (const Json& e : Events("progression")) {
    // All three fields are compared because other steps send Start events too; the count then
    // catches a missing event as well as a doubled one.
    if (e["status"] == "Start" && e["progression01"] == "1" && e["progression02"] == "1") ++starts;
  }
  EXPECT_EQ(starts, 1);
}

TEST_F(MainFlowTest, EveryVisitOfTheMainScreenResetsTheLevelToEnter) {
  Boot();
  // Each piece of level state is moved off its resting value first, otherwise the checks after the
  // visit would pass without any reset.
  control()->SetState(GameState::Broken);
  control()->materialInfo.emplace_back();
  control()->MaterialIds = {3, 4};
  control()->StartTiming = true;
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::MainUI); });
  Seconds(1.0f);
  EXPECT_EQ(TopScreen(), "MainUI");
  EXPECT_EQ(control()->State(), GameState::Enter);
  EXPECT_TRUE(control()->materialInfo.empty());
  EXPECT_TRUE(control()->MaterialIds.empty());
  EXPECT_FALSE(control()->StartTiming);
}

TEST_F(MainFlowTest, SendingTheVipAwaySkipsTheLevelOnceAndSaves) {
  // Level 4's customer is the VIP of the tables.
  Boot(4, 2);
  ASSERT_TRUE(Shown("Canvas/UIPanel/MainUI/Bottom/VipPanel"));
  EXPECT_FALSE(Shown("Canvas/UIPanel/MainUI/Bottom/StartBtn"));
  Tap("Canvas/UIPanel/MainUI/Bottom/VipPanel/NoThanksBtn");
  Tap("Canvas/UIPanel/MainUI/Bottom/VipPanel/NoThanksBtn");
  EXPECT_EQ(player().level, 5);
  EXPECT_EQ(player().day, 2);
  EXPECT_EQ(Saved().level, 5);
  Seconds(1.5f);
  // The refreshed screen shows the next, ordinary customer, and the VIP's marker says that
  // they left unserved.
  EXPECT_FALSE(Shown("Canvas/UIPanel/MainUI/Bottom/VipPanel"));
  EXPECT_TRUE(Shown("Canvas/UIPanel/MainUI/Bottom/StartBtn"));
  EXPECT_EQ(player().level, 5);
  EXPECT_EQ(player().dayProcess, std::vector<int>{0});
  EXPECT_EQ(Saved().dayProcess, std::vector<int>{0}) << "a restart still knows they left";
  auto* ui = Find("Canvas/UIPanel/MainUI")->GetComponent<MainUI>();
  EXPECT_EQ(ui->clients[0]->sprite(), ui->sentAway);
  EXPECT_EQ(ui->clients[1]->sprite(), ui->serving);
}

TEST_F(MainFlowTest, SkippingTheLastLevelOfTheTablesWrapsToTheFirstDay) {
  Boot(4, 2);
  // As if the VIP were the last customer of the last day.
  GameData& data = GameData::Instance();
  // With four levels left, level 4 is the last one. Index 1 of the days is day 2, whose only
  // customer is now that level, so skipping it runs past both tables and has to land on level 1 of
  // day 1.
  data.levels.array.resize(4);
  data.days.array[1].Level = {4};
  // Starts with one entry so that the emptied list checked below is a real change.
  data.jsonData.PlayerData.dayProcess = {3};
  Tap("Canvas/UIPanel/MainUI/Bottom/VipPanel/NoThanksBtn");
  EXPECT_EQ(player().level, 1);
  EXPECT_EQ(player().day, 1);
  EXPECT_TRUE(player().dayProcess.empty());
  EXPECT_EQ(Saved().level, 1);
}

TEST_F(MainFlowTest, StoreGuideAppearsAfterTheEntryAndGoesWithTheStoreButton) {
  Boot(3, 1, /*guideShop=*/false);
  EXPECT_TRUE(Shown("Canvas/Tutorial"));
  // The lit copy lies over the store button (pulsing a little about its middle), and a tap
  // on its middle is a tap on the button.
  auto box = [&](const std::string& path) {
    plat::Vec3 c[4];
    dynamic_cast<plat::RectTransform*>(Find(path)->transform())->GetWorldCorners(c);
    return std::make_pair((c[0] + c[2]) * 0.5f, c[2] - c[0]);
  };
  const auto [litMiddle, litSize] = box("Canvas/Tutorial/ClickButton");
  const auto [storeMiddle, storeSize] = box("Canvas/UIPanel/MainUI/Bottom/ShopBtn");
  EXPECT_LT(glm::distance(litMiddle, storeMiddle), 0.5f);
  EXPECT_GE(litSize.x, storeSize.x - 0.5f);
  EXPECT_LE(litSize.x, storeSize.x * 1.1f);
  Tap("Canvas/Tutorial/ClickButton");
  EXPECT_FALSE(Shown("Canvas/Tutorial"));
  Seconds(1.0f);
  EXPECT_EQ(TopScreen(), "ShopUI");
}

TEST_F(MainFlowTest, TheStoreGuideDoesNotFollowThePlayerIntoTheLevel) {
  Boot(3, 1, /*guideShop=*/false);
  ASSERT_TRUE(Shown("Canvas/Tutorial"));
  Tap("Canvas/UIPanel/MainUI/Bottom/StartBtn");
  Seconds(1.0f);
  EXPECT_EQ(TopScreen(), "GameUI");
  EXPECT_FALSE(Shown("Canvas/Tutorial"));
}

TEST_F(MainFlowTest, CustomerMarkersShowServedServingAndWaiting) {
  Boot(5, 2);
  auto* ui = Find("Canvas/UIPanel/MainUI")->GetComponent<MainUI>();
  ASSERT_GE(ui->clients.size(), 3u);
  // On day 2 the first marker belongs to level 4. With the player at level 5, index 0 is therefore
  // behind, index 1 is current and index 2 is still to come.
  EXPECT_EQ(ui->clients[0]->sprite(), ui->served);
  EXPECT_EQ(ui->clients[1]->sprite(), ui->serving);
  EXPECT_EQ(ui->clients[2]->sprite(), ui->waiting);
  // The VIP of level 4 wears its badge on the first marker.
  EXPECT_TRUE(ui->clients[0]->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(ui->clients[1]->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(ui->clients[3]->gameObject()->activeSelf());
}

TEST_F(MainFlowTest, FadeRunsItsActionAtTheClampedFractionOnlyOnce) {
  Boot();
  const float length = Frame::GameSystem::GetAnimatorLength(control()->fade.Get(), "Fade");
  ASSERT_GT(length, 0.5f);
  int runs = 0;
  control()->PlayFade(1.5f, [&runs] { ++runs; });
  Seconds(length - 0.1f);
  EXPECT_EQ(runs, 0);
  Seconds(0.2f);
  EXPECT_EQ(runs, 1);
  // A new fade drops the pending action of the one before.
  control()->PlayFade(0.5f, [&runs] { runs += 10; });
  control()->PlayFade(0.5f, nullptr);
  Seconds(length);
  EXPECT_EQ(runs, 1);
}

TEST_F(MainFlowTest, PullingPiecesDownSkipsPiecesWithoutABody) {
  Boot();
  plat::Scene& scene = game->engine().scene();
  plat::GameObject* loose = scene.CreateObject("Loose", nullptr);
  plat::GameObject* held = scene.CreateObject("Held", nullptr);
  auto* body = held->AddComponent<plat::Rigidbody>();
  // Kinematic and without gravity, the body would hang still by itself, so a later fall can only
  // come from the DropDown handling.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  // The piece without a body stands first in the list, so the body behind it is reached only if
  // the loop carries on past it.
  GameManager::Instance()->AllFragemts = {loose->transform(), held->transform()};
  control()->DropDown = true;
  Seconds(0.5f);
  EXPECT_FALSE(body->isKinematic());
  // The margin only asks for a clear fall within half a second and does not depend on the exact
  // gravity or step size.
  EXPECT_LT(held->transform()->position().y, -0.05f);
  EXPECT_FLOAT_EQ(loose->transform()->position().y, 0.0f);
}

}  // namespace
