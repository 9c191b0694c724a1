/*
 * Checks the notifications the physics world sends while it steps: trigger enter and exit, and
 * collision enter. Each test places objects, attaches Recorder components before the steps whose
 * events they should catch, advances time with Steps and looks at the recorded strings. Comparing
 * whole lists makes a missing, repeated or extra event fail. Several cases wait for a body to fall
 * asleep first, because a sleeping body must keep its overlaps and contacts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"
#include "tests/support/test_support.h"

namespace {

using namespace plat;

// Writes down every notification its object receives.
class Recorder : public Component {
 public:
  // Entries in order of arrival, each a verb and the other object's name, such as "enter Ball".
  std::vector<std::string> events;
  // Gains an entry with each "hit" alone, so its indices don't match those of events once trigger
  // entries are mixed in.
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider* other) override { events.push_back("enter " + other->name()); }
  void OnTriggerExit(Collider* other) override { events.push_back("exit " + other->name()); }
  // Keeps a copy so that contacts, impulse and velocity can be read after the step is over.
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("hit " + c.collider->name());
    collisions.push_back(c);
  }
};

class PhysicsTriggerTest : public testsupport::EngineTest {
 protected:
  PhysicsTriggerTest() {
    world_ = std::make_shared<PhysicsWorld>(engine());
    engine().AddSystem(world_);
  }
  GameObject* Object(const char* name, Vec3 pos) {
    GameObject* o = engine().scene().CreateObject(name);
    o->transform()->SetPosition(pos);
    return o;
  }
  // A trigger without a Rigidbody; a test that moves it adds a kinematic one itself.
  GameObject* Volume(const char* name, Vec3 pos, Vec3 size) {
    GameObject* o = Object(name, pos);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return o;
  }
  GameObject* Ball(const char* name, Vec3 pos, float radius) {
    GameObject* o = Object(name, pos);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    o->AddComponent<Rigidbody>();
    return o;
  }
  // The slab is 1 thick and centred at y = -0.5, so its top is y = 0 and a resting ball's centre
  // sits at its radius.
  GameObject* Floor() {
    GameObject* o = Object("Floor", Vec3(0, -0.5f, 0));
    o->AddComponent<BoxCollider>()->SetSize(Vec3(20, 1, 20));
    return o;
  }
  // A frame is 0.02 s long, so 50 steps make one second.
  void Steps(int n) { Frames(n, 0.02f); }
  using Events = std::vector<std::string>;

  std::shared_ptr<PhysicsWorld> world_;
};

TEST_F(PhysicsTriggerTest, PassingThroughATriggerEntersAndExitsOnceOnBothSides) {
  auto* zone = Volume("Zone", Vec3(0), Vec3(2))->AddComponent<Recorder>();
  GameObject* ball = Ball("Ball", Vec3(-3, 0, 0), 0.25f);
  auto* seen = ball->AddComponent<Recorder>();
  auto* rb = ball->GetComponent<Rigidbody>();
  // Without gravity the ball flies straight. 30 steps at 5 units per second carry it about 3
  // units, from x = -3 past the zone's near face at x = -1; 70 more add about 7 and take it beyond
  // the far face at x = 1.
  rb->SetUseGravity(false);
  rb->SetVelocity(Vec3(5, 0, 0));
  Steps(30);
  EXPECT_LT(ball->transform()->position().x, 0.0f);
  EXPECT_GT(ball->transform()->position().x, -1.5f) << "inside the zone now";
  EXPECT_EQ(zone->events, (Events{"enter Ball"}));
  Steps(70);
  EXPECT_EQ(zone->events, (Events{"enter Ball", "exit Ball"}));
  EXPECT_EQ(seen->events, (Events{"enter Zone", "exit Zone"}));
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-4f) << "a trigger pushes nothing";
}

TEST_F(PhysicsTriggerTest, KinematicTriggerFindsASleepingPieceAndRefiresAfterReenabling) {
  Floor();
  GameObject* piece = Ball("Piece", Vec3(0, 0.2f, 0), 0.2f);
  // Four seconds put the piece to sleep, so the movement of the trigger alone has to find it.
  Steps(200);
  ASSERT_TRUE(piece->GetComponent<Rigidbody>()->IsSleeping());
  GameObject* head = Volume("Head", Vec3(3, 0.3f, 0), Vec3(0.5f));
  head->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* heard = head->AddComponent<Recorder>();
  // Goes from x = 3 to x = 0 with one step per position. Half the head's width plus the piece's
  // radius is 0.25 + 0.2, so they meet near x = 0.45 and overlap for the remaining moves, which
  // must still give a single enter.
  for (int i = 0; i <= 30; ++i) {
    head->transform()->SetPosition(Vec3(3.0f - 0.1f * i, 0.3f, 0));
    Steps(1);
  }
  EXPECT_EQ(heard->events, (Events{"enter Piece"}));
  // Turning the collider off ends the overlap and turning it on begins a new one, though neither
  // object has moved.
  head->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(2);
  head->GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(heard->events, (Events{"enter Piece", "exit Piece", "enter Piece"}));
}

TEST_F(PhysicsTriggerTest, APieceAtRestInATriggerStaysInsideItUntilItLeaves) {
  Floor();
  // The zone spans y = -0.5 to 1.5 and so overlaps the floor too; neither has a body, and the
  // floor must not appear in the list.
  auto* zone = Volume("Zone", Vec3(0, 0.5f, 0), Vec3(2))->AddComponent<Recorder>();
  GameObject* piece = Ball("Piece", Vec3(0, 0.3f, 0), 0.2f);
  auto* rb = piece->GetComponent<Rigidbody>();
  Steps(300);
  ASSERT_TRUE(rb->IsSleeping());
  EXPECT_EQ(zone->events, (Events{"enter Piece"}));
  // A new velocity wakes the piece. It has to travel about 1.2 units, the zone's half width plus
  // its own radius, and 40 steps at 8 units per second allow up to 6.4.
  rb->SetVelocity(Vec3(8, 0, 0));
  Steps(40);
  EXPECT_EQ(zone->events, (Events{"enter Piece", "exit Piece"}));
}

TEST_F(PhysicsTriggerTest, NeighboursAtRestStayInTouchAndLeaveTriggersWhenGone) {
  Floor();
  auto* zone = Volume("Zone", Vec3(0, 0.5f, 0), Vec3(3, 1, 3))->AddComponent<Recorder>();
  auto box = [&](const char* name, float y) {
    GameObject* o = Object(name, Vec3(0, y, 0));
    o->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    o->AddComponent<Rigidbody>();
    return o;
  };
  // Lower spans y = 0 to 0.5 and Upper 0.5 to 1, so they start stacked without a gap, both inside
  // the zone, which ends at y = 1.
  GameObject* lower = box("Lower", 0.25f);
  GameObject* upper = box("Upper", 0.75f);
  auto* lowerSeen = lower->AddComponent<Recorder>();
  auto* upperSeen = upper->AddComponent<Recorder>();
  Steps(300);  // long enough for both to rest and for their untouched pairs to be let go
  ASSERT_TRUE(lower->GetComponent<Rigidbody>()->IsSleeping());
  ASSERT_TRUE(upper->GetComponent<Rigidbody>()->IsSleeping());
  // One enter for each box. The lists are then cleared so that the slide is judged on its own
  // events.
  ASSERT_EQ(zone->events.size(), 2u);
  zone->events.clear();
  lowerSeen->events.clear();
  upperSeen->events.clear();
  // Slid along the top of the lower box, the upper one never stops touching it.
  upper->GetComponent<Rigidbody>()->SetVelocity(Vec3(0.3f, 0, 0));
  // Ten steps at 0.3 units per second move it 0.06 at most, far less than the box width of 0.5.
  Steps(10);
  EXPECT_GT(upper->transform()->position().x, 0.01f) << "it slid";
  EXPECT_EQ(upperSeen->events, Events{}) << "no new hit on a contact that never ended";
  EXPECT_EQ(lowerSeen->events, Events{});
  EXPECT_EQ(zone->events, Events{});
  Steps(300);
  ASSERT_TRUE(lower->GetComponent<Rigidbody>()->IsSleeping());
  ASSERT_TRUE(upper->GetComponent<Rigidbody>()->IsSleeping());
  // A body at rest that loses its collider leaves the trigger it lay in.
  lower->GetComponent<BoxCollider>()->SetEnabled(false);
  // Three steps are too short for Upper, now without support, to fall out of the zone, so Lower's
  // exit stands alone.
  Steps(3);
  EXPECT_EQ(zone->events, (Events{"exit Lower"}));
}

TEST_F(PhysicsTriggerTest, StaticTriggerNeedsABodyOnTheOtherSide) {
  auto* zone = Volume("Zone", Vec3(0), Vec3(2))->AddComponent<Recorder>();
  GameObject* loose = Object("Loose", Vec3(5, 0, 0));
  loose->AddComponent<SphereCollider>();
  GameObject* carried = Object("Carried", Vec3(-5, 0, 0));
  carried->AddComponent<SphereCollider>();
  carried->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // Both spheres are stepped outside the zone first, so the jump to its centre is a real arrival
  // for each.
  Steps(2);
  loose->transform()->SetPosition(Vec3(0));
  carried->transform()->SetPosition(Vec3(0.2f, 0, 0));
  Steps(3);
  EXPECT_EQ(zone->events, (Events{"enter Carried"}));
}

TEST_F(PhysicsTriggerTest, CollisionEnterReportsContactPointNormalAndImpulseOnce) {
  auto* floorSeen = Floor()->AddComponent<Recorder>();
  GameObject* ball = Ball("Ball", Vec3(1, 2, 0), 0.25f);
  auto* seen = ball->AddComponent<Recorder>();
  Steps(150);
  // The steps run on after the landing, so a single entry also shows that a lasting contact isn't
  // reported again.
  ASSERT_EQ(seen->events, (Events{"hit Floor"}));
  ASSERT_EQ(floorSeen->events, (Events{"hit Ball"}));
  const Collision& c = seen->collisions[0];
  EXPECT_EQ(c.collider.Get(), engine().scene().Find("Floor")->GetComponent<Collider>());
  // The floor has no Rigidbody, so this is empty, while the floor's own report names the ball's
  // body.
  EXPECT_EQ(c.rigidbody.Get(), nullptr);
  ASSERT_GE(c.contactCount(), 1);
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_NEAR(c.GetContact(0).point.x, 1.0f, 0.05f);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "the normal points at the ball";
  // Impulse and velocity are told from the receiver's side: the ball is pushed up and the floor
  // down, and the velocity is the other object's minus its own, 0 - (-v) for a ball falling at v.
  EXPECT_GT(c.impulse.y, 0.05f);
  EXPECT_GT(c.relativeVelocity.y, 4.0f) << "the floor comes up at the falling ball";
  const Collision& f = floorSeen->collisions[0];
  EXPECT_NEAR(f.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(f.rigidbody.Get(), ball->GetComponent<Rigidbody>());
  EXPECT_LT(f.impulse.y, -0.05f);
}

TEST_F(PhysicsTriggerTest, ChildColliderContactsReachTheBodysObjectToo) {
  Floor();
  GameObject* rod = Object("Rod", Vec3(0, 2, 0));
  rod->AddComponent<Rigidbody>()->SetFreezeRotation(true);
  auto* rodSeen = rod->AddComponent<Recorder>();
  GameObject* tip = Object("Tip", Vec3(0, 1.5f, 0));
  // Tip has a collider but no Rigidbody, so its shape belongs to Rod's body and a hit must be sent
  // to both objects.
  tip->transform()->SetParent(rod->transform());
  tip->AddComponent<SphereCollider>()->SetRadius(0.2f);
  auto* tipSeen = tip->AddComponent<Recorder>();
  Steps(100);
  EXPECT_EQ(tipSeen->events, (Events{"hit Floor"}));
  EXPECT_EQ(rodSeen->events, (Events{"hit Floor"}));
  EXPECT_EQ(rodSeen->collisions[0].thisCollider.Get(), tip->GetComponent<Collider>());
}

TEST_F(PhysicsTriggerTest, DestroyedVisitorSendsNoExitAndLeavesAtOnce) {
  auto* zone = Volume("Zone", Vec3(0), Vec3(2))->AddComponent<Recorder>();
  GameObject* ball = Ball("Ball", Vec3(0), 0.25f);
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(2);
  ASSERT_EQ(zone->events, (Events{"enter Ball"}));
  engine().scene().Destroy(ball);
  Steps(3);
  EXPECT_EQ(zone->events, (Events{"enter Ball"}));
  RaycastHit hit;
  // The last argument leaves triggers out; otherwise the ray could hit Zone, which lies on the
  // same line.
  EXPECT_FALSE(world_->Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), 10, kAllLayers, hit, false));
}

TEST_F(PhysicsTriggerTest, APieceFallingAsleepInsideAVolumeStaysInside) {
  Floor();
  auto* bowl = Volume("Bowl", Vec3(0, 0.5f, 0), Vec3(2, 1, 2))->AddComponent<Recorder>();
  // Starts above the volume's top at y = 1, so the enter comes from falling in; it then rests at y
  // = 0.2.
  GameObject* piece = Ball("Piece", Vec3(0, 2, 0), 0.2f);
  Steps(300);
  ASSERT_TRUE(piece->GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_EQ(bowl->events, (Events{"enter Piece"}));
}

}  // namespace
