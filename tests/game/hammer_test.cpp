#include "tools/hammer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/object_pool.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "tests/support/game_scene.h"
#include "tools/mark_material.h"

namespace {

const plat::Vec2 kFinger(200.0f, 400.0f);
const std::string kRoseEffect = "Prefabs/Fx/PetalBurst";

class HammerTest : public ToolTest {
 protected:
  HammerTest() { Floor(0.0f); }

  // A hammer without clips whose head (a trigger at its root) skims the floor's pieces.
  Hammer* BareHammer(const plat::Vec3& at) {
    plat::GameObject* o = engine().scene().CreateObject("Hammer");
    o->transform()->SetPosition(at);
    plat::GameObject* head = engine().scene().CreateObject("Head", o->transform());
    auto* trigger = head->AddComponent<plat::SphereCollider>();
    trigger->SetRadius(0.04f);
    trigger->SetIsTrigger(true);
    auto* hammer = o->AddComponent<Hammer>();
    Frames(1);
    control->SetState(GameState::Broken);
    Frames(1);
    hammer->CanKnock();  // what the end of the entrance clip does
    return hammer;
  }

  // The head's trigger meets the piece, as the physics reports it.
  void Strike(Hammer* hammer, plat::Fracture* piece) {
    hammer->OnHeadEnter(piece->gameObject()->GetComponent<plat::Collider>());
  }

  int Effects(const std::string& path) {
    int n = 0;
    for (plat::GameObject* root : engine().scene().roots()) {
      auto* tag = root->GetComponent<Frame::PoolTag>();
      n += tag && tag->path == path && root->activeSelf();
    }
    return n;
  }
};

TEST_F(HammerTest, TheHeadSplitsWhatItTouchesOnlyWhileTheFingerIsDown) {
  plat::Fracture* rose = Piece("Rose", plat::Vec3(0.0f, 0.05f, 0.0f));
  plat::Ref<plat::GameObject> roseObject = rose->gameObject();
  Hammer* hammer = BareHammer(plat::Vec3(-0.3f, 0.11f, 0.0f));

  // A finger that is not down moves nothing.
  Move(kFinger + plat::Vec2(150.0f, 0.0f));
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(hammer->transform()->position().x, -0.3f);

  Move(kFinger);
  Frames(1);
  Press(kFinger);
  Frames(2);
  Move(kFinger + plat::Vec2(150.0f, 0.0f));  // 150 px right is 0.3 to the right
  Seconds(0.3f);
  EXPECT_NEAR(hammer->transform()->position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(hammer->transform()->position().y, 0.11f, 1e-4f) << "the height is kept";
  EXPECT_FALSE(roseObject) << "the rose was split";
  EXPECT_EQ(FragmentCount(), 4);
  EXPECT_EQ(Effects(kRoseEffect), 1);

  // Its fragments are in reach, but the cool-down of the split has passed them by.
  Seconds(1.0f);
  EXPECT_EQ(FragmentCount(), 4);

  // The head's trigger is off once the finger is lifted: a new piece under it stays whole.
  Release();
  Seconds(0.2f);
  plat::Ref<plat::GameObject> second = Piece("Rose", plat::Vec3(0.0f, 0.05f, 0.0f))->gameObject();
  Seconds(0.5f);
  EXPECT_TRUE(second);
  // The strike's effect goes back to the pool after 3 s.
  Seconds(2.0f);
  EXPECT_EQ(Effects(kRoseEffect), 0);
  EXPECT_EQ(Frame::ObjectPool::Instance()->IdleCount(kRoseEffect), 1u);
}

TEST_F(HammerTest, ASplitStartsACoolDownOfHalfThenATenthOfASecond) {
  Hammer* hammer = BareHammer(plat::Vec3(5.0f, 1.0f, 0.0f));
  std::vector<plat::Ref<plat::Fracture>> pieces;
  for (int i = 0; i < 6; ++i)
    pieces.emplace_back(Piece("Quartz", plat::Vec3(-1.5f + 0.5f * i, 0.05f, 1.0f)));
  Press(kFinger);
  Frames(1);
  struct Step {
    float wait;
    int piece;
    bool splits;
  };
  const Step steps[] = {
      {0.0f, 0, true},    // contact 1: 0.5 s to wait
      {0.3f, 1, false},   // inside it
      {0.25f, 1, true},   // contact 2 after 0.55 s: 0.1 s to wait
      {0.05f, 2, false},  // inside it
      {0.07f, 2, true},   // contact 3: 0.5 s again
      {0.2f, 3, false},  {0.35f, 3, true},
  };
  for (const Step& s : steps) {
    Seconds(s.wait);
    ASSERT_TRUE(pieces[s.piece]) << "piece " << s.piece << " was split too early";
    Strike(hammer, pieces[s.piece].Get());
    Frames(1);
    EXPECT_EQ(!pieces[s.piece], s.splits) << "piece " << s.piece << " after " << s.wait << " s";
  }
}

TEST_F(HammerTest, ThePieceSizeAndTheMaterialDepthDecideWhatIsSplit) {
  Hammer* hammer = BareHammer(plat::Vec3(5.0f, 1.0f, 0.0f));
  Press(kFinger);
  Frames(1);
  // Fragments as deep as their material goes: a rose split twice, a coffee bean once.
  auto fragmentAt = [&](const char* name, float x, int depth) {
    plat::Fracture* f = Piece(name, plat::Vec3(x, 0.2f, 1.0f), 0.2f);
    for (int d = 0; d < depth; ++d) f = f->Demolish().front()->GetComponent<plat::Fracture>();
    return f;
  };
  plat::Fracture* deepRose = fragmentAt("Rose", 0.0f, 2);
  plat::Fracture* deepBean = fragmentAt("Coffee", 1.0f, 1);
  plat::GameObject* plain = engine().scene().CreateObject("Rose");
  plain->AddComponent<plat::BoxCollider>();
  Frames(1);
  struct Case {
    const char* what;
    plat::Collider* contact;
    bool splits;
    const char* effect;  // none: the contact is ignored altogether
  };
  auto colliderOf = [](plat::Fracture* f) {
    return f->gameObject()->GetComponent<plat::Collider>();
  };
  const Case cases[] = {
      {"a whole rose", colliderOf(Piece("Rose", plat::Vec3(2.0f, 0.05f, 1.0f))), true,
       "PetalBurst"},
      {"a rose as deep as roses go", colliderOf(deepRose), false, "PetalBurst"},
      {"a coffee bean as deep as beans go", colliderOf(deepBean), false, "BeanDust"},
      {"a crumb", colliderOf(Piece("Rose", plat::Vec3(3.0f, 0.05f, 1.0f), 0.01f)), false, nullptr},
      {"something not breakable", plain->GetComponent<plat::Collider>(), false, nullptr},
  };
  for (const Case& c : cases) {
    const int roses = Effects(kRoseEffect), beans = Effects("Prefabs/Fx/BeanDust");
    plat::Ref<plat::GameObject> piece = c.contact->gameObject();
    hammer->OnHeadEnter(c.contact);
    Frames(1);
    EXPECT_EQ(!piece, c.splits) << c.what;
    const bool bean = c.effect && std::string(c.effect) == "BeanDust";
    const bool rose = c.effect && !bean;
    EXPECT_EQ(Effects(kRoseEffect) - roses, rose ? 1 : 0) << c.what;
    EXPECT_EQ(Effects("Prefabs/Fx/BeanDust") - beans, bean ? 1 : 0) << c.what;
    Seconds(0.6f);
  }
}

TEST_F(HammerTest, APieceTheHammerHasSplitIsNeverStruckAgainButItsFragmentsAre) {
  Hammer* hammer = BareHammer(plat::Vec3(5.0f, 1.0f, 0.0f));
  Press(kFinger);
  Frames(1);
  // A piece without a mesh: its demolition yields nothing, so it stays after its split.
  plat::GameObject* stubborn = engine().scene().CreateObject("Rose");
  stubborn->SetLayer(plat::NameToLayer("Broken"));
  stubborn->AddComponent<plat::SphereCollider>()->SetRadius(0.05f);
  stubborn->AddComponent<plat::Fracture>();
  plat::Fracture* rose = Piece("Rose", plat::Vec3(1.0f, 0.05f, 1.0f), 0.1f);
  Strike(hammer, rose);
  Frames(1);
  ASSERT_EQ(FragmentCount(), 4);
  Seconds(0.6f);

  std::vector<plat::Fracture*> fragments;
  for (plat::GameObject* o : plat::FractureManager::Find(engine())->gameObject()->children()) {
    fragments.push_back(o->GetComponent<plat::Fracture>());
  }
  plat::Ref<plat::GameObject> fragment = fragments.front()->gameObject();
  Strike(hammer, fragments.front());
  Frames(1);
  EXPECT_FALSE(fragment) << "a fragment is a new piece";
  Seconds(0.6f);

  auto strikeStubborn = [&] {
    const int effects = Effects(kRoseEffect);
    hammer->OnHeadEnter(stubborn->GetComponent<plat::Collider>());
    Frames(1);
    return Effects(kRoseEffect) - effects;
  };
  EXPECT_EQ(strikeStubborn(), 1);
  ASSERT_TRUE(plat::Ref<plat::GameObject>(stubborn));
  Seconds(0.6f);
  EXPECT_EQ(strikeStubborn(), 0) << "a piece the hammer split is not even struck again";
}

TEST_F(HammerTest, TheFirstContactWithAnUncutMaterialOnlyReleasesItsPieces) {
  Hammer* hammer = BareHammer(plat::Vec3(5.0f, 1.0f, 0.0f));
  plat::GameObject* lemon = engine().scene().CreateObject("Lemon");
  lemon->transform()->SetPosition(plat::Vec3(0.0f, 0.06f, 1.0f));
  auto* material = lemon->AddComponent<MarkMaterial>();
  material->materialType = MaterialType::NoWhole;
  auto* body = lemon->AddComponent<plat::Rigidbody>();
  std::vector<plat::Fracture*> halves;
  for (int i = 0; i < 2; ++i) {
    plat::GameObject* half = engine().scene().CreateObject("Lemon_half", lemon->transform());
    half->SetLayer(plat::NameToLayer("Broken"));
    half->transform()->SetLocalPosition(plat::Vec3(i == 0 ? -0.03f : 0.03f, 0.0f, 0.0f));
    plat::MeshShape box;
    box.size = plat::Vec3(0.06f, 0.1f, 0.1f);
    half->AddComponent<plat::MeshRenderer>()->SetShape(box);
    half->AddComponent<plat::BoxCollider>()->SetSize(box.size);
    halves.push_back(half->AddComponent<plat::Fracture>());
  }
  Frames(2);
  Press(kFinger);
  Frames(1);

  plat::Ref<plat::GameObject> first = halves[0]->gameObject();
  Strike(hammer, halves[0]);
  Frames(1);
  EXPECT_TRUE(first) << "nothing is split on the first contact";
  EXPECT_EQ(FragmentCount(), 0);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(material->materialType, MaterialType::Whole);
  EXPECT_TRUE(halves[0]->initialized() && halves[1]->initialized());
  EXPECT_EQ(Effects("Prefabs/Fx/JuiceSplash"), 1) << "the strike still shows";

  // Releasing is not a split: no cool-down holds back the next contact.
  Strike(hammer, halves[0]);
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(FragmentCount(), 4);
}

TEST_F(HammerTest, TenSecondsOfStrikingOverSeveralPressesCompleteTheStepOnce) {
  Hammer* hammer = BareHammer(plat::Vec3(5.0f, 1.0f, 0.0f));
  auto hold = [&](float seconds) {
    Press(kFinger);
    Seconds(seconds);
    Release();
    Seconds(0.5f);  // time without a finger does not count
  };
  hold(4.0f);
  hold(4.0f);
  hold(1.8f);
  EXPECT_EQ(bus.Count(Constant::Message_OneBroken), 0);
  hold(0.3f);
  ASSERT_EQ(bus.Count(Constant::Message_OneBroken), 1);
  EXPECT_FLOAT_EQ(bus.Values(Constant::Message_OneBroken).front(), 1.0f);

  // Each entrance of the hammer starts the count afresh.
  hold(5.0f);
  control->SetState(GameState::Grind);
  Frames(2);
  control->SetState(GameState::Broken);
  Frames(2);
  hammer->CanKnock();
  hold(9.0f);
  EXPECT_EQ(bus.Count(Constant::Message_OneBroken), 1);
}

TEST_F(HammerTest, TheSceneHammerEntersFollowsTheFingerOnlyOnceReadyAndGoesBackToRest) {
  plat::GameObject* rig = engine().resources().Instantiate("Prefabs/Tools/Hammer", nullptr);
  ASSERT_NE(rig, nullptr);
  const plat::Vec3 strikeSpot(-0.5f, 1.16f, 0.58f);
  rig->transform()->SetPosition(strikeSpot);
  auto* hammer = rig->GetComponentInChildren<Hammer>();
  plat::Transform* t = hammer->transform();
  Frames(1);
  const plat::Vec3 rest = t->position();
  EXPECT_GT(glm::length(rest - strikeSpot), 0.2f) << "it rests beside the plate";
  control->SetState(GameState::Broken);
  Frames(2);
  EXPECT_EQ(hammer->animator->GetCurrentAnimatorStateInfo().name, "MoveIn");

  // While it comes in, a drag moves it nowhere: it arrives over the plate's centre.
  Press(kFinger);
  Frames(2);
  Move(kFinger + plat::Vec2(100.0f, 50.0f));
  Seconds(0.3f);
  EXPECT_FALSE(hammer->canKnock);
  Release();
  Seconds(0.5f);
  EXPECT_TRUE(hammer->canKnock);
  EXPECT_EQ(bus.Count(Constant::Message_HammerOver), 1);
  EXPECT_NEAR(glm::length(t->position() - strikeSpot), 0.0f, 1e-4f);

  // Ready: it swings and follows, right with the finger and away from the viewer with it.
  Move(kFinger);
  Frames(1);
  Press(kFinger);
  Frames(2);
  EXPECT_EQ(hammer->animator->GetCurrentAnimatorStateInfo().name, "Knock");
  Move(kFinger + plat::Vec2(100.0f, 50.0f));
  Seconds(0.3f);
  const plat::Vec3 moved = t->position() - strikeSpot;
  // It trails the finger by a short tween restarted every frame.
  EXPECT_NEAR(moved.x, 100.0f * hammer->hammerHorSpeed, 1e-3f);
  EXPECT_NEAR(moved.z, 50.0f * hammer->hammerVerSpeed, 1e-3f);
  EXPECT_LT(moved.z, 0.0f) << "an upward drag moves it away from the camera";
  EXPECT_FLOAT_EQ(moved.y, 0.0f);

  // Leaving the step: back to rest.
  control->SetState(GameState::Grind);
  Seconds(1.0f);
  EXPECT_EQ(hammer->animator->GetCurrentAnimatorStateInfo().name, "Empty");
  EXPECT_NEAR(glm::length(t->position() - rest), 0.0f, 1e-4f);
  EXPECT_FALSE(hammer->collider->enabled());
}

}  // namespace
