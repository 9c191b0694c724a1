/*
 * Casts rays into small hand-placed scenes and checks which collider is reported, at what point
 * and distance. The fixture registers one physics world with the engine and keeps a handle to it,
 * so tests build objects through the scene and then query that world directly. Most tests cast
 * without running a frame in between, so a query has to see component and transform changes by
 * itself. Only the hull swap steps the simulation, because it checks resting heights as well.
 */
#include <gtest/gtest.h>

#include "platform/anim/particle_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/view/camera.h"
#include "tests/support/test_support.h"

namespace {

using namespace plat;

class PhysicsRaycastTest : public testsupport::EngineTest {
 protected:
  PhysicsRaycastTest() {
    world_ = std::make_shared<PhysicsWorld>(engine());
    engine().AddSystem(world_);
  }
  // The size is the full edge length, centred on the position: a unit box at z = -3 has its faces
  // at -2.5 and -3.5. The scene owns the returned object.
  GameObject* Box(const char* name, Vec3 pos, Vec3 size, int layer = 0) {
    GameObject* o = engine().scene().CreateObject(name);
    o->transform()->SetPosition(pos);
    o->SetLayer(layer);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // The reach is fixed at 100 units, so tests that need a shorter ray call the world directly.
  // Triggers count as hits unless the caller passes false.
  bool Cast(Vec3 from, Vec3 dir, int mask, RaycastHit& hit, bool triggers = true) {
    return world_->Raycast(from, dir, 100.0f, mask, hit, triggers);
  }
  std::shared_ptr<PhysicsWorld> world_;
};

TEST_F(PhysicsRaycastTest, HitsTheNearestColliderInTheMask) {
  const int broken = 9;  // a layer of the pieces
  Box("Near", Vec3(0, 0, -3), Vec3(1), broken);
  Box("Far", Vec3(0, 0, -6), Vec3(1), 0);
  RaycastHit hit;
  // The direction has length 2 on purpose. The distance must still come back as 2.5 world units,
  // not 1.25, so callers need not normalise.
  ASSERT_TRUE(Cast(Vec3(0), Vec3(0, 0, -2), kAllLayers, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Near");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, -2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
  ASSERT_TRUE(Cast(Vec3(0), Vec3(0, 0, -1), 1 << 0, hit))
      << "a mask without the pieces' layer skips Near";
  EXPECT_EQ(hit.gameObject()->name(), "Far");
  // Near's front face is 2.5 away, so a reach of 2.4 ends just before it.
  EXPECT_FALSE(world_->Raycast(Vec3(0), Vec3(0, 0, -1), 2.4f, kAllLayers, hit)) << "too short";
  // A layer that collides with nothing is still found by a ray that asks for it.
  world_->IgnoreLayerCollision(broken, broken);
  for (int l = 0; l < 32; ++l) world_->IgnoreLayerCollision(broken, l);
  ASSERT_TRUE(Cast(Vec3(0), Vec3(0, 0, -1), 1 << broken, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Near");

  // Hits are expected in order of distance, and Near is still listed although its layer now
  // collides with nothing.
  const auto all = world_->RaycastAll(Vec3(0), Vec3(0, 0, -1), 100.0f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject()->name(), "Near");
  EXPECT_EQ(all[1].gameObject()->name(), "Far");
}

TEST_F(PhysicsRaycastTest, TriggersAreHitOnlyWhenAskedFor) {
  Box("Zone", Vec3(0, 0, -3), Vec3(1))->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Box("Wall", Vec3(0, 0, -6), Vec3(1));
  RaycastHit hit;
  ASSERT_TRUE(Cast(Vec3(0), Vec3(0, 0, -1), kAllLayers, hit, true));
  EXPECT_EQ(hit.gameObject()->name(), "Zone");
  // With triggers excluded the ray passes through Zone and carries on to the solid box behind it,
  // rather than reporting a miss.
  ASSERT_TRUE(Cast(Vec3(0), Vec3(0, 0, -1), kAllLayers, hit, false));
  EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

TEST_F(PhysicsRaycastTest, CollidersChangedMovedOrDisabledAreSeenAtOnce) {
  GameObject* rod = engine().scene().CreateObject("Rod");
  auto* cap = rod->AddComponent<CapsuleCollider>();
  cap->SetRadius(0.5f);
  // The height includes both round caps, so the upright capsule spans y = -2 to 2, whatever its
  // radius. That is why the later ray at y = 2.5 misses.
  cap->SetHeight(4.0f);
  RaycastHit hit;
  ASSERT_TRUE(Cast(Vec3(-5, 0, 0), Vec3(1, 0, 0), kAllLayers, hit));
  EXPECT_NEAR(hit.point.x, -0.5f, 0.01f);
  // Resizing after a cast must replace the shape already queried; a stale one would still report
  // -0.5.
  cap->SetRadius(1.35f);
  ASSERT_TRUE(Cast(Vec3(-5, 0, 0), Vec3(1, 0, 0), kAllLayers, hit));
  EXPECT_NEAR(hit.point.x, -1.35f, 0.01f);
  EXPECT_FALSE(Cast(Vec3(-5, 2.5f, 0), Vec3(1, 0, 0), kAllLayers, hit)) << "above the caps";
  cap->SetDirection(0);  // now lying along x: its end cap is 2 units out
  ASSERT_TRUE(Cast(Vec3(-5, 0, 0), Vec3(1, 0, 0), kAllLayers, hit));
  EXPECT_NEAR(hit.point.x, -2.0f, 0.01f);
  // No frame runs after the move, so the old place must be empty and the new one hit straight
  // away.
  rod->transform()->SetPosition(Vec3(0, 10, 0));
  EXPECT_FALSE(Cast(Vec3(-5, 0, 0), Vec3(1, 0, 0), kAllLayers, hit));
  ASSERT_TRUE(Cast(Vec3(-5, 10, 0), Vec3(1, 0, 0), kAllLayers, hit));
  cap->SetEnabled(false);
  EXPECT_FALSE(Cast(Vec3(-5, 10, 0), Vec3(1, 0, 0), kAllLayers, hit));
  cap->SetEnabled(true);
  EXPECT_TRUE(Cast(Vec3(-5, 10, 0), Vec3(1, 0, 0), kAllLayers, hit));
  // Destruction is completed by a later flush, yet the query must already ignore the object.
  engine().scene().Destroy(rod);
  EXPECT_FALSE(Cast(Vec3(-5, 10, 0), Vec3(1, 0, 0), kAllLayers, hit)) << "gone before the flush";
}

TEST_F(PhysicsRaycastTest, SwappingABoxForAConvexHullKeepsTheBody) {
  Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  GameObject* piece = Box("Piece", Vec3(0, 2, 0), Vec3(1));
  piece->AddComponent<Rigidbody>();
  // 100 steps of 0.02 are two simulated seconds, enough for the unit box to land on the floor's
  // top at y = 0 with its centre at 0.5. The tip height checked below builds on that rest
  // position.
  Frames(100, 0.02f);
  ASSERT_NEAR(piece->transform()->position().y, 0.5f, 0.03f);
  // A tetrahedron with its base at the object's origin and its tip 2 units up.
  engine().scene().Destroy(piece->GetComponent<BoxCollider>());
  piece->AddComponent<MeshCollider>()->SetPoints(
      {Vec3(-1, 0, -1), Vec3(1, 0, -1), Vec3(0, 0, 1), Vec3(0, 2, 0)});
  RaycastHit hit;
  ASSERT_TRUE(Cast(Vec3(0, 5, 0), Vec3(0, -1, 0), kAllLayers, hit));
  EXPECT_EQ(hit.gameObject(), piece);
  // The origin still rests at 0.5 and the tip is 2 above it, giving 2.5 before any further step.
  EXPECT_NEAR(hit.point.y, 2.5f, 0.02f);
  EXPECT_EQ(hit.rigidbody(), piece->GetComponent<Rigidbody>());
  Frames(100, 0.02f);
  EXPECT_NEAR(piece->transform()->position().y, 0.0f, 0.03f) << "it settles on its flat base";
}

TEST_F(PhysicsRaycastTest, MeshShapesFromTemplatesAndConcaveBowls) {
  // The template names its component by a string, so the type has to be registered before it is
  // instantiated.
  RegisterPhysicsComponents(engine().components());
  Template t;
  t.path = "Test/Ball";
  t.root.name = "Ball";
  t.root.components = nlohmann::json::parse(
      R"([{"type": "MeshCollider", "mesh": {"shape": "Sphere", "radius": 0.5, "rings": 12,
           "segments": 24}}])");
  GameObject* ball = engine().resources().Instantiate(t, nullptr);
  ball->transform()->SetPosition(Vec3(0, 0, -5));
  RaycastHit hit;
  ASSERT_TRUE(Cast(Vec3(0), Vec3(0, 0, -1), kAllLayers, hit));
  // The ball's centre is 5 away and its radius 0.5, so the near side is at 4.5; the tolerance
  // leaves room for flat facets.
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);

  // A non-convex static mesh keeps its hollow: a ray down the middle of a torus misses.
  GameObject* ring = engine().scene().CreateObject("Ring");
  ring->transform()->SetPosition(Vec3(10, 0, 0));
  auto* mesh = ring->AddComponent<MeshCollider>();
  mesh->SetMesh(mesh_gen::Torus(1.0f, 0.2f, 24, 8));
  mesh->SetConvex(false);
  EXPECT_FALSE(Cast(Vec3(10, 5, 0), Vec3(0, -1, 0), kAllLayers, hit));
  // x = 11 is one ring radius from the centre at x = 10, so this ray meets the middle of the tube,
  // whose top is at 0.2.
  ASSERT_TRUE(Cast(Vec3(11, 5, 0), Vec3(0, -1, 0), kAllLayers, hit));
  EXPECT_NEAR(hit.point.y, 0.2f, 0.02f);
  // Changing the flag alone must rebuild the shape, since the mesh is not set again.
  mesh->SetConvex(true);
  EXPECT_TRUE(Cast(Vec3(10, 5, 0), Vec3(0, -1, 0), kAllLayers, hit)) << "the hull fills it";
}

TEST_F(PhysicsRaycastTest, CameraRayThroughTheScreenCentre) {
  GameObject* cam = engine().scene().CreateObject("Camera");
  cam->transform()->SetPosition(Vec3(0, 0, 10));
  cam->AddComponent<Camera>();
  Box("Target", Vec3(0), Vec3(1));
  Box("Aside", Vec3(3, 0, 0), Vec3(1));
  RaycastHit hit;
  // The ray through the middle runs down -Z from z = 10 and meets Target's front face at 0.5,
  // leaving Aside untouched at x = 3. The ray near the corner misses both.
  const Vec2 centre = engine().screenSize() * 0.5f;
  ASSERT_TRUE(
      world_->RaycastFromScreen(*cam->GetComponent<Camera>(), centre, 100, kAllLayers, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Target");
  EXPECT_NEAR(hit.point.z, 0.5f, 1e-3f);
  EXPECT_FALSE(
      world_->RaycastFromScreen(*cam->GetComponent<Camera>(), Vec2(1, 1), 100, kAllLayers, hit));
}

TEST_F(PhysicsRaycastTest, ParticlesHitTriggerVolumesThroughTheQuery) {
  // This fills in the collision query fetched below, so it has to come first.
  InstallParticleCollisions(engine());
  const int vessels = 10;
  Box("Drop", Vec3(0, 0, 0), Vec3(1), vessels)->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto& query = engine().Service<ParticleWorld>().collisionQuery;
  ASSERT_TRUE(query);
  ParticleHit hit;
  // The query takes the two end points of a segment, not a direction. From y = 2 to -2 it enters
  // the box at its top, 0.5; the last case ends at y = 1 and never reaches it.
  ASSERT_TRUE(query(Vec3(0, 2, 0), Vec3(0, -2, 0), kAllLayers, hit));
  EXPECT_EQ(hit.object->name(), "Drop");
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_FALSE(query(Vec3(0, 2, 0), Vec3(0, -2, 0), 1 << 0, hit));
  EXPECT_FALSE(query(Vec3(0, 2, 0), Vec3(0, 1, 0), kAllLayers, hit)) << "the segment stops short";
}

}  // namespace
