/*
 * Connects a collider component to the physics world: enabling registers it, disabling or
 * destroying it unregisters it, and changes in between mark the world dirty. Queries bring the
 * world up to date before reading the body. While world_ is null, the setters just store their
 * values.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"

namespace plat {

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Collider::~Collider() {
  if (world_) world_->Unregister(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // The shape keeps its size, so the structure is marked dirty instead of the shape.
  if (world_) world_->MarkStructureDirty();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_) world_->MarkShapeDirty(this);
}

Bounds Collider::bounds() const {
  if (!world_) return {};
  // Syncing comes before the checks because it may change the body and the child index they read.
  world_->EnsureSynced();
  if (!body_ || !body_->inWorld || childIndex_ < 0 || !body_->compound ||
      childIndex_ >= body_->compound->getNumChildShapes()) {
    return {};
  }
  btVector3 mn, mx;
  // A direct body's own shape is measured at the body's transform; otherwise the child's place in
  // the compound is applied first.
  if (body_->direct) {
    body_->body->getCollisionShape()->getAabb(body_->body->getWorldTransform(), mn, mx);
  } else {
    const btTransform t =
        body_->body->getWorldTransform() * body_->compound->getChildTransform(childIndex_);
    body_->compound->getChildShape(childIndex_)->getAabb(t, mn, mx);
  }
  // Corners (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and full size (2, 4, 6).
  return Bounds{FromBt((mn + mx) * 0.5f), FromBt(mx - mn)};
}

Rigidbody* Collider::attachedRigidbody() const {
  if (world_) world_->EnsureSynced();
  if (!body_ || body_->kind == PhysicsBody::Kind::kStatic) return nullptr;
  return body_->rigidbody.Get();
}

void Collider::ReadBaseFields(FieldReader& f) {
  // Starts from the current value and calls the setter only if the field was read, so an absent
  // field changes nothing.
  bool trigger = isTrigger_;
  if (f.Get("isTrigger", trigger)) SetIsTrigger(trigger);
  Vec3 c = center_;
  if (f.Get("center", c)) SetCenter(c);
  bool on = enabled();
  if (f.Get("enabled", on)) SetEnabled(on);
}

void Collider::Deserialize(FieldReader& f) { ReadBaseFields(f); }

void Collider::OnEnable() {
  // Without a physics world the collider stays unregistered.
  if (auto* w = engine().FindSystem<PhysicsWorld>()) w->Register(this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(this);
}

}  // namespace plat
