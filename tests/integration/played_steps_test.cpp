// The real game, booted headless and walked to its hands-on steps, each earlier step finished
// as its tool would report it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/view/camera.h"
#include "tests/support/running_game.h"
#include "tools/camera_control.h"
#include "tools/fragrance_control.h"
#include "tools/grinding_rod_control.h"
#include "tools/hammer.h"
#include "tools/straw_control.h"
#include "ui/ui_manager.h"

namespace {

using S = GameState;

class PlayedStepsTest : public testsupport::RunningGameTest {
 protected:
  PlayedStepsTest() : RunningGameTest("") {}

  void Boot(int level, int day) {
    BootWith(GameOptions{});
    player().level = level;
    player().day = day;
    GameData::Instance().SaveJson();
    UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::MainUI); });
    Seconds(1.5f);
  }
  GameControl* control() { return GameControl::Instance(); }
  GameState State() { return control()->State(); }
  void Post(const std::string& type, float value) {
    auto msg = std::make_shared<Frame::s_message>();
    msg->m_type = type;
    msg->m_float = value;
    Frame::MessageCenter::Instance()->add_message(msg);
    Seconds(0.1f);
  }
  void TapNextWhenShown() {
    ASSERT_TRUE(Until([&] { return Shown("Canvas/UIPanel/GameUI/NextBtn"); }, 3));
    Seconds(0.5f);
    Tap("Canvas/UIPanel/GameUI/NextBtn");
  }
  // Where the main camera sees the middle of a scene object's collider, in screen pixels.
  plat::Vec2 ScreenOf(const std::string& path) {
    plat::GameObject* o = Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    plat::Vec3 at = o->transform()->position();
    if (auto* c = o->GetComponentInChildren<plat::Collider>()) at = c->bounds().center;
    return plat::Vec2(plat::Camera::main()->WorldToScreenPoint(at));
  }
  void TapScene(const std::string& path) {
    const plat::Vec2 p = ScreenOf(path);
    game->engine().input().QueuePress(p);
    game->engine().input().QueueRelease(p);
    Seconds(0.1f);
  }

  // From the main screen to `target`, each step finished as its tool would report it.
  void WalkTo(GameState target) {
    const std::string start = "Canvas/UIPanel/MainUI/Bottom/StartBtn";
    Tap(Shown(start) ? start : "Canvas/UIPanel/MainUI/Bottom/VipPanel/VideoBtn");
    ASSERT_TRUE(Until([&] { return TopScreen() == "GameUI"; }, 10));
    Seconds(1.0f);
    const Level& level = *GameData::Instance().CurrentLevel();
    const std::string drawer = "MaterialStage/DrawerHolder/" + level.Counter;
    for (int guard = 0; State() != target && guard < 12; ++guard) {
      switch (State()) {
        case S::Talk:
          Tap("Canvas/UIPanel/GameUI/Choices/Choice0");
          TapNextWhenShown();
          break;
        case S::Palette:
          Post("PaletteNext", 0.0f);
          TapNextWhenShown();
          break;
        case S::Choose:
          Post("MaxMaterial", 0.0f);
          break;
        case S::Broken:
          Post("OneBroken", 1.0f);
          ASSERT_TRUE(Until([&] { return State() != S::Broken; }, 2));
          break;
        case S::Grind:
          Post("LiquidProcess", 0.6f);
          TapNextWhenShown();
          break;
        case S::Liquid:
          Post("DiluentNext", 0.0f);
          TapNextWhenShown();
          break;
        default:
          FAIL() << "no way on from " << ToString(State());
      }
    }
    ASSERT_EQ(State(), target);
    if (target == S::Grind) {
      ASSERT_TRUE(Until([&] { return Shown("GrindStage/GrindingRod"); }, 8)) << "the pour";
    }
    Seconds(3.0f);  // the camera, the drawer, the hammer, the rod, the straw or the tray arrive
  }

  // Moves a shown UI object so that its middle lies on the screen point.
  void Centre(plat::GameObject* o, plat::Vec2 screen) {
    auto* rect = dynamic_cast<plat::RectTransform*>(o->transform());
    ASSERT_NE(rect, nullptr);
    auto* canvas = Find("Canvas")->GetComponent<plat::Canvas>();
    plat::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const plat::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
    rect->SetPosition(rect->position() + canvas->ScreenToWorld(screen) - middle);
  }
  // Lays a panel over the screen point: the level screen's own panel at that path, or a new
  // "card" or "button" on top of the level screen.
  plat::GameObject* CoverWith(const std::string& cover, plat::Vec2 screen) {
    plat::GameObject* panel = Find(cover);
    if (!panel) {
      plat::RectTransform* made = plat::CreateUiObject(game->engine().scene(), "Cover",
                                                       Find("Canvas/UIPanel/GameUI")->transform());
      made->SetSizeDelta({240.0f, 240.0f});
      made->gameObject()->AddComponent<plat::Image>();
      if (cover == "button") made->gameObject()->AddComponent<plat::Button>();
      panel = made->gameObject();
    }
    EXPECT_TRUE(panel->activeInHierarchy()) << cover;
    Centre(panel, screen);
    return panel;
  }
};

TEST_F(PlayedStepsTest, ATouchOnAPanelNeverReachesTheObjectBehindIt) {
  struct Case {
    const char* name;
    int level, day;
    GameState step;
    std::string target;  // the scene object under the panel
    std::string cover;   // a panel of the level screen, or a new "card" or "button"
    std::function<void(plat::Vec2)> gesture;
    std::function<bool()> acted;
  };
  auto tap = [this](plat::Vec2 p) {
    game->engine().input().QueuePress(p);
    game->engine().input().QueueRelease(p);
    Seconds(0.5f);
  };
  auto hold = [this](plat::Vec2 p) {
    game->engine().input().QueuePress(p);
    Seconds(0.5f);
  };
  auto holdAndDrag = [this](plat::Vec2 p) {
    game->engine().input().QueuePress(p);
    for (int i = 0; i < 10; ++i) {
      game->engine().input().QueueMove(p + plat::Vec2(6.0f * static_cast<float>(i), 0.0f));
      Seconds(0.05f);
    }
  };
  auto findComponent = [this](const std::string& path, auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    plat::GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  };
  const Case cases[] = {
      {"a fragrance bottle under the recipe card", 3, 1, S::Palette,
       "PaletteStage/FragranceBottles/Pos_0", "Canvas/UIPanel/GameUI/Preview", hold,
       [this] { return control()->fragranceControl.Get() != nullptr; }},
      {"an ingredient under a bottle button", 3, 1, S::Choose,
       "MaterialStage/DrawerHolder/Drawer_03/1/Lavender", "button", tap,
       [this] { return !control()->materialInfo.empty(); }},
      {"the plate under a card", 3, 1, S::Broken, "MaterialStage/Plate", "card", hold,
       [] { return Hammer::Instance() && Hammer::Instance()->knock; }},
      {"the rod under a card", 3, 1, S::Grind, "GrindStage/GrindingRod", "card", holdAndDrag,
       [this, findComponent] {
         auto* rod =
             findComponent("GrindStage/GrindingRod", static_cast<GrindingRodControl*>(nullptr));
         return rod && rod->isStarted;
       }},
      {"the mortar under the dropper's card", 4, 2, S::Liquid, "GrindStage/Mortar", "card", hold,
       [this, findComponent] {
         auto* straw = findComponent("PaletteStage/Straw", static_cast<StrawControl*>(nullptr));
         return straw && straw->isDown;
       }},
      {"a tray bottle under a button", 4, 2, S::Bottle1, "BottleStage/Tray/Pos0/0", "button", tap,
       [this] { return control()->Bottole.Get() != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.level, c.day);
    WalkTo(c.step);
    if (HasFatalFailure()) return;
    const plat::Vec2 at = ScreenOf(c.target);
    plat::GameObject* cover = CoverWith(c.cover, at);
    Seconds(0.1f);
    c.gesture(at);
    EXPECT_FALSE(c.acted()) << "the touch went through the panel";
    game->engine().input().QueueRelease(at);
    Seconds(0.5f);

    // The same touch with the panel gone does reach the object.
    cover->SetActive(false);
    Seconds(0.1f);
    c.gesture(at);
    EXPECT_TRUE(c.acted()) << "the gesture does nothing even without the panel";
    game->engine().input().QueueRelease(at);
    Seconds(0.5f);
  }
}

// When the plate tips the broken pieces into the mortar the view goes with them, so the
// player never looks at an emptied plate while the rod is on its way.
TEST_F(PlayedStepsTest, TheViewFollowsThePiecesIntoTheMortar) {
  Boot(3, 1);
  WalkTo(S::Broken);
  if (HasFatalFailure()) return;
  Post("OneBroken", 1.0f);
  ASSERT_TRUE(Until([&] { return control()->DropDown; }, 6)) << "the pieces are let go";
  auto* rig = plat::Camera::main()->gameObject()->GetComponent<CameraControl>();
  ASSERT_NE(rig, nullptr);
  const CameraInfo& mortar = rig->infoes[GrindingRodControl::kMortarPose];
  Seconds(mortar.time + 0.1f);
  EXPECT_FALSE(Shown("GrindStage/GrindingRod")) << "the rod is still to come";
  EXPECT_LT(glm::distance(rig->transform()->position(), mortar.pos), 0.01f)
      << "the view stayed on the plate";
}

}  // namespace
