/*
 * Steps a physics world frame by frame and compares the motion of bodies with values worked out by
 * hand. The fixture adds the world to the engine and turns frames into fixed steps of 0.02 s, so a
 * count of steps is also a time. Tests change transforms, forces or flags between steps, and the
 * next step has to take them up. The later groups cover bodies that come to rest, what wakes them,
 * layer filters and reading components from templates.
 */
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

namespace {

using namespace plat;

// The world is held here as well as by the engine, so that tests can ask it for its bodies and
// layer rules.
class PhysicsBodyTest : public testsupport::EngineTest {
 protected:
  PhysicsBodyTest() {
    world_ = std::make_shared<PhysicsWorld>(engine());
    engine().AddSystem(world_);
  }
  // Without a Rigidbody the collider is static: it holds others up but does not move.
  GameObject* Box(const char* name, Vec3 pos, Vec3 size, bool body) {
    GameObject* o = engine().scene().CreateObject(name);
    o->transform()->SetPosition(pos);
    o->AddComponent<BoxCollider>()->SetSize(size);
    if (body) o->AddComponent<Rigidbody>();
    return o;
  }
  // One unit thick and centred at -0.5, so its top is at y = 0 and a unit cube on it rests at 0.5.
  GameObject* Floor() { return Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false); }
  // One fixed step per frame.
  void Steps(int n) { Frames(n, 0.02f); }
  PhysicsWorld& world() { return *world_; }

  std::shared_ptr<PhysicsWorld> world_;
};

TEST_F(PhysicsBodyTest, BodyFallsUnderGravityAndRestsOnStaticBox) {
  Floor();
  GameObject* cube = Box("Cube", Vec3(0, 3, 0), Vec3(1), true);
  Steps(1);
  EXPECT_LT(cube->transform()->position().y, 3.0f);
  // After one step the speed is 9.81 x 0.02 = 0.196 downwards.
  EXPECT_NEAR(cube->GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.02f, 1e-3f);
  // Three seconds, enough to fall 2.5 units and settle.
  Steps(150);
  EXPECT_NEAR(cube->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(cube->transform()->position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(cube->GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(PhysicsBodyTest, ChildColliderMovesWithItsParentsBody) {
  Floor();
  GameObject* parent = engine().scene().CreateObject("Parent");
  parent->transform()->SetPosition(Vec3(0, 3, 0));
  parent->AddComponent<Rigidbody>();
  GameObject* foot = engine().scene().CreateObject("Foot", parent->transform());
  foot->transform()->SetLocalPosition(Vec3(0, -1, 0));
  foot->AddComponent<SphereCollider>()->SetRadius(0.25f);
  // The parent stands on a single ball and would tip over if it could turn.
  parent->GetComponent<Rigidbody>()->SetFreezeRotation(true);
  Steps(150);
  // The child ball lands on the floor; the parent hangs one unit above it.
  EXPECT_NEAR(foot->transform()->position().y, 0.25f, 0.03f);
  // 0.25 for the radius plus 1 for the offset between foot and parent.
  EXPECT_NEAR(parent->transform()->position().y, 1.25f, 0.03f);
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Floor();
  GameObject* pusher = Box("Pusher", Vec3(-3, 0.5f, 0), Vec3(1), true);
  auto* prb = pusher->GetComponent<Rigidbody>();
  prb->SetIsKinematic(true);
  GameObject* ball = engine().scene().CreateObject("Ball");
  ball->transform()->SetPosition(Vec3(0, 0.5f, 0));
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Rigidbody>();
  Steps(10);
  EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5f) << "a kinematic body ignores gravity";
  // The box moves 0.05 per step, or 2.5 units a second. Its front face is half a unit ahead of its
  // centre and reaches the ball's edge at x = -0.5 when i = 40, which leaves some twenty steps of
  // pushing.
  for (int i = 0; i < 60; ++i) {
    pusher->transform()->SetPosition(Vec3(-3 + 0.05f * i, 0.5f, 0));
    Steps(1);
    // The collider must be at the new place in the same frame, not one step behind.
    EXPECT_NEAR(pusher->GetComponent<BoxCollider>()->bounds().center.x, -3 + 0.05f * i, 1e-4f);
  }
  EXPECT_GT(ball->transform()->position().x, 0.3f) << "the moving kinematic box shoves the ball";
}

TEST_F(PhysicsBodyTest, KinematicFlagSwitchesAtRunTime) {
  GameObject* cube = Box("Cube", Vec3(0, 5, 0), Vec3(1), true);
  auto* rb = cube->GetComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Steps(20);
  EXPECT_FLOAT_EQ(cube->transform()->position().y, 5.0f);
  rb->SetIsKinematic(false);
  // In 0.4 s a body falls about 0.8, so it must be clearly below 4.5.
  Steps(20);
  const float fallen = cube->transform()->position().y;
  EXPECT_LT(fallen, 4.5f);
  // Turned kinematic in mid-fall, the body stops where it is and its speed is cleared.
  rb->SetIsKinematic(true);
  Steps(20);
  EXPECT_FLOAT_EQ(cube->transform()->position().y, fallen);
  EXPECT_EQ(rb->velocity(), Vec3(0.0f));
}

struct ForceCase {
  ForceMode mode;
  float expectedDeltaV;  // for a push of 1 on a body of mass 2, over one 0.02 s step
};

class ForceModeTest : public PhysicsBodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheExpectedVelocityChange) {
  GameObject* cube = Box("Cube", Vec3(0, 0, 0), Vec3(1), true);
  auto* rb = cube->GetComponent<Rigidbody>();
  rb->SetMass(2.0f);
  rb->SetUseGravity(false);
  // Given once, before the first step. The second step below must add nothing.
  rb->AddForce(Vec3(1, 0, 0), GetParam().mode);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDeltaV, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDeltaV, 1e-4f) << "a force lasts one step";
}

// With a push of 1, mass 2 and a step of 0.02 s: Force gives 1 x 0.02 / 2 = 0.01, Acceleration
// leaves out the mass and gives 0.02, Impulse leaves out the time and gives 0.5, VelocityChange
// leaves out both and gives 1.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.01f},
                                           ForceCase{ForceMode::Acceleration, 0.02f},
                                           ForceCase{ForceMode::Impulse, 0.5f},
                                           ForceCase{ForceMode::VelocityChange, 1.0f}));

TEST_F(PhysicsBodyTest, ForceAtAPointAlsoTurnsTheBody) {
  GameObject* cube = Box("Cube", Vec3(0, 0, 0), Vec3(1), true);
  auto* rb = cube->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // The arm (0, 0.5, 0) crossed with the push (1, 0, 0) gives (0, 0, -0.5), hence the negative
  // turn about z. The speed along x is that of a push through the centre.
  rb->AddForceAtPosition(Vec3(1, 0, 0), Vec3(0, 0.5f, 0), ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
  EXPECT_LT(rb->angularVelocity().z, -0.1f) << "a push above the centre tips it clockwise about z";

  GameObject* locked = Box("Locked", Vec3(5, 0, 0), Vec3(1), true);
  auto* lrb = locked->GetComponent<Rigidbody>();
  lrb->SetUseGravity(false);
  lrb->SetFreezeRotation(true);
  // The point is in world space, so it is moved to x = 5 with the body.
  lrb->AddForceAtPosition(Vec3(1, 0, 0), Vec3(5, 0.5f, 0), ForceMode::Impulse);
  Steps(1);
  EXPECT_EQ(lrb->angularVelocity(), Vec3(0.0f));
  // Compared exactly: a locked body may not drift even by rounding.
  EXPECT_EQ(locked->transform()->rotation(), Quat(1, 0, 0, 0));
}

TEST_F(PhysicsBodyTest, DragSlowsAndSleepStopsABody) {
  GameObject* cube = Box("Cube", Vec3(0, 0, 0), Vec3(1), true);
  auto* rb = cube->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetDrag(1.0f);
  rb->SetVelocity(Vec3(10, 0, 0));
  Steps(50);
  // Each step divides the speed by 1 + drag x 0.02 = 1.02, so after 50 steps 10 has dropped to
  // about 3.7.
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  const Vec3 at = cube->transform()->position();
  Steps(5);
  // Exact equality: a sleeping body is not moved at all, although it still had speed when it was
  // put to sleep.
  EXPECT_EQ(cube->transform()->position(), at);
  // Woken before the push; the two steps after it show that the body moves again.
  rb->WakeUp();
  rb->AddForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
  Steps(2);
  EXPECT_GT(cube->transform()->position().x, at.x);
}

TEST_F(PhysicsBodyTest, MovingADynamicBodysTransformTeleportsIt) {
  GameObject* cube = Box("Cube", Vec3(0, 0, 0), Vec3(1), true);
  auto* rb = cube->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity(Vec3(1, 0, 0));
  Steps(5);
  // Set from outside between steps, which the world must tell from the positions that it writes
  // itself.
  cube->transform()->SetPosition(Vec3(0, 10, 0));
  Steps(1);
  EXPECT_NEAR(cube->transform()->position().y, 10.0f, 1e-4f);
  // One step at speed 1 carries the body 0.02 from the new place; the distance covered before the
  // teleport is gone.
  EXPECT_NEAR(cube->transform()->position().x, 0.02f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f) << "a teleport keeps the velocity";
}

TEST_F(PhysicsBodyTest, DestroyedFloorIsGoneInTheNextStep) {
  GameObject* floor = Floor();
  GameObject* cube = Box("Cube", Vec3(0, 0.5f, 0), Vec3(1), true);
  Steps(50);
  const int before = world().bodyCount();
  ASSERT_NEAR(cube->transform()->position().y, 0.5f, 0.03f);
  engine().scene().Destroy(floor);
  Steps(1);  // the floor is freed only at the end of this frame, but the step already lacks it
  // One step of free fall gives -0.196. A cube still held by the floor would stay near 0.
  EXPECT_LT(cube->GetComponent<Rigidbody>()->velocity().y, -0.1f);
  EXPECT_EQ(world().bodyCount(), before - 1);
  engine().scene().Destroy(cube);
  Steps(1);
  EXPECT_EQ(world().bodyCount(), before - 2);
}

// ---- resting ----

class RestTest : public PhysicsBodyTest {
 public:
  // Public forms of the fixture's helpers: the disturbances below are plain functions outside the
  // class and cannot reach its protected members.
  GameObject* MakeBox(const char* name, Vec3 pos, Vec3 size, bool body) {
    return Box(name, pos, size, body);
  }
  void Destroy(GameObject* o) { engine().scene().Destroy(o); }

 protected:
  // Steps until the body sleeps, for at most limit steps. The last look after the loop counts a
  // body that fell asleep in the final step.
  bool RestsWithin(Rigidbody* rb, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (rb->IsSleeping()) return true;
      Steps(1);
    }
    return rb->IsSleeping();
  }
};

TEST_F(RestTest, ABodyThatStaysPutRestsAndIsHeldWhereItIs) {
  Floor();
  // Starts 0.1 above its resting height, so it has to land before it can come to rest.
  GameObject* cube = Box("Cube", Vec3(0, 0.6f, 0), Vec3(1), true);
  auto* rb = cube->GetComponent<Rigidbody>();
  ASSERT_TRUE(RestsWithin(rb, 100));
  const Vec3 at = cube->transform()->position();
  EXPECT_NEAR(at.y, 0.5f, 0.03f);
  Steps(100);
  EXPECT_TRUE(rb->IsSleeping());
  // Exact equality over two seconds: a body at rest may not creep.
  EXPECT_EQ(cube->transform()->position(), at);
  EXPECT_EQ(rb->velocity(), Vec3(0.0f));
}

// What wakes a body at rest beside another one at rest: each case disturbs the cube on the left.
struct WakeCase {
  const char* name;
  // A plain function pointer, so the cases can be lambdas without captures; the test is passed in
  // for those that need the scene.
  void (*disturb)(RestTest& t, GameObject* cube, GameObject* floor);
  bool cubeFalls;  // else it is pushed along x
};

// Joins the resting helpers with a case as parameter, so that each disturbance runs as a test of
// its own.
class WakeTest : public RestTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, ARestingBodyMovesAgainWhenDisturbed) {
  GameObject* floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(6, 1, 6), false);
  GameObject* cube = Box("Cube", Vec3(0, 0.5f, 0), Vec3(1), true);
  // The cubes are 0.2 apart, close but not touching.
  GameObject* other = Box("Other", Vec3(1.2f, 0.5f, 0), Vec3(1), true);
  // Both must be asleep first, or the test would show motion left over from landing and not a
  // waking.
  ASSERT_TRUE(RestsWithin(cube->GetComponent<Rigidbody>(), 200));
  ASSERT_TRUE(RestsWithin(other->GetComponent<Rigidbody>(), 200));
  Steps(60);  // long enough for the idle pairs between them to be dropped
  const Vec3 at = cube->transform()->position();
  GetParam().disturb(*this, cube, floor);
  // Half a second: time for a fall of about 1.2 once the support is gone, far more than the 0.2
  // asked for.
  Steps(25);
  if (GetParam().cubeFalls) {
    EXPECT_LT(cube->transform()->position().y, at.y - 0.2f);
  } else {
    EXPECT_GT(cube->transform()->position().x, at.x + 0.05f);
  }
}

// The function at the end turns the case's name into the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Disturbances, WakeTest,
    ::testing::Values(
        WakeCase{"Pushed",
                 [](RestTest&, GameObject* cube, GameObject*) {
                   cube->GetComponent<Rigidbody>()->AddForce(Vec3(3, 0, 0),
                                                             ForceMode::VelocityChange);
                 },
                 false},
        WakeCase{"GivenAVelocity",
                 [](RestTest&, GameObject* cube, GameObject*) {
                   cube->GetComponent<Rigidbody>()->SetVelocity(Vec3(3, 0, 0));
                 },
                 false},
        WakeCase{"SupportDestroyed",
                 [](RestTest& t, GameObject*, GameObject* floor) { t.Destroy(floor); }, true},
        WakeCase{"SupportMovedAway",
                 [](RestTest&, GameObject*, GameObject* floor) {
                   floor->transform()->SetPosition(Vec3(0, -3, 0));
                 },
                 true},
        WakeCase{"StruckByAThrownBody",
                 [](RestTest& t, GameObject*, GameObject*) {
                   // The gap to the cube is 1.35, from -1.85 to -0.5, which takes about 0.23 s at
                   // speed 6. The blow thus falls inside the 25 steps that are watched.
                   GameObject* ball = t.MakeBox("Ball", Vec3(-2.0f, 0.6f, 0), Vec3(0.3f), true);
                   ball->GetComponent<Rigidbody>()->SetMass(20.0f);
                   ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(6, 0, 0));
                 },
                 false}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

TEST_F(RestTest, APushedBodyWakesTheRestingBodyItMeetsHoweverSlowly) {
  // Weightless, so that only the push moves them.
  GameObject* pusher = Box("Pusher", Vec3(0, 0.5f, 0), Vec3(1), true);
  // The faces are 0.05 apart, at 0.5 and 0.55.
  GameObject* target = Box("Target", Vec3(1.05f, 0.5f, 0), Vec3(1), true);
  auto* prb = pusher->GetComponent<Rigidbody>();
  auto* trb = target->GetComponent<Rigidbody>();
  prb->SetUseGravity(false);
  trb->SetUseGravity(false);
  ASSERT_TRUE(RestsWithin(prb, 200));
  ASSERT_TRUE(RestsWithin(trb, 200));
  Steps(60);
  // Slower than a bump that wakes a body by itself; the push goes on every step.
  for (int i = 0; i < 100; ++i) {
    // Set anew in each step, so contact cannot use up the push. At 0.002 per step the gap closes
    // after 25 steps, and the other 75 can carry the target 0.15, of which 0.1 is asked for.
    prb->SetVelocity(Vec3(0.1f, 0, 0));
    Steps(1);
  }
  EXPECT_GT(target->transform()->position().x, 1.05f + 0.1f);
  // Two unit cubes that touch have centres 1 apart; an overlap of 0.01 is allowed.
  EXPECT_LT(pusher->transform()->position().x + 1.0f, target->transform()->position().x + 0.01f)
      << "the pusher does not pass into the target";
}

TEST_F(RestTest, AHeapOfSmallPiecesSettles) {
  // A bowl-sized box of walls and a few dozen centimetre chips poured in.
  Box("Bottom", Vec3(0, -0.05f, 0), Vec3(0.3f, 0.1f, 0.3f), false);
  for (int side = 0; side < 4; ++side) {
    // Sides 0 to 3 are +x, +z, -x and -z: parity picks the axis, and the half of the range picks
    // the sign. The inner faces lie at 0.15 from the middle.
    const float s = side < 2 ? 1.0f : -1.0f;
    const Vec3 pos = side % 2 == 0 ? Vec3(0.16f * s, 0.2f, 0) : Vec3(0, 0.2f, 0.16f * s);
    const Vec3 size = side % 2 == 0 ? Vec3(0.02f, 0.4f, 0.34f) : Vec3(0.34f, 0.4f, 0.02f);
    Box("Wall", pos, size, false);
  }
  std::vector<Rigidbody*> pieces;
  for (int i = 0; i < 40; ++i) {
    GameObject* o = engine().scene().CreateObject("Chip");
    // Angle and radius spread the chips without random numbers, so each run pours the same heap.
    // (i * 7) % 10 goes through all ten digits, which gives radii from 0.01 to 0.073, well inside
    // the walls.
    const float a = 2.4f * static_cast<float>(i);
    const float r = 0.01f + 0.07f * static_cast<float>((i * 7) % 10) / 10.0f;
    o->transform()->SetPosition(Vec3(r * std::cos(a), 0.25f, r * std::sin(a)));
    o->transform()->SetRotation(glm::angleAxis(a, glm::normalize(Vec3(1, 2, 3))));
    o->AddComponent<BoxCollider>()->SetSize(Vec3(0.02f, 0.012f, 0.016f));
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(0.004f);
    pieces.push_back(rb);
    Steps(5);  // poured in one by one
  }
  Steps(750);  // fifteen seconds
  int resting = 0;
  for (Rigidbody* rb : pieces) resting += rb->IsSleeping() ? 1 : 0;
  // Two chips may still be stirring; the heap as a whole must have come to rest.
  EXPECT_GE(resting, 38) << "of 40";
  // The bottom's top face is at y = 0, so a chip below -0.01 has slipped through it or past the
  // walls.
  for (Rigidbody* rb : pieces) EXPECT_GT(rb->transform()->position().y, -0.01f) << "none fell out";
}

TEST_F(PhysicsBodyTest, LayerMatrixFiltersBothWays) {
  const int pieces = 9;
  // The rule names the pair in one order, while the contact may meet the layers in either.
  world().IgnoreLayerCollision(pieces, NameToLayer("Default"));
  Floor();
  GameObject* broken = Box("Piece", Vec3(-2, 2, 0), Vec3(0.5f), true);
  // Set after the collider and the body exist, so the filter has to follow the object's current
  // layer.
  broken->SetLayer(pieces);
  GameObject* plain = Box("Plain", Vec3(2, 2, 0), Vec3(0.5f), true);
  Steps(100);
  EXPECT_LT(broken->transform()->position().y, -1.0f) << "a piece falls through the Default floor";
  EXPECT_NEAR(plain->transform()->position().y, 0.25f, 0.03f);
  // Moving the piece to a layer that collides puts it back on the floor.
  broken->transform()->SetPosition(Vec3(-2, 2, 0));
  // Now on layer 0, the piece must collide again with no new body made by the test.
  broken->SetLayer(0);
  Steps(100);
  EXPECT_NEAR(broken->transform()->position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsBodyTest, ComponentsComeFromTemplates) {
  RegisterPhysicsComponents(engine().components());
  // Built in memory, so no file is read; the path is just its name.
  Template t;
  t.path = "Test/Piece";
  t.root.name = "Piece";
  t.root.components = nlohmann::json::parse(R"([
    {"type": "Rigidbody", "mass": 2.5, "drag": 0.5, "isKinematic": true, "useGravity": false,
     "constraints": ["FreezeRotation"]},
    {"type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 2, "isTrigger": true,
     "center": [0, 1, 0]}
  ])");
  GameObject* o = engine().resources().Instantiate(t, nullptr);
  auto* rb = o->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(rb->useGravity());
  EXPECT_TRUE(rb->freezeRotation());
  auto* cap = o->GetComponent<CapsuleCollider>();
  ASSERT_NE(cap, nullptr);
  EXPECT_TRUE(cap->isTrigger());
  const Bounds b = cap->bounds();
  // Direction 2 is the z axis, so the height of 2 shows along z and twice the radius, 0.6, along
  // x. The centre's offset of 1 lifts the bounds.
  EXPECT_NEAR(b.size.z, 2.0f, 0.02f);
  EXPECT_NEAR(b.size.x, 0.6f, 0.02f);
  EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);

  Template bad = t;
  // An unknown field is an error, not a silent default, so a misspelt name is found when the
  // template is built.
  bad.root.components = nlohmann::json::parse(R"([{"type": "BoxCollider", "sise": [1, 1, 1]}])");
  EXPECT_THROW(engine().resources().Instantiate(bad, nullptr), AssetError);
}

}  // namespace
