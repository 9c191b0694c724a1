#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/constant.h"
#include "frame/game_system.h"
#include "frame/object_pool.h"
#include "frame/sound_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/game_scene.h"
#include "tools/collider_hit.h"
#include "tools/liquid_control.h"

namespace {

// The screen point the tests press on: nothing of the stage is there.
const plat::Vec2 kFinger(270.0f, 200.0f);
constexpr float kReady = 0.6f + 0.5f;  // the entry clip, then half a second

class StrawTest : public PaletteTest {
 protected:
  StrawTest() {
    straw = control->Straw->GetComponent<StrawControl>();
    drops = straw->WarterParents.Get();
  }
  ~StrawTest() override { engine_.reset(); }  // the clips outlive every audio source

  // A sound manager over the silent backend that knows the drip.
  void ListenForDrips() {
    engine().AddSystem(std::make_shared<plat::AudioSystem>(std::make_unique<plat::NullAudio>()));
    speaker = engine().scene().CreateObject("SoundManager");
    for (int i = 0; i < 3; ++i) speaker->AddComponent<plat::AudioSource>()->playOnAwake = false;
    speaker->AddComponent<Frame::SoundManager>()->audioClips = {drip.get()};
  }
  int DripsPlaying() const {
    int n = 0;
    for (auto* s : speaker->GetComponents<plat::AudioSource>()) {
      n += s->clip() == drip.get() && s->isPlaying();
    }
    return n;
  }
  // The dilution step shows the straw; it is ready once its entry is over.
  void ShowStraw() {
    control->Straw->SetActive(true);
    Frames(1);
  }
  void ShowReadyStraw() {
    ShowStraw();
    Seconds(kReady + 0.1f);
    ASSERT_TRUE(straw->CanDrop);
  }
  int ActiveDrops() const {
    int n = 0;
    for (int i = 0; i < drops->childCount(); ++i)
      n += drops->GetChild(i)->gameObject()->activeSelf();
    return n;
  }
  std::string Playing() const { return straw->animator->GetCurrentAnimatorStateInfo().name; }

  std::unique_ptr<plat::AudioClip> drip =
      testsupport::SilentClip(Constant::sound.DrippingLiquid, 0.3);
  plat::GameObject* speaker = nullptr;
  StrawControl* straw = nullptr;
  plat::Transform* drops = nullptr;
};

TEST_F(StrawTest, EntersFirstAndDropsOnlyOnceReady) {
  ShowStraw();
  EXPECT_EQ(Playing(), "Straw");
  EXPECT_FALSE(straw->CanDrop);
  Press(kFinger);  // held from before the straw is ready
  Seconds(kReady - 0.2f);
  EXPECT_EQ(ActiveDrops(), 0);
  EXPECT_EQ(bus.Count(Constant::Message_StrawOver), 0);

  Seconds(0.3f);
  EXPECT_TRUE(straw->CanDrop);
  EXPECT_EQ(bus.Count(Constant::Message_StrawOver), 1);
  EXPECT_EQ(ActiveDrops(), 1) << "the finger already down gets its drop as soon as it may";
}

TEST_F(StrawTest, OneDropOnThePressThenOnePerInterval) {
  ListenForDrips();
  ShowReadyStraw();
  const float interval = manager->config.DroptimeInterval;
  Press(kFinger);
  EXPECT_EQ(ActiveDrops(), 1);
  EXPECT_EQ(DripsPlaying(), 1);
  EXPECT_EQ(bus.Count(Constant::Message_HideSpinAnim), 1);
  Seconds(interval - 0.15f);
  EXPECT_EQ(ActiveDrops(), 1);
  Seconds(0.3f);
  EXPECT_EQ(ActiveDrops(), 2);
  Seconds(interval);
  EXPECT_EQ(ActiveDrops(), 3);

  // Lifting the finger resets the timer, so every quick tap drops at once.
  for (int tap = 0; tap < 3; ++tap) {
    Release();
    Press(kFinger);
  }
  Release();
  EXPECT_EQ(ActiveDrops(), 6);

  // Each drop is a pooled water drop whose particles fall from the straw's tip.
  plat::GameObject* drop = drops->GetChild(drops->childCount() - 1)->gameObject();
  EXPECT_NE(drop->GetComponent<Frame::PoolTag>(), nullptr);
  plat::Transform* particles = drop->transform()->Find(StrawControl::kDropParticles);
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->gameObject()->GetComponent<plat::ParticleSystem>()->particleCount(), 1);
}

TEST_F(StrawTest, PressOnAScreenButtonReleasesNothing) {
  plat::RectTransform* canvas = plat::CreateUiObject(engine().scene(), "Screen", nullptr);
  canvas->gameObject()->AddComponent<plat::Canvas>();
  plat::RectTransform* button = plat::CreateUiObject(engine().scene(), "Next", canvas);
  button->SetAnchors({0, 0}, {1, 1});
  button->SetSizeDelta({0, 0});
  button->gameObject()->AddComponent<plat::Image>();
  button->gameObject()->AddComponent<plat::Button>();
  ShowReadyStraw();

  Press(kFinger);
  Seconds(1.0f);
  EXPECT_EQ(ActiveDrops(), 0);
  EXPECT_FALSE(straw->isDown);
  EXPECT_EQ(bus.Count(Constant::Message_HideSpinAnim), 1);
}

TEST_F(StrawTest, GoingBackReturnsTheDropsThenHidesTheStraw) {
  ShowReadyStraw();
  Press(kFinger);
  Seconds(1.0f);
  Release();
  ASSERT_EQ(ActiveDrops(), 2);

  Frame::GameSystem::SendMessage(Constant::Message_DiluentStawBack);
  Frames(2);
  EXPECT_EQ(Playing(), "StawBack");
  EXPECT_EQ(ActiveDrops(), 0);
  EXPECT_EQ(Frame::ObjectPool::Instance()->IdleCount(StrawControl::kDropPath), 2u);
  EXPECT_TRUE(control->Straw->activeSelf());
  Seconds(0.5f);
  EXPECT_FALSE(control->Straw->activeSelf());

  // Shown again for the next level, it enters afresh and reuses the pooled drops.
  ShowReadyStraw();
  Press(kFinger);
  EXPECT_EQ(ActiveDrops(), 1);
  EXPECT_EQ(Frame::ObjectPool::Instance()->IdleCount(StrawControl::kDropPath), 1u);
}

// The mortar's drop target sits on the layer "Water" inside the mortar's own triggers; a drop
// falls through those and lands on the target, which takes it back two seconds later.
TEST_F(StrawTest, DropsLandOnTheWaterTargetBelowTheTip) {
  ShowReadyStraw();
  plat::Scene& scene = engine().scene();
  const plat::Vec3 tip = drops->position();
  plat::GameObject* cover = scene.CreateObject("YMCover");
  cover->transform()->SetPosition(tip - plat::Vec3(0.0f, 0.23f, 0.0f));
  auto* box = cover->AddComponent<plat::BoxCollider>();
  box->SetSize(plat::Vec3(0.47f, 0.2f, 0.47f));
  box->SetIsTrigger(true);
  cover->AddComponent<ColliderHit>()->type = ColliderType::YMCover;
  plat::GameObject* target = scene.CreateObject("WterDropCollider");
  target->SetLayer(plat::NameToLayer("Water"));
  target->transform()->SetPosition(tip - plat::Vec3(0.0f, 0.26f, 0.0f));
  auto* sphere = target->AddComponent<plat::SphereCollider>();
  sphere->SetRadius(0.1f);
  sphere->SetIsTrigger(true);
  target->AddComponent<ColliderHit>()->type = ColliderType::ShuiDi;

  Press(kFinger);
  Release();
  Seconds(1.0f);
  EXPECT_EQ(bus.Count(Constant::Message_DiluentWater), 1);
  EXPECT_EQ(ActiveDrops(), 1);
  Seconds(2.0f);
  EXPECT_EQ(ActiveDrops(), 0);
}

// The shop's own mortar under the shop's own straw: held down, the drops fall into its drop
// target and the liquid rises until the step may end.
TEST_F(StrawTest, HeldOverTheShopsMortarTheDropsRaiseItsLiquid) {
  plat::GameObject* grind = engine().resources().Instantiate("Prefabs/Tools/GrindStage", nullptr);
  grind->transform()->SetPosition(plat::Vec3(-1.2f, 1.08f, 0.4f));
  plat::Transform* mortar = grind->transform()->Find("Mortar");
  mortar->Find("WterDropCollider")->gameObject()->SetActive(true);
  auto* liquid = mortar->Find("Liquid")->gameObject()->GetComponent<LiquidControl>();
  ASSERT_NE(liquid, nullptr);
  const float before = liquid->value;
  ShowReadyStraw();

  Press(kFinger);
  Seconds(4.0f * manager->config.DroptimeInterval + 0.4f);
  Release();
  Seconds(1.5f);
  EXPECT_EQ(bus.Count(Constant::Message_DiluentWater), 5)
      << "one drop on the press, then one each interval";
  EXPECT_NEAR(liquid->value, before + 5 * manager->config.LiquidHIncrease, 1e-4f);
  EXPECT_EQ(bus.Count(Constant::Message_DiluentNext), 1);
}

}  // namespace
