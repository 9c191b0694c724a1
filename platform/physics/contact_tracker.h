#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/physics_types.h"

class btDispatcher;

namespace plat {

class Collider;

// Turns Bullet's contact manifolds into begin and end events per pair of colliders, so a
// trigger or collision is reported once when a contact starts and once when it ends.
class ContactTracker {
 public:
  // Reads this step's manifolds; runs inside Bullet's tick, while impulses are still there.
  void Collect(btDispatcher& dispatcher);
  // Sends enter and exit notifications for what changed since the last step.
  void Dispatch();
  void Clear();

  size_t touchingPairs() const { return previous_.size(); }

 private:
  struct Pair {
    uint64_t keyA = 0, keyB = 0;
    Ref<Collider> a, b;
    bool trigger = false;
    bool sendCollision = false;
    bool sendTrigger = false;
    std::vector<ContactPoint> points;  // normals point from b towards a
    Vec3 impulseOnA{0.0f};
    Vec3 velocityA{0.0f}, velocityB{0.0f};
  };

  void SendCollision(const Pair& p);
  void SendTrigger(const Pair& p, bool enter);

  std::vector<Pair> current_;
  std::vector<Pair> previous_;
};

}  // namespace plat
