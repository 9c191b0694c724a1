#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_types.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btPersistentManifold;

namespace plat {

class Camera;
class Collider;
class Rigidbody;
struct PhysicsBody;
struct Ray;

// The physics of one engine on Bullet. Each fixed step (50 Hz) it brings moved Transforms
// and new colliders into the world, advances the simulation by exactly that step, writes the
// dynamic bodies back to their Transforms and sends trigger and collision notifications.
// Bodies collide when their layers collide in the layer matrix (all by default).
class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world, added as a system on first use.
  static PhysicsWorld& Of(Engine& engine);

  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // The layers a body on this layer collides with, as a mask.
  int LayerCollisionMask(int layer) const { return layerMasks_[layer & 31]; }

  // The nearest collider on a layer in layerMask along the ray; direction need not be unit.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
               RaycastHit& hit, bool queryTriggers = true);
  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
               bool queryTriggers = true);
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     int layerMask = kAllLayers, bool queryTriggers = true);
  // The first collider on the segment from → to.
  bool Linecast(const Vec3& from, const Vec3& to, int layerMask, RaycastHit& hit,
                bool queryTriggers = true);
  // As Linecast, but sees poses as of the last step or sync: for many casts in a frame.
  bool SegmentCast(const Vec3& from, const Vec3& to, int layerMask, RaycastHit& hit,
                   bool queryTriggers = true);
  // A ray from the camera through a point in screen pixels (lower-left origin).
  bool RaycastFromScreen(const Camera& camera, const Vec2& screenPoint, float maxDistance,
                         int layerMask, RaycastHit& hit, bool queryTriggers = true);

  // A dynamic body that has moved less than kRestDrift and turned less than kRestTurn for
  // kRestAfter seconds rests: it is held where it is, costs nothing to step and no longer keeps
  // its neighbours awake. It wakes when the game moves it, pushes it or changes it, when a body
  // it touches goes away or is moved by the game, when a body the game pushes meets it, and
  // when any other body meets it faster than kWakeSpeed.
  static constexpr float kRestAfter = 0.5f;
  static constexpr float kRestDrift = 0.002f;
  static constexpr float kRestTurn = 0.05f;
  static constexpr float kWakeSpeed = 0.3f;

  void FixedStep(float dt) override;
  // Brings Transform changes, new, changed and removed colliders into the world now.
  void SyncTransforms();

  // Bodies currently in the Bullet world (statics and triggers count one each).
  int bodyCount() const;
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  Engine& engine() const { return engine_; }

 private:
  friend class Collider;
  friend class Rigidbody;

  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody* rb);
  void Unregister(Rigidbody* rb);
  void MarkStructureDirty() { structureDirty_ = true; }
  void MarkShapeDirty(Collider* c);
  void RigidbodySettingsChanged(Rigidbody* rb);
  void EnsureSynced();

  void RebuildMembership();
  PhysicsBody* NewBody();
  void DestroyBody(PhysicsBody* b);
  void Detach(Collider* c);
  void RebuildShape(PhysicsBody& b);
  void ApplyRigidSettings(PhysicsBody& b);
  void AddToWorld(PhysicsBody& b);
  void RemoveFromWorld(PhysicsBody& b);
  void CheckBody(PhysicsBody& b);
  void PushPose(PhysicsBody& b);
  void WriteBack();
  void Wake(PhysicsBody& b);
  void Drive(PhysicsBody& b);
  void Rest(PhysicsBody& b);
  void UpdateRest(float dt);
  bool AnyAwake() const;
  void DropIdlePairsNow();
  void NoteStruck(const btPersistentManifold& m, PhysicsBody& a, PhysicsBody& b);
  // Wakes the resting bodies that touch a body marked wakeTouching, and clears the marks.
  void WakeTouchingMarked();
  static void OnTick(btDynamicsWorld* world, float timeStep);

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> rigidbodies_;
  std::array<int, 32> layerMasks_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  float fixedDt_ = 0.02f;
  bool structureDirty_ = false;
  bool shapesDirty_ = false;
  bool tearingDown_ = false;
  bool changed_ = true;           // a body was added, removed, moved, changed, woken or put to rest
  bool anyWakeTouching_ = false;  // some body has wakeTouching set
  static constexpr int kStillStepsToSleep = 2;
  static constexpr int kSweepEvery = 25;  // steps between sweeps of idle broadphase pairs
  int stepsSinceSweep_ = 0;
  ContactTracker contacts_;
  uint32_t contactReads_ = 0;
  std::vector<PhysicsBody*> struck_;  // resting bodies met this step by a moving one
};

}  // namespace plat
