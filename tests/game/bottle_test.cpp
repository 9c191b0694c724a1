// The working bottle, the bottle tray and the candidate bottles, on the shipped bottle stage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "core/score.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/anim/anim_components.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/view/camera.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/test_support.h"
#include "tools/bottle_control.h"
#include "tools/liquid_volume.h"
#include "tools/mark_material.h"
#include "tools/tray.h"

namespace {

// Yaw folded into [0, 360), with a whole turn reading as 0.
float Yaw(const plat::Transform* t) {
  // Adding a turn before the remainder keeps negative angles in range: -90 becomes 270.
  const float y = std::fmod(t->localEulerAngles().y + 360.0f, 360.0f);
  // An angle just short of a turn comes out slightly negative, 359.8 as -0.2, so it can be
  // compared with 0 within a small tolerance.
  return y > 359.5f ? y - 360.0f : y;
}

class BottleTest : public testsupport::EngineTest {
 protected:
  // The order matters here. Animation systems and component types are registered before the stage
  // prefab is instantiated, and the preferences are opened in memory before the game data is
  // initialised. The tray and turntable are looked up last, as they come with the stage.
  BottleTest() {
    plat::InstallAnimSystems(engine());
    RegisterGameComponents(engine().components());
    engine().Service<plat::PrefsStore>().OpenInMemory();
    GameData::Instance().Init();
    Score::InitScore();
    recorder.Listen();

    plat::Scene& scene = engine().scene();
    // Where the shop's counter holds the stage.
    plat::GameObject* counter = scene.CreateObject("Counter");
    counter->transform()->SetPosition(plat::Vec3(1.3f, 1.08f, 0.4f));
    stage = engine().resources().Instantiate("Prefabs/Tools/BottleStage", counter->transform());
    control = scene.CreateObject("GameControl")->AddComponent<GameControl>();
    control->BottleParents = Find("BottleParents");
    control->BottleEffect =
        Find("BottleParents/BottleEffect")->gameObject()->GetComponent<plat::ParticleSystem>();
    plat::Transform* templates = Find("BottleTemplates");
    // Templates are added in child order, so a bottle's index in the list is its place under
    // BottleTemplates.
    for (int i = 0; i < templates->childCount(); ++i) {
      control->Bottles.emplace_back(templates->GetChild(i));
    }
    tray = Tray::Instance();
    turntable = BottleControl::Instance();
  }
  plat::Transform* Find(const char* path) const { return stage->transform()->Find(path); }
  // Converts to frames at 60 a second, rounded to the nearest: 0.3 s is 18 frames.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
  // Levels count from 1 while the level table counts from 0, so level 2 reads entry 1.
  void SetLevel(int level) { GameData::Instance().jsonData.PlayerData.level = level; }

  // The candidate in tray place i, or none.
  BottleControl* Candidate(int i) const {
    // Exactly one child is required. An empty place gives null, and so does one that holds two
    // bottles, so a refill that left an old bottle behind would show up.
    plat::Transform* slot = tray->poses[i].Get();
    if (!slot || slot->childCount() != 1) return nullptr;
    return slot->GetChild(0)->gameObject()->GetComponent<BottleControl>();
  }

  // The main camera on its pose for the bottle choice.
  void BottleCamera() {
    plat::GameObject* cam = engine().scene().CreateObject("Main Camera");
    cam->transform()->SetPosition(plat::Vec3(1.3f, 1.9f, 1.75f));
    cam->transform()->SetEulerAngles(plat::Vec3(-27.41f, 0.0f, 0.0f));
    cam->AddComponent<plat::Camera>()->fieldOfView = 40.0f;
  }
  // A tap (press, then release a frame later) on the screen point over a world position.
  void Tap(const plat::Vec3& world) {
    // The world point is projected through the main camera, so a test must call BottleCamera
    // before it taps.
    const plat::Vec3 screen = plat::Camera::main()->WorldToScreenPoint(world);
    engine().input().QueuePress(plat::Vec2(screen));
    engine().input().QueueRelease(plat::Vec2(screen));
    Frames(3);
  }
  // Aims slightly above the place, at the bottle standing on it.
  void TapCandidate(int i) { Tap(tray->poses[i]->position() + plat::Vec3(0.0f, 0.04f, 0.0f)); }

  testsupport::BusRecorder recorder;
  plat::GameObject* stage = nullptr;
  GameControl* control = nullptr;
  Tray* tray = nullptr;
  BottleControl* turntable = nullptr;
};

TEST_F(BottleTest, ACapNeedsABodyAndSitsOnItsCapParent) {
  ASSERT_NE(turntable, nullptr);
  ASSERT_NE(turntable->bottleParent.Get(), nullptr) << "the turntable is the working bottle";

  // No body has been loaded yet, so the cap is refused with a log line and the field stays null.
  turntable->LoadCap("Prefabs/Cap/Cap_Dome");
  EXPECT_TRUE(log.Contains("没有先加载瓶身！！！"));
  EXPECT_EQ(turntable->cap.Get(), nullptr);

  turntable->LoadBody("Prefabs/Body/Body_Round");
  plat::GameObject* first = turntable->body.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), turntable->bottleParent->transform());
  EXPECT_EQ(turntable->capParent->name(), "CapParent");
  ASSERT_NE(turntable->liquidRenderer.Get(), nullptr);
  EXPECT_FLOAT_EQ(turntable->liquidRenderer->level, 0.0f) << "a fresh body is empty";

  turntable->LoadCap("Prefabs/Cap/Cap_Gem");
  ASSERT_NE(turntable->cap.Get(), nullptr);
  EXPECT_EQ(turntable->cap->transform()->parent(), turntable->capParent->transform());
  EXPECT_TRUE(turntable->bottleAnim->GetCurrentAnimatorStateInfo().IsName("Enter"));

  // These references let the test ask whether the objects still live after the turntable has let
  // go of them.
  plat::Ref<plat::GameObject> oldBody(first), oldCap(turntable->cap.Get());
  // Loading a body discards the old body together with its cap, so a cap has to be loaded again
  // after each change of body.
  turntable->LoadBody("Prefabs/Body/Body_Tall");
  Frames(1);
  EXPECT_FALSE(oldBody.Alive());
  EXPECT_FALSE(oldCap.Alive());
  EXPECT_EQ(turntable->bottleParent->transform()->childCount(), 1);
  EXPECT_EQ(turntable->cap.Get(), nullptr);
}

TEST_F(BottleTest, StopRotateSettlesForwardToAFullTurn) {
  struct Case {
    float angle;
    float settleSeconds;  // angle / rotateSpeed (360)
  };
  // The first row covers a disc that is already at rest, where no settling turn is needed. The
  // second has half a turn left, which takes 180 / 360 = 0.5 seconds.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{180.0f, 0.5f}}) {
    SCOPED_TRACE(c.angle);
    turntable->StartRotate();
    Frames(2);
    EXPECT_TRUE(turntable->trayAnim->enabled());
    plat::Transform* disc = turntable->trayAnim->transform();
    // The angle is set by hand just before stopping, so the settling turn starts from a known
    // place.
    disc->SetLocalEulerAngles(plat::Vec3(0.0f, c.angle, 0.0f));
    turntable->StopRotate();
    EXPECT_FALSE(turntable->trayAnim->enabled());
    if (c.settleSeconds > 0.0f) {
      Seconds(c.settleSeconds / 2.0f);
      // Half way through, a disc stopped at 180 should read 180 + 90 = 270, whereas turning back
      // would read 90.
      EXPECT_NEAR(Yaw(disc), c.angle + (360.0f - c.angle) / 2.0f, 8.0f) << "turns on, not back";
      EXPECT_TRUE(turntable->settleTween().IsActive());
    }
    // The extra 0.05 seconds, three frames, keep the check clear of the exact moment the turn
    // ends.
    Seconds(c.settleSeconds / 2.0f + 0.05f);
    EXPECT_FALSE(turntable->settleTween().IsActive());
    EXPECT_NEAR(Yaw(disc), 0.0f, 0.01f);
  }
}

TEST_F(BottleTest, RefillingTheTrayReplacesTheCandidates) {
  tray->InitTray();
  std::vector<plat::Ref<plat::GameObject>> first;
  for (int i = 0; i < 3; ++i) {
    BottleControl* bottle = Candidate(i);
    ASSERT_NE(bottle, nullptr) << "place " << i;
    first.emplace_back(bottle->gameObject());
  }
  // One candidate is taken off the tray before the refill. It then sits in the Perfume holder, so
  // InitTray has to clear that as well, which the last check of this test confirms.
  control->SelectBottle(Candidate(1)->transform(), Candidate(1)->id);
  Seconds(0.3f);

  SetLevel(2);
  tray->InitTray();
  Frames(1);
  for (const auto& old : first) EXPECT_FALSE(old.Alive());
  const std::vector<int>& choose = GameData::Instance().levels.array[1].Choose;
  for (int i = 0; i < 3; ++i) {
    BottleControl* bottle = Candidate(i);
    ASSERT_NE(bottle, nullptr) << "place " << i;
    // The places follow the order of the level's Choose list.
    EXPECT_EQ(bottle->id, choose[i]);
    EXPECT_EQ(bottle->name(), std::to_string(i));
    EXPECT_EQ(bottle->transform()->localScale(), plat::Vec3(1.0f));
    EXPECT_FALSE(bottle->m_Tops.front()->activeSelf()) << "candidates stand without tops";
  }
  EXPECT_EQ(Find("BottleParents/Perfume")->childCount(), 0);
}

TEST_F(BottleTest, HiddenTopsColourTheLiquidByColorOrder) {
  // Lemon (ColorOrder 3) is picked before Rose (ColorOrder 1), and twice.
  const auto& materials = GameData::Instance().rawMaterials.array;
  // The pieces are Lemon, Rose, Lemon. The repeated Lemon must not take a second colour slot, and
  // Rose comes first despite being picked later.
  for (int id : {1, 0, 1}) {
    auto* piece = engine().scene().CreateObject("Piece")->AddComponent<MarkMaterial>();
    piece->materialId = id;
    control->materialInfo.emplace_back(piece);
  }
  plat::Transform* copy = control->GetBottles("MorningRose", true);
  ASSERT_NE(copy, nullptr);
  auto* bottle = copy->gameObject()->GetComponent<BottleControl>();
  ASSERT_NE(bottle->liquidRenderer.Get(), nullptr);
  EXPECT_EQ(bottle->liquidRenderer->liquidColor1, materials[0].FoamColor);
  EXPECT_EQ(bottle->liquidRenderer->liquidColor2, materials[1].FoamColor);
  EXPECT_EQ(copy->parent(), control->BottleParents.Get());
  // The copy starts at scale zero under BottleParents, so it is not visible until something scales
  // it up.
  EXPECT_EQ(copy->localScale(), plat::Vec3(0.0f));
  EXPECT_EQ(BottleControl::Instance(), turntable) << "a candidate never replaces the turntable";
  // An unknown perfume name gives null, which callers have to check.
  EXPECT_EQ(control->GetBottles("NoSuchPerfume", true), nullptr);
}

TEST_F(BottleTest, TapsPickTheBottleAndTheLatestTapScores) {
  BottleCamera();
  tray->InitTray();
  // The second candidate is made the ordered bottle, so the first one is a wrong pick.
  control->choosePerId = Candidate(1)->id;

  // The state is not yet Bottle1, so this tap must send no message.
  TapCandidate(0);
  EXPECT_EQ(recorder.Count(Constant::Message_ChooseBottle), 0) << "only the bottle step listens";

  control->SetState(GameState::Bottle1);
  Tap(tray->transform()->position() + plat::Vec3(0.0f, 0.3f, -0.6f));
  EXPECT_EQ(recorder.Count(Constant::Message_ChooseBottle), 0) << "a tap on nothing";

  ASSERT_NE(Candidate(0)->id, control->choosePerId) << "the first candidate is not the order";
  TapCandidate(0);
  // A wrong bottle scores 60. The later right pick reads 100 and not 160, so a new pick replaces
  // the score.
  EXPECT_EQ(Score::GetScore(ScoreType::Bottle, -1), 60);
  EXPECT_EQ(recorder.Count(Constant::Message_ChooseBottle), 1);
  // Gives the first bottle time to arrive before the next tap.
  Seconds(0.3f);

  TapCandidate(1);
  EXPECT_EQ(Score::GetScore(ScoreType::Bottle, -1), 100);
  EXPECT_EQ(recorder.Count(Constant::Message_ChooseBottle), 2);
}

TEST_F(BottleTest, ASecondBottleWaitsForTheFirstToGoBack) {
  tray->InitTray();
  plat::Transform* a = Candidate(0)->transform();
  plat::Transform* b = Candidate(1)->transform();
  plat::Transform* holder = Find("BottleParents/Perfume");
  plat::GameObject* glow = control->BottleEffect->gameObject();
  const auto& perfumes = GameData::Instance().perfumes.array;

  // The first pick finds the holder free, so the bottle moves there straight away and grows to 2.1
  // times its size.
  control->SelectBottle(a, Candidate(0)->id);
  const int idB = b->gameObject()->GetComponent<BottleControl>()->id;
  Seconds(0.3f);
  EXPECT_EQ(a->parent(), holder);
  EXPECT_NEAR(a->localScale().x, 2.1f, 1e-4f);
  EXPECT_TRUE(glow->activeSelf()) << "the glow shows once the bottle has arrived";

  control->SelectBottle(b, idB);
  EXPECT_FALSE(glow->activeSelf());
  // Only the parent changes at once. The bottle still has to travel, and its position and scale
  // are checked after that.
  EXPECT_EQ(a->parent(), tray->poses[0].Get()) << "the first goes home at once";
  // At 0.1 seconds the first bottle is still on its way back, so the second has not left its
  // place.
  Seconds(0.1f);
  EXPECT_EQ(b->parent(), tray->poses[1].Get()) << "the second waits for it";
  EXPECT_FALSE(glow->activeSelf());

  // Now 0.25 seconds have passed since the second pick. The first bottle is exactly home at normal
  // size, and the second has become the working bottle.
  Seconds(0.15f);
  EXPECT_EQ(a->localPosition(), plat::Vec3(0.0f));
  EXPECT_EQ(a->localScale(), plat::Vec3(1.0f));
  EXPECT_EQ(b->parent(), holder);
  EXPECT_EQ(control->Bottole.Get(), b);
  Seconds(0.25f);
  // The resting offset comes from the perfume's own entry, with the bottle's id as the index into
  // the perfume table.
  EXPECT_NEAR(b->localPosition().x, perfumes[idB].LiquidPos, 1e-5f);
  EXPECT_NEAR(b->localScale().x, 2.1f, 1e-4f);
  EXPECT_TRUE(glow->activeSelf());

  control->SelectBottle(b, idB);
  EXPECT_FALSE(glow->activeSelf()) << "picking the working bottle again only hides the glow";
  Seconds(0.3f);
  // The bottle is still in the holder after 0.3 seconds, so picking it again did not send it home.
  EXPECT_EQ(b->parent(), holder);
}

}  // namespace
