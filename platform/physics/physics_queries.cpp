// Ray casts of PhysicsWorld: layer masks are tested one way only (the ray's mask against the
// collider's layer), unlike Bullet's own two-way group test.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "platform/view/camera.h"

namespace plat {
namespace {

// Caps the ray length, so an infinite maxDistance still gives a finite end point; zero times
// infinity would make it NaN.
constexpr float kFarthest = 1e5f;

struct QueryFilter {
  int layerMask;
  bool triggers;
  bool Accept(const btCollisionObject* co) const {
    const auto* b = static_cast<const PhysicsBody*>(co->getUserPointer());
    if (!b || b->doomed) return false;
    // The layer is the one stored when the body was last added to the world. A mask of 8 (1 << 3)
    // accepts layer 3 alone.
    if ((layerMask & (1 << (b->layer & 31))) == 0) return false;
    return triggers || b->kind != PhysicsBody::Kind::kTrigger;
  }
};

struct RawHit {
  float fraction = 1.0f;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0};
  int child = -1;
};

// Copies what is needed out of Bullet's result, which lives only during the callback. For a
// compound, m_triangleIndex carries the child's index, which Fill later turns into a collider.
RawHit MakeHit(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  RawHit h;
  h.fraction = r.m_hitFraction;
  h.object = r.m_collisionObject;
  h.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : h.object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
  h.child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
  return h;
}

struct ClosestCallback : btCollisionWorld::RayResultCallback {
  explicit ClosestCallback(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet reports hits in no distance order. With fractions 0.6, 0.3, 0.5, the second replaces
    // the first and the third is dropped; returning the smallest so far lets Bullet skip what lies
    // farther.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    hit = MakeHit(r, normalInWorldSpace);
    m_closestHitFraction = r.m_hitFraction;
    // hasHit() tests this member, so it must be set along with the hit.
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
  QueryFilter filter;
  RawHit hit;
};

struct AllCallback : btCollisionWorld::RayResultCallback {
  explicit AllCallback(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    hits.push_back(MakeHit(r, normalInWorldSpace));
    m_collisionObject = r.m_collisionObject;
    // The unchanged fraction (1) keeps the ray at full length; returning the hit's own would cut
    // off colliders behind it. One triangle mesh may add several hits.
    return m_closestHitFraction;
  }
  QueryFilter filter;
  std::vector<RawHit> hits;
};

// Resolves a raw hit to its collider and world-space values. When no collider is found it returns
// false and leaves `out` untouched. Fraction 0.25 of an 8 unit segment gives distance 2.
bool Fill(const RawHit& raw, const btVector3& from, const btVector3& to, RaycastHit& out) {
  const auto* b = static_cast<const PhysicsBody*>(raw.object->getUserPointer());
  Collider* c = b ? b->ColliderAt(raw.child) : nullptr;
  if (!c) return false;
  out.collider = c;
  out.point = FromBt(from.lerp(to, raw.fraction));
  out.normal = glm::normalize(FromBt(raw.normal));
  out.distance = raw.fraction * (to - from).length();
  return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           int layerMask, RaycastHit& hit, bool queryTriggers) {
  const float len = glm::length(direction);
  // The negated comparison also turns away a NaN distance.
  if (len <= 0.0f || !(maxDistance > 0.0f)) return false;
  // Dividing by the length makes maxDistance count in world units: direction (0, 0, 2) with
  // maxDistance 10 ends 10 units away, not 20.
  const Vec3 to = origin + direction / len * std::min(maxDistance, kFarthest);
  return Linecast(origin, to, layerMask, hit, queryTriggers);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                           bool queryTriggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, queryTriggers);
}

bool PhysicsWorld::Linecast(const Vec3& from, const Vec3& to, int layerMask, RaycastHit& hit,
                            bool queryTriggers) {
  // Brings in Transforms moved since the last sync; SegmentCast alone could test those bodies at
  // their old poses.
  SyncTransforms();
  return SegmentCast(from, to, layerMask, hit, queryTriggers);
}

bool PhysicsWorld::SegmentCast(const Vec3& from, const Vec3& to, int layerMask, RaycastHit& hit,
                               bool queryTriggers) {
  EnsureSynced();
  const btVector3 a = ToBt(from), b = ToBt(to);
  // A segment without length has no direction for Bullet to normalise.
  if ((b - a).length2() <= 0.0f) return false;
  ClosestCallback cb(QueryFilter{layerMask, queryTriggers});
  world_->rayTest(a, b, cb);
  return cb.hasHit() && Fill(cb.hit, a, b, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, int layerMask,
                                                 bool queryTriggers) {
  std::vector<RaycastHit> out;
  const float len = glm::length(direction);
  if (len <= 0.0f || !(maxDistance > 0.0f)) return out;
  SyncTransforms();
  const btVector3 a = ToBt(origin);
  const btVector3 b = ToBt(origin + direction / len * std::min(maxDistance, kFarthest));
  AllCallback cb(QueryFilter{layerMask, queryTriggers});
  world_->rayTest(a, b, cb);
  for (const RawHit& raw : cb.hits) {
    RaycastHit h;
    if (Fill(raw, a, b, h)) out.push_back(h);
  }
  // Hits arrive in the order Bullet visits objects, so they are sorted nearest first; equal
  // distances have no fixed order.
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return out;
}

bool PhysicsWorld::RaycastFromScreen(const Camera& camera, const Vec2& screenPoint,
                                     float maxDistance, int layerMask, RaycastHit& hit,
                                     bool queryTriggers) {
  return Raycast(camera.ScreenPointToRay(screenPoint), maxDistance, layerMask, hit, queryTriggers);
}

}  // namespace plat
