/*
 * Tests how a grinding rod driven by finger drags breaks pieces in a mortar and raises the liquid
 * there. The fixture builds the grinding stage on a counter, and each test then shows the rod,
 * presses, moves the finger frame by frame and reads the outcome from the messages recorded in
 * bus, the manager's lists and the rod's own fields. Contacts come either from real physics or
 * from a hand-posted hit message, which makes cool-downs testable to within a few frames. Order
 * matters throughout: the rod is shown before the press, and frames must run before a message or a
 * push takes effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/capsule_collider.h"
#include "tests/support/game_scene.h"
#include "tools/collider_hit.h"
#include "tools/grinding_rod_control.h"
#include "tools/liquid_control.h"
#include "tools/liquid_volume.h"
#include "tools/mark_material.h"
#include "tools/plate.h"

namespace {

// The mortar stands on the counter top here, as in the shop.
const plat::Vec3 kMortar(-1.2f, 1.08f, 0.4f);
// Resting point of the finger in screen pixels; circles and jumps are measured from it.
const plat::Vec2 kFinger(270.0f, 400.0f);

class GrindTest : public ToolTest {
 protected:
  // The counter is 0.2 thick and centred 0.1 below the mortar's origin, so its top lies exactly at
  // 1.08, where the mortar stands. The control's references are filled in before the switch to
  // Grind.
  GrindTest() {
    plat::GameObject* counter = Floor(kMortar.y, plat::Vec3(4.0f, 0.2f, 2.0f));
    counter->transform()->SetPosition(plat::Vec3(0.0f, kMortar.y - 0.1f, 0.4f));
    stage = engine().resources().Instantiate("Prefabs/Tools/GrindStage", nullptr);
    stage->transform()->SetPosition(kMortar);
    control->yanmobo = stage->transform()->Find("Mortar");
    control->GrindingRod = stage->transform()->Find("GrindingRod")->gameObject();
    rod = control->GrindingRod->GetComponent<GrindingRodControl>();
    liquid = stage->transform()->Find("Mortar/Liquid")->gameObject()->GetComponent<LiquidControl>();
    Plate::WatchBreaking(engine());  // the shop's plate lists every fragment of the level
    Frames(1);
    control->SetState(GameState::Grind);
  }

  // A piece of the level (the plate lists every one) dropped into the bowl.
  plat::Fracture* PieceInBowl(const std::string& name, float dx, float dz, float radius = 0.03f) {
    // Starts 0.12 above the mortar's origin, so callers let about a second pass for it to fall and
    // settle before they count it.
    plat::Fracture* f = Piece(name, kMortar + plat::Vec3(dx, 0.12f, dz), radius);
    manager->AllFragemts.emplace_back(f->transform());
    return f;
  }
  void ShowRod() {
    control->GrindingRod->SetActive(true);
    Frames(1);
  }
  // The finger goes round in circles of r pixels for the given seconds.
  void Circle(float seconds, float r = 60.0f) {
    // Adding 0.5 rounds to the nearest frame: 6.8 s must give 408 frames even if the float product
    // lands just below that.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      // A step of 0.35 rad moves the finger about 21 pixels per frame at radius 60 and about 31 at
      // radius 90; a full turn takes about 18 frames. The angle restarts at 0 on each call.
      const float a = 0.35f * static_cast<float>(i);
      Move(kFinger + r * plat::Vec2(std::cos(a), std::sin(a)));
      Frames(1);
    }
  }
  // Skips entries whose object is gone and those already marked for destruction, which can still
  // be reachable through their reference.
  int Live(const std::vector<plat::Ref<plat::Transform>>& list) {
    int n = 0;
    for (const auto& r : list) n += r && !r->gameObject()->destroyPending();
    return n;
  }
  // Posts the contact as a message instead of staging a collision, so a piece far from the rod can
  // be hit at a chosen moment. A null piece is sent as an empty reference.
  void Hit(plat::Transform* piece) {
    auto msg = std::make_shared<Frame::s_message>();
    msg->m_type = Constant::Message_YanMoHitObj;
    msg->m_object.emplace_back(plat::Ref<plat::Transform>(piece));
    Frame::MessageCenter::Instance()->add_message(msg);
    Frames(2);  // delivered, and whatever it sends delivered too
  }

  plat::GameObject* stage = nullptr;
  GrindingRodControl* rod = nullptr;
  LiquidControl* liquid = nullptr;
};

// Four roses, one reason each: only the first is in the manager's list, on its breakable layer and
// inside the bowl. The others each miss exactly one of these conditions.
TEST_F(GrindTest, PiecesInTheBowlAreCountedAndLeaveTheCountWhenTheyLeaveIt) {
  plat::Fracture* listed = PieceInBowl("Rose", 0.0f, 0.0f);
  plat::Fracture* unlisted = Piece("Rose", kMortar + plat::Vec3(0.1f, 0.12f, 0.0f), 0.03f);
  plat::Fracture* plain = PieceInBowl("Rose", -0.1f, 0.0f);
  plain->gameObject()->SetLayer(0);
  plat::Fracture* outside = PieceInBowl("Rose", 0.8f, 0.0f);
  Seconds(1.0f);
  ASSERT_EQ(manager->Fragments.size(), 1u);
  EXPECT_EQ(manager->Fragments.front().Get(), listed->transform());
  (void)unlisted;
  (void)outside;

  // Knocked out over the rim, it no longer counts.
  listed->gameObject()->GetComponent<plat::Rigidbody>()->SetVelocity(plat::Vec3(1.5f, 2.0f, 0.0f));
  Seconds(1.0f);
  // Makes sure the throw really carried the piece away, so that the empty list below is not
  // checked against a piece still in the bowl.
  ASSERT_GT(glm::length(listed->transform()->position() - kMortar), 0.35f) << "it left the bowl";
  EXPECT_TRUE(manager->Fragments.empty());
}

// Pressing alone must leave the grinding time at zero, the grinding collider inactive and the
// pieces whole.
TEST_F(GrindTest, AFingerHeldStillGrindsNothing) {
  PieceInBowl("Rose", 0.05f, 0.0f);
  PieceInBowl("Rose", -0.05f, 0.03f);
  Seconds(1.0f);
  ShowRod();
  const size_t inside = manager->Fragments.size();
  ASSERT_EQ(inside, 2u);
  Press(kFinger);
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(rod->GrindingRodTime, 0.0f);
  EXPECT_FALSE(rod->YanmoCollider->gameObject()->activeSelf());
  EXPECT_EQ(bus.Count(Constant::Message_LiquidWave), 0);
  EXPECT_EQ(bus.Count(Constant::Message_HideSpinAnim), 1);
  EXPECT_EQ(FragmentCount(), 0);
  EXPECT_EQ(static_cast<size_t>(Live(manager->Fragments)), inside);
  Release();
  Frames(2);
  // The whole recorded list is compared: the release sends a single wave of -1, and nothing was
  // sent before it.
  EXPECT_EQ(bus.Values(Constant::Message_LiquidWave), std::vector<float>{-1.0f});
}

// Each axis is clamped on its own, so the direction can change: a jump of (-5, 300) becomes (-5,
// 20), not a shortened vector along the same line.
TEST_F(GrindTest, APointerJumpPushesNoHarderThanTwentyPixelsOnEachAxis) {
  ShowRod();
  plat::Rigidbody* body = rod->rigidbody.Get();
  struct Case {
    plat::Vec2 jump;
    plat::Vec2 push;  // the clamped pixels
  };
  const Case cases[] = {
      {{20.0f, 0.0f}, {20.0f, 0.0f}},
      {{200.0f, 0.0f}, {20.0f, 0.0f}},
      {{-5.0f, 300.0f}, {-5.0f, 20.0f}},
      {{-90.0f, -45.0f}, {-20.0f, -20.0f}},
  };
  for (const Case& c : cases) {
    // Speed left from the previous case would add to this push and turn the measured direction.
    body->SetVelocity(plat::Vec3(0.0f));
    Move(kFinger);
    Frames(1);
    Press(kFinger);
    Frames(1);
    // Drops the messages of the press, so the first wave read below belongs to the jump.
    bus.seen.clear();
    Move(kFinger + c.jump);
    Frames(1);
    Frames(1, 0.02f);  // the push acts over the next physics step
    const plat::Vec3 v = body->velocity();
    // An upward drag pushes away from the viewer, who looks along -z.
    const plat::Vec3 expected(c.push.x, 0.0f, -c.push.y);
    // Compares direction only, through the cosine of the angle; the vertical part of the velocity
    // is left out.
    EXPECT_NEAR(glm::dot(glm::normalize(plat::Vec3(v.x, 0.0f, v.z)), glm::normalize(expected)),
                1.0f, 1e-3f)
        << c.jump.x << "," << c.jump.y;
    const std::vector<float> wave = bus.Values(Constant::Message_LiquidWave);
    ASSERT_FALSE(wave.empty());
    // The wave strength is the clamped length over 30: a 200 pixel jump gives 20 / 30, about
    // 0.667, and (-5, 20) gives about 0.687.
    EXPECT_NEAR(wave.front(), glm::length(c.push) / 30.0f, 1e-5f);
    Release();
    Frames(2);
  }
  // The same clamped push, whatever the jump: the same speed.
  auto speedAfter = [&](plat::Vec2 jump) {
    body->SetVelocity(plat::Vec3(0.0f));
    Move(kFinger);
    Frames(1);
    Press(kFinger);
    Frames(1);
    Move(kFinger + jump);
    Frames(1);
    Frames(1, 0.02f);
    const float speed = glm::length(body->velocity());
    Release();
    Frames(2);
    return speed;
  };
  // The cases above check direction alone; this compares magnitude, with 20 and 400 pixels both
  // clamped to 20.
  EXPECT_NEAR(speedAfter({20.0f, 0.0f}), speedAfter({400.0f, 0.0f}), 1e-4f);
}

TEST_F(GrindTest, FromSevenSecondsOfGrindingEveryPressedFrameAddsLiquid) {
  ShowRod();
  Press(kFinger);
  Frames(1);
  Circle(6.8f);
  EXPECT_EQ(bus.Count(Constant::Message_AddLiquid), 0);
  // Brings the total to 7.3 s, so the 7 s threshold is crossed partway through this half second.
  Circle(0.5f);
  const std::vector<float> times = bus.Values(Constant::Message_AddLiquid);
  ASSERT_FALSE(times.empty());
  EXPECT_GE(times.front(), 7.0f);
  // Still finger, still pressed: every frame goes on adding.
  const int before = bus.Count(Constant::Message_AddLiquid);
  Frames(10);
  // Exactly one message per frame. Past the threshold the press is enough, although a still finger
  // adds no grinding time before it.
  EXPECT_EQ(bus.Count(Constant::Message_AddLiquid) - before, 10);
  // Nothing left in the bowl: the liquid goes straight to its full height.
  const std::vector<float> levels = bus.Values(Constant::Message_LiquidProcess);
  ASSERT_FALSE(levels.empty());
  EXPECT_FLOAT_EQ(levels.front(), manager->config.LiquidH);
}

TEST_F(GrindTest, GrindingThePiecesRaisesTheLiquidUntilItReachesItsHeight) {
  for (int i = 0; i < 4; ++i) {
    // Steps of 1.6 rad spread the four pieces almost evenly round the bowl. Neighbouring centres
    // are at least 0.08 apart, more than two radii of 0.035, so they do not start inside each
    // other.
    PieceInBowl(i % 2 ? "Rose" : "Mint", 0.06f * std::cos(1.6f * i), 0.06f * std::sin(1.6f * i),
                0.035f);
  }
  Seconds(1.0f);
  ASSERT_EQ(manager->Fragments.size(), 4u);
  ShowRod();
  Press(kFinger);
  Frames(1);
  float reached = 0.0f;
  // Stops as soon as the liquid is full; the 20 s cap makes a liquid that never rises fail instead
  // of looping forever.
  for (int second = 0; second < 20 && reached < manager->config.LiquidH; ++second) {
    Circle(1.0f, 90.0f);
    const std::vector<float> levels = bus.Values(Constant::Message_LiquidProcess);
    if (!levels.empty()) reached = levels.back();
  }
  EXPECT_GT(rod->Number, 0.0f) << "the rod split pieces";
  EXPECT_FLOAT_EQ(reached, manager->config.LiquidH);
  const std::vector<float> levels = bus.Values(Constant::Message_LiquidProcess);
  EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end())) << "the liquid only rises";
  // With pieces in the bowl the first level must be partial, unlike the empty bowl, where the
  // first level is already the full height.
  EXPECT_LT(levels.front(), manager->config.LiquidH) << "ground pieces raise it step by step";
}

TEST_F(GrindTest, AHitSplitsAPieceAfterTheCoolDownsAndGrindsItAwayOnceSmallEnough) {
  ShowRod();
  Press(kFinger);
  Frames(1);
  // Roses are ground from one split on; each split waits its cool-down.
  std::vector<plat::Ref<plat::Fracture>> roses;
  // These stand 0.9 to 1.5 to the side of the mortar, away from the rod, so the posted messages
  // decide when they are hit.
  for (int i = 0; i < 4; ++i) roses.emplace_back(PieceInBowl("Rose", 0.9f + 0.2f * i, 0.0f));
  struct Step {
    float wait;
    int rose;
    bool splits;
  };
  // The waits add up across rows. After split 2, 0.07 s plus the two frames of a hit is about 0.10
  // s, short of 0.12, so rose 2 survives; another 0.07 s passes the limit and it splits.
  const Step steps[] = {
      {0.0f, 0, false},                     // the first split waits 1.2 s from the start
      {1.25f, 0, true},                     // split 1: 0.06 s to wait
      {0.0f, 1, false},  {0.07f, 1, true},  // split 2: 0.12 s to wait
      {0.07f, 2, false}, {0.07f, 2, true},
  };
  for (const Step& s : steps) {
    Seconds(s.wait);
    ASSERT_TRUE(roses[s.rose]) << "rose " << s.rose << " was split too early";
    Hit(roses[s.rose]->transform());
    // A split destroys the original piece, so its reference turning null is the sign of a split.
    EXPECT_EQ(!roses[s.rose], s.splits) << "rose " << s.rose << " after " << s.wait << " s";
  }
  EXPECT_EQ(bus.Count(Constant::Message_AddLiquid), 0);

  // A fragment one split deep is small enough: it is ground away into the liquid.
  plat::Transform* fragment = nullptr;
  for (const auto& r : manager->AllFragemts) {
    if (r && r->gameObject()->GetComponent<plat::Fracture>()->currentDepth() == 1)
      fragment = r.Get();
  }
  ASSERT_NE(fragment, nullptr) << "the plate lists the fragments";
  // The fragment lies outside the bowl, so it is entered by hand to check that grinding it away
  // also clears it from this list.
  manager->Fragments.emplace_back(fragment);
  plat::Ref<plat::Transform> ground = fragment;
  Hit(fragment);
  EXPECT_FALSE(ground);
  EXPECT_EQ(bus.Count(Constant::Message_AddLiquid), 1);
  for (const auto& r : manager->AllFragemts) EXPECT_NE(r, ground);
  for (const auto& r : manager->Fragments) EXPECT_NE(r, ground);

  // A message about a piece already gone does nothing.
  const float splits = rod->Number;
  // Longer than both cool-downs timed above, so that a wait is not what makes the next hits do
  // nothing.
  Seconds(0.2f);
  Hit(ground.Get());
  ASSERT_TRUE(roses[3]);
  // Second form of a missing piece: the reference was valid once and its object is destroyed
  // before the message is posted, whereas the hit above carries an empty reference.
  plat::Ref<plat::Transform> gone = roses[3]->transform();
  engine().scene().Destroy(roses[3]->gameObject());
  Frames(1);
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = Constant::Message_YanMoHitObj;
  msg->m_object.emplace_back(gone);
  Frame::MessageCenter::Instance()->add_message(msg);
  Frames(2);
  EXPECT_EQ(rod->Number, splits);
  EXPECT_EQ(bus.Count(Constant::Message_AddLiquid), 1);
}

// The hit comes within a few frames of showing the rod, well inside the 1.2 s wait before a first
// split, so releasing the pieces is not held back by that cool-down.
TEST_F(GrindTest, AnUncutMaterialHitByTheRodOnlyReleasesItsPieces) {
  ShowRod();
  Press(kFinger);
  Frames(1);
  plat::GameObject* lemon = engine().scene().CreateObject("Lemon");
  lemon->transform()->SetPosition(kMortar + plat::Vec3(1.0f, 0.1f, 0.0f));
  auto* material = lemon->AddComponent<MarkMaterial>();
  material->materialType = MaterialType::NoWhole;
  auto* body = lemon->AddComponent<plat::Rigidbody>();
  plat::GameObject* half = engine().scene().CreateObject("Lemon_1", lemon->transform());
  plat::MeshShape box;
  box.size = plat::Vec3(0.05f);
  half->AddComponent<plat::MeshRenderer>()->SetShape(box);
  half->AddComponent<plat::BoxCollider>()->SetSize(box.size);
  auto* piece = half->AddComponent<plat::Fracture>();
  Frames(1);
  Hit(lemon->transform());
  EXPECT_TRUE(body->isKinematic());
  // The child piece becomes ready to break, yet no fragment exists: breaking it takes a further
  // hit.
  EXPECT_TRUE(piece->initialized());
  EXPECT_EQ(material->materialType, MaterialType::Whole);
  EXPECT_EQ(FragmentCount(), 0);
}

TEST_F(GrindTest, ShowingTheRodResetsItsGrindingAndHidingItStopsItsPulses) {
  ShowRod();
  Press(kFinger);
  Frames(1);
  Circle(1.0f);
  EXPECT_GT(rod->GrindingRodTime, 0.9f);
  auto* body = rod->capsuleCollider.Get();
  EXPECT_GT(body->radius(), GrindingRodControl::kBodyRadius) << "the body swells while pressed";
  control->GrindingRod->SetActive(false);
  // Checked before another frame runs, so hiding must reset both radii at once; the five frames
  // after it show that no pulse left running swells the body again.
  EXPECT_FLOAT_EQ(body->radius(), GrindingRodControl::kBodyRadius);
  EXPECT_FLOAT_EQ(rod->YanmoCollider->radius(), 0.0f);
  Frames(5);
  EXPECT_FLOAT_EQ(body->radius(), GrindingRodControl::kBodyRadius);
  Release();
  Frames(1);
  ShowRod();
  EXPECT_FLOAT_EQ(rod->GrindingRodTime, 0.0f);
  EXPECT_FALSE(rod->isStarted);
  // A few frames let the radius grow from zero; it must stay within the grinding radius.
  Frames(4);
  EXPECT_GT(rod->YanmoCollider->radius(), 0.0f) << "the grinding collider breathes";
  EXPECT_LE(rod->YanmoCollider->radius(), GrindingRodControl::kGrindRadius);
}

}  // namespace
