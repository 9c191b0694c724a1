#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace plat {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// How AddForce reads its vector: a force or an acceleration acts over the fixed step,
// an impulse or a velocity change acts at once; the acceleration and velocity change
// ignore the body's mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move or turn along (flags, combinable).
enum RigidbodyConstraints : int {
  kConstraintNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A layer mask with every layer in it.
constexpr int kAllLayers = -1;

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 size{0.0f};
  Vec3 min() const { return center - size * 0.5f; }
  Vec3 max() const { return center + size * 0.5f; }
  Vec3 extents() const { return size * 0.5f; }
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // points from the other collider towards this one
  float separation = 0.0f;
};

// What a component learns when its object starts touching another body.
struct Collision {
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // the other collider's body, none when it is static
  Ref<Collider> thisCollider;
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity{0.0f};  // the other body's velocity minus this one's, before the contact
  Vec3 impulse{0.0f};           // total impulse the contact gave this body

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(i); }
  GameObject* gameObject() const;
  Transform* transform() const;
};

struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;

  Rigidbody* rigidbody() const;
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace plat
