#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace plat {

class Collider;
class GameObject;
class Rigidbody;

// One Bullet body as the world keeps it: a Rigidbody with its solid colliders, a static
// collider, or a trigger (kept apart so it never pushes; it follows its Rigidbody if any).
struct PhysicsBody {
  enum class Kind { kRigid, kStatic, kTrigger };

  Kind kind = Kind::kStatic;
  Ref<Rigidbody> rigidbody;  // kRigid: the owner; kTrigger: the body it rides on, if any
  Ref<Collider> single;      // kStatic / kTrigger: the one collider
  Ref<GameObject> object;    // the object whose Transform the body follows
  std::vector<Ref<Collider>> members;

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> body;

  // Centre of mass in the object's frame (rotation and position, no scale).
  Vec3 com{0.0f};
  // What the shapes were built from, to notice moved children and rescaled objects.
  std::vector<Vec3> memberScales;
  std::vector<Vec3> memberPositions;
  std::vector<Quat> memberRotations;
  std::vector<Vec3> memberCenters;

  Vec3 lastPos{0.0f};
  Quat lastRot{1, 0, 0, 0};
  bool poseKnown = false;
  bool inWorld = false;
  bool needsRebuild = true;
  bool doomed = false;
  bool direct = false;  // the one shape is the body's shape, no compound around it
  // A static the game moves is kept awake while it moves, so it meets sleepers; it goes back
  // to sleep after kStillStepsToSleep steps in place.
  bool movedStatic = false;
  int stillSteps = 0;
  int layer = -1;
  int filterMask = 0;

  Vec3 preVelocity{0.0f};  // before the step, for the relative velocity of new contacts

  // A dynamic body that has stayed put a while rests: it is held still, as a static, until
  // something disturbs it. calmTime counts how long it has stayed near calmPos / calmRot.
  bool resting = false;
  float calmTime = 0.0f;
  Vec3 calmPos{0.0f};
  Quat calmRot{1, 0, 0, 0};
  bool driven = false;        // the game set its velocity or pushed it since the last step
  bool wakeTouching = false;  // moved by the game or going away: what rests on it wakes

  // Contact reading: idleSince is the contact read from which the body has been found inactive
  // at every read (0 while active). Two bodies inactive since before this read had their
  // contacts left as they were by this step, so the contacts read last time still hold.
  uint32_t idleSince = 0;
  bool contactsFrozen = false;

  bool Dynamic() const;
  // The collider of a compound child, from a contact's or a ray hit's shape index.
  Collider* ColliderAt(int childIndex) const;
};

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace plat
