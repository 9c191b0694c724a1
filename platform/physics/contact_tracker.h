#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/physics/physics_types.h"

class btDispatcher;
class btPersistentManifold;

namespace plat {

class Collider;
struct PhysicsBody;

// Turns Bullet's contact manifolds into begin and end events per pair of colliders, so a
// trigger or collision is reported once when a contact starts and once when it ends.
class ContactTracker {
 public:
  // Reads this step's manifolds; runs inside Bullet's tick, while impulses are still there.
  // `each` is also shown every manifold that has points. A manifold between two bodies whose
  // contactsFrozen is set is not read: nothing can have changed it since the last read, so the
  // pairs the last read found between them are kept as they were.
  void Collect(btDispatcher& dispatcher,
               const std::function<void(const btPersistentManifold&, PhysicsBody&, PhysicsBody&)>&
                   each = {});
  // Sends enter and exit notifications for what changed since the last step.
  void Dispatch();
  void Clear();
  // The body is about to be freed: the pairs of the last read no longer point at it.
  void Forget(const PhysicsBody* body);

  size_t touchingPairs() const { return previous_.size(); }

 private:
  struct Pair {
    uint64_t keyA = 0, keyB = 0;
    Ref<Collider> a, b;
    const PhysicsBody* bodyA = nullptr;  // the bodies the two colliders belong to, or none if freed
    const PhysicsBody* bodyB = nullptr;
    bool trigger = false;
    bool sendCollision = false;
    bool sendTrigger = false;
    uint32_t point[4];  // into points_; normals point from b towards a
    int numPoints = 0;
    Vec3 impulseOnA{0.0f};
    Vec3 velocityA{0.0f}, velocityB{0.0f};
  };

  void SendCollision(const Pair& p);
  void SendTrigger(const Pair& p, bool enter);

  struct Order {
    uint64_t keyA, keyB;
    uint32_t index;
  };

  std::vector<Pair> current_;
  std::vector<Pair> merged_;
  std::vector<Order> order_;
  std::vector<ContactPoint> points_;  // this step's points
  std::vector<Pair> previous_;
};

}  // namespace plat
