#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace plat {

bool PhysicsBody::Dynamic() const {
  if (kind != Kind::kRigid) return false;
  const Rigidbody* rb = rigidbody.Get();
  return rb && !rb->isKinematic();
}

Collider* PhysicsBody::ColliderAt(int childIndex) const {
  if (single) return single.Get();
  if (members.size() == 1) return members[0].Get();
  if (childIndex < 0 || childIndex >= static_cast<int>(members.size())) return nullptr;
  return members[childIndex].Get();
}

namespace {

bool Doomed(const GameObject* o) {
  for (; o; o = o->parent()) {
    if (o->destroyPending()) return true;
  }
  return false;
}

// Alive, on an active object, enabled, and not about to be destroyed.
bool Usable(const Component* c) { return c && c->isActiveAndEnabled() && !Doomed(c->gameObject()); }

bool Moved(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) > 1e-10f * (1.0f + glm::dot(a, a));
}
bool Turned(const Quat& a, const Quat& b) { return 1.0f - std::abs(glm::dot(a, b)) > 1e-7f; }

// The broadphase keeps padded boxes, so a heap of small pieces pairs nearly all with all. Test the
// tight boxes (already grown by the contact threshold) before the shapes; a pair apart drops its
// points, as the shape test would have.
void TightNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                       const btDispatcherInfo& info) {
  const btBroadphaseProxy* a = pair.m_pProxy0;
  const btBroadphaseProxy* b = pair.m_pProxy1;
  // Two bodies at rest keep what they had; most pairs in a settled heap end here.
  if (!static_cast<const btCollisionObject*>(a->m_clientObject)->isActive() &&
      !static_cast<const btCollisionObject*>(b->m_clientObject)->isActive()) {
    return;
  }
  if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
    if (pair.m_algorithm) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) {
        if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
      }
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet grows every broadphase box by one fixed contact threshold (2 cm), a good part of what a
// broken piece measures, so a bowl of pieces pairs each with many others. The contact
// points themselves are kept only within each shape's own, size-relative threshold; growing each
// box by that (never more than the fixed one) finds every pair that can make a point.
class TightBoxWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (m_forceUpdateAllAabbs || o->isActive()) UpdateTightAabb(o);
    }
  }

  void UpdateTightAabb(btCollisionObject* o) {
    const btCollisionShape* shape = o->getCollisionShape();
    const btScalar grow = std::min(gContactBreakingThreshold,
                                   shape->getContactBreakingThreshold(gContactBreakingThreshold));
    const btVector3 pad(grow, grow, grow);
    btVector3 mn, mx;
    shape->getAabb(o->getWorldTransform(), mn, mx);
    if (getDispatchInfo().m_useContinuous &&
        o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o->isStaticOrKinematicObject()) {
      btVector3 mn2, mx2;
      shape->getAabb(o->getInterpolationWorldTransform(), mn2, mx2);
      mn.setMin(mn2);
      mx.setMax(mx2);
    }
    mn -= pad;
    mx += pad;
    if (o->isStaticOrKinematicObject() || (mx - mn).length2() < btScalar(1e12)) {
      m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), mn, mx, m_dispatcher1);
    } else {
      // A body flung beyond any sensible size stops taking part, as Bullet's own update does.
      o->setActivationState(DISABLE_SIMULATION);
    }
  }
};

// Rolling and twisting resistance of a dynamic body: its smallest extent, up to a centimetre.
constexpr float kRollingResistance = 1.0f;
constexpr float kMostRollingResistance = 0.01f;

// Bullet damps by (1 - d)^dt; this gives the same loss per step as v / (1 + drag * dt).
float BulletDamping(float drag, float dt) {
  if (drag <= 0.0f) return 0.0f;
  const float keep = 1.0f / (1.0f + drag * dt);
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  // Bullet's pools are filled in at once; a shop needs far fewer than its 4096 of each, and
  // a crowded moment still gets more from the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setNearCallback(&TightNearCallback);
  // The broadphase tree pads its boxes by 5 cm so that small moves need no update; in a bowl of
  // pieces a few centimetres across nearly all would overlap. A few millimetres are enough.
  gDbvtMargin = btScalar(0.005);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<TightBoxWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  world_->setGravity(ToBt(gravity_));
  // Boxes of bodies at rest stay as they are; a body the game moves gets its box in PushPose.
  world_->setForceUpdateAllAabbs(false);
  world_->setInternalTickCallback(&PhysicsWorld::OnTick, this, false);
  layerMasks_.fill(-1);
  fixedDt_ = engine.time().fixedDeltaTime;
  // Components enabled before the world existed join it now.
  engine.scene().ForEachActiveComponent([this](Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c); col && !col->world_) Register(col);
    if (auto* rb = dynamic_cast<Rigidbody*>(&c); rb && !rb->world_) Register(rb);
  });
}

PhysicsWorld::~PhysicsWorld() {
  tearingDown_ = true;
  for (Collider* c : colliders_) {
    c->world_ = nullptr;
    c->body_ = nullptr;
  }
  for (Rigidbody* rb : rigidbodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
  }
  for (auto& b : bodies_) RemoveFromWorld(*b);
  bodies_.clear();
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* existing = engine.FindSystem<PhysicsWorld>()) return *existing;
  auto made = std::make_shared<PhysicsWorld>(engine);
  PhysicsWorld& ref = *made;
  engine.AddSystem(std::move(made));
  return ref;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  changed_ = true;
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_) {
    if (b->body && b->Dynamic()) ApplyRigidSettings(*b);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  if (ignore) {
    layerMasks_[a] &= ~(1 << b);
    layerMasks_[b] &= ~(1 << a);
  } else {
    layerMasks_[a] |= 1 << b;
    layerMasks_[b] |= 1 << a;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return (layerMasks_[a & 31] & (1 << (b & 31))) == 0;
}

int PhysicsWorld::bodyCount() const { return world_->getNumCollisionObjects(); }

// ---- registration ----

void PhysicsWorld::Register(Collider* c) {
  c->world_ = this;
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
    colliders_.push_back(c);
  structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
  Detach(c);
  std::erase(colliders_, c);
  c->world_ = nullptr;
  structureDirty_ = true;
}

void PhysicsWorld::Register(Rigidbody* rb) {
  rb->world_ = this;
  if (std::find(rigidbodies_.begin(), rigidbodies_.end(), rb) == rigidbodies_.end()) {
    rigidbodies_.push_back(rb);
  }
  structureDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
  if (PhysicsBody* b = rb->body_) {
    RemoveFromWorld(*b);
    b->doomed = true;
    for (auto& m : b->members) {
      if (Collider* c = m.Get()) c->body_ = nullptr;
    }
    b->members.clear();
  }
  rb->body_ = nullptr;
  std::erase(rigidbodies_, rb);
  rb->world_ = nullptr;
  structureDirty_ = true;
}

void PhysicsWorld::MarkShapeDirty(Collider* c) {
  if (c->body_) c->body_->needsRebuild = true;
  shapesDirty_ = true;
}

void PhysicsWorld::RigidbodySettingsChanged(Rigidbody* rb) {
  if (rb->body_ && rb->body_->body) ApplyRigidSettings(*rb->body_);
  // Triggers riding on this body switch between static and kinematic with it.
  for (auto& b : bodies_) {
    if (b->kind == PhysicsBody::Kind::kTrigger && b->rigidbody.Get() == rb) b->needsRebuild = true;
  }
  shapesDirty_ = true;
}

void PhysicsWorld::EnsureSynced() {
  if (structureDirty_ || shapesDirty_) SyncTransforms();
}

void PhysicsWorld::Detach(Collider* c) {
  PhysicsBody* b = c->body_;
  if (!b) return;
  if (b->kind == PhysicsBody::Kind::kRigid) {
    std::erase_if(b->members, [c](const Ref<Collider>& m) { return m.Get() == c || !m; });
    b->needsRebuild = true;
  } else {
    RemoveFromWorld(*b);
    b->doomed = true;
  }
  c->body_ = nullptr;
  c->childIndex_ = -1;
}

PhysicsBody* PhysicsWorld::NewBody() {
  bodies_.push_back(std::make_unique<PhysicsBody>());
  return bodies_.back().get();
}

void PhysicsWorld::RebuildMembership() {
  structureDirty_ = false;
  for (Rigidbody* rb : rigidbodies_) {
    const bool usable = Usable(rb);
    if (!rb->body_ && usable) {
      PhysicsBody* b = NewBody();
      b->kind = PhysicsBody::Kind::kRigid;
      b->rigidbody = rb;
      b->object = rb->gameObject();
      rb->body_ = b;
    } else if (rb->body_ && !usable) {
      PhysicsBody* b = rb->body_;
      RemoveFromWorld(*b);
      b->doomed = true;
      for (auto& m : b->members) {
        if (Collider* c = m.Get()) c->body_ = nullptr;
      }
      b->members.clear();
      rb->body_ = nullptr;
    }
  }
  for (Collider* c : colliders_) {
    PhysicsBody* want = nullptr;
    PhysicsBody* have = c->body_;
    if (Usable(c)) {
      Rigidbody* rb = c->gameObject()->GetComponentInParent<Rigidbody>();
      if (c->isTrigger()) {
        if (have && have->kind == PhysicsBody::Kind::kTrigger && !have->doomed) {
          want = have;
        } else {
          want = NewBody();
          want->kind = PhysicsBody::Kind::kTrigger;
          want->single = c;
          want->object = c->gameObject();
        }
        if (want->rigidbody.Get() != rb) {
          want->rigidbody = rb;
          want->needsRebuild = true;
        }
      } else if (rb) {
        want = rb->body_;
      } else if (have && have->kind == PhysicsBody::Kind::kStatic && !have->doomed) {
        want = have;
      } else {
        want = NewBody();
        want->kind = PhysicsBody::Kind::kStatic;
        want->single = c;
        want->object = c->gameObject();
      }
    }
    if (want != have) {
      Detach(c);
      if (want) {
        if (want->kind == PhysicsBody::Kind::kRigid) want->members.push_back(c);
        want->needsRebuild = true;
        c->body_ = want;
      }
    }
  }
  std::erase_if(bodies_, [this](const std::unique_ptr<PhysicsBody>& b) {
    if (!b->doomed) return false;
    RemoveFromWorld(*b);
    contacts_.Forget(b.get());
    return true;
  });
}

// ---- shapes and settings ----

void PhysicsWorld::RebuildShape(PhysicsBody& b) {
  b.needsRebuild = false;
  RemoveFromWorld(b);
  std::erase_if(b.members, [](const Ref<Collider>& m) { return !m; });
  Transform* bt = b.object->transform();
  const Vec3 bodyPos = bt->position();
  const Quat bodyRot = bt->rotation();
  const Quat invRot = glm::inverse(bodyRot);

  std::vector<Collider*> list;
  if (b.single) {
    list.push_back(b.single.Get());
  } else {
    for (auto& m : b.members) {
      if (Collider* c = m.Get()) list.push_back(c);
    }
  }
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<btTransform> locals;
  b.memberScales.clear();
  b.memberPositions.clear();
  b.memberRotations.clear();
  b.memberCenters.clear();
  Vec3 weighted(0.0f);
  float totalWeight = 0.0f;
  for (size_t i = 0; i < list.size(); ++i) {
    Collider* c = list[i];
    c->childIndex_ = static_cast<int>(i);
    Transform* ct = c->transform();
    const Vec3 scale = ct->lossyScale();
    Vec3 lp(0.0f);
    Quat lr(1, 0, 0, 0);
    if (ct != bt) {
      lp = invRot * (ct->position() - bodyPos);
      lr = invRot * ct->rotation();
    }
    b.memberScales.push_back(scale);
    b.memberPositions.push_back(lp);
    b.memberRotations.push_back(lr);
    b.memberCenters.push_back(c->center());
    const bool mayBeConcave = b.kind == PhysicsBody::Kind::kStatic;
    shapes.push_back(c->BuildShape(glm::abs(scale), mayBeConcave));
    const btTransform local = ToBt(lp + lr * (c->center() * scale), lr);
    locals.push_back(local);
    btVector3 mn, mx;
    shapes.back()->getAabb(local, mn, mx);
    const btVector3 ext = mx - mn;
    const float w = std::max(ext.x() * ext.y() * ext.z(), 1e-9f);
    weighted += FromBt((mn + mx) * 0.5f) * w;
    totalWeight += w;
  }
  b.com = (b.kind == PhysicsBody::Kind::kRigid && totalWeight > 0.0f) ? weighted / totalWeight
                                                                      : Vec3(0.0f);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
  for (size_t i = 0; i < shapes.size(); ++i) {
    btTransform t = locals[i];
    t.setOrigin(t.getOrigin() - ToBt(b.com));
    compound->addChildShape(t, shapes[i].get());
  }
  if (!b.body) {
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.empty.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
  }
  // A lone shape at the body's origin goes in directly: compounds cost more per contact.
  b.direct = false;
  if (shapes.size() == 1) {
    const btTransform& t = compound->getChildTransform(0);
    const bool upright = std::abs(t.getRotation().w()) > 1.0f - 1e-6f;
    if (upright && t.getOrigin().length2() < 1e-12f) {
      b.direct = true;
    } else if (upright && shapes[0]->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
      auto* hull = static_cast<btConvexHullShape*>(shapes[0].get());
      btVector3* pts = hull->getUnscaledPoints();
      for (int i = 0; i < hull->getNumPoints(); ++i) pts[i] += t.getOrigin();
      hull->recalcLocalAabb();
      b.direct = true;
    }
  }
  if (shapes.empty()) {
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    b.body->setCollisionShape(b.empty.get());
  } else {
    b.body->setCollisionShape(b.direct ? shapes[0].get()
                                       : static_cast<btCollisionShape*>(compound.get()));
  }
  // The old shapes go only once the body no longer points at them.
  b.compound = std::move(compound);
  b.shapes = std::move(shapes);
  const btTransform pose =
      ToBt(bodyPos, bodyRot) * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.lastPos = bodyPos;
  b.lastRot = bodyRot;
  b.poseKnown = true;
  ApplyRigidSettings(b);
  AddToWorld(b);
}

void PhysicsWorld::ApplyRigidSettings(PhysicsBody& b) {
  btRigidBody* body = b.body.get();
  b.resting = false;
  b.calmTime = 0.0f;
  changed_ = true;
  const Rigidbody* rb = b.rigidbody.Get();
  int flags = body->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (b.kind == PhysicsBody::Kind::kStatic || (b.kind == PhysicsBody::Kind::kTrigger && !rb)) {
    if (b.kind == PhysicsBody::Kind::kTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    body->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    body->forceActivationState(b.movedStatic ? ACTIVE_TAG : ISLAND_SLEEPING);
    return;
  }
  if (b.kind == PhysicsBody::Kind::kTrigger || rb->isKinematic()) {
    if (b.kind == PhysicsBody::Kind::kTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Bullet marks a massless body static; a kinematic one must stay in the moving list.
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
    return;
  }
  const bool wasFixed = body->isStaticOrKinematicObject();
  body->setCollisionFlags(flags);
  const float mass = std::max(rb->mass(), 1e-6f);
  btVector3 inertia(0, 0, 0);
  if (!b.shapes.empty()) {
    body->getCollisionShape()->calculateLocalInertia(mass, inertia);
  } else {
    inertia = btVector3(1, 1, 1) * (0.1f * mass);
  }
  body->setMassProps(mass, inertia);
  body->updateInertiaTensor();
  const int c = rb->constraints();
  body->setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                  (c & kFreezePositionZ) ? 0 : 1));
  body->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                   (c & kFreezeRotationZ) ? 0 : 1));
  body->setDamping(BulletDamping(rb->drag(), fixedDt_), BulletDamping(rb->angularDrag(), fixedDt_));
  body->setGravity(rb->useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
  body->setSleepingThresholds(0.1f, 0.3f);
  // Small fast pieces sweep instead of tunnelling through thin walls.
  btVector3 mn, mx;
  body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
  const btVector3 ext = mx - mn;
  const float smallest = std::max(0.0f, std::min({ext.x(), ext.y(), ext.z()}));
  body->setCcdMotionThreshold(smallest * 0.5f);
  body->setCcdSweptSphereRadius(smallest * 0.2f);
  // Broken pieces are not balls: without resistance to rolling and twisting a heap of them
  // keeps rocking on single points and never settles.
  const float rolling = std::min(kRollingResistance * smallest, kMostRollingResistance);
  body->setRollingFriction(rolling);
  body->setSpinningFriction(rolling);
  if (wasFixed) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ACTIVE_TAG);
  }
  body->activate(true);
}

void PhysicsWorld::AddToWorld(PhysicsBody& b) {
  if (b.inWorld || b.doomed || !b.body || !b.object) return;
  b.layer = b.object->layer() & 31;
  b.filterMask = layerMasks_[b.layer];
  world_->addRigidBody(b.body.get(), 1 << b.layer, b.filterMask);
  b.inWorld = true;
  changed_ = true;
  if (b.movedStatic) b.body->forceActivationState(ACTIVE_TAG);
  // A re-added sleeper wakes so its contacts are found again at once.
  if (b.Dynamic()) b.body->activate(true);
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& b) {
  if (!b.inWorld) return;
  // Whatever rested on it must find out that it is gone.
  if (!tearingDown_) {
    b.wakeTouching = true;
    WakeTouchingMarked();
  }
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
  b.idleSince = 0;
  b.contactsFrozen = false;
  changed_ = true;
}

// ---- per-step sync ----

void PhysicsWorld::CheckBody(PhysicsBody& b) {
  const bool keyUsable =
      b.kind == PhysicsBody::Kind::kRigid ? Usable(b.rigidbody.Get()) : Usable(b.single.Get());
  if (!keyUsable) {
    RemoveFromWorld(b);
    structureDirty_ = true;
    return;
  }
  if (b.kind == PhysicsBody::Kind::kTrigger &&
      b.single->gameObject()->GetComponentInParent<Rigidbody>() != b.rigidbody.Get()) {
    structureDirty_ = true;
  }
  Transform* bt = b.object->transform();
  const size_t n = b.single ? 1 : b.members.size();
  if (n != b.memberScales.size()) {
    b.needsRebuild = true;
    return;
  }
  Quat invRot(1, 0, 0, 0);
  Vec3 bodyPos(0.0f);
  bool haveBodyPose = false;
  for (size_t i = 0; i < n && !b.needsRebuild; ++i) {
    Collider* c = b.single ? b.single.Get() : b.members[i].Get();
    if (!Usable(c)) {
      structureDirty_ = true;
      b.needsRebuild = true;
      break;
    }
    Transform* ct = c->transform();
    if (Moved(ct->lossyScale(), b.memberScales[i])) b.needsRebuild = true;
    if (ct != bt) {
      if (!haveBodyPose) {
        invRot = glm::inverse(bt->rotation());
        bodyPos = bt->position();
        haveBodyPose = true;
      }
      if (Moved(invRot * (ct->position() - bodyPos), b.memberPositions[i]) ||
          Turned(invRot * ct->rotation(), b.memberRotations[i])) {
        b.needsRebuild = true;
      }
    }
  }
}

void PhysicsWorld::PushPose(PhysicsBody& b) {
  Transform* t = b.object->transform();
  const Vec3 p = t->position();
  const Quat q = t->rotation();
  if (b.poseKnown && !Moved(p, b.lastPos) && !Turned(q, b.lastRot)) return;
  const bool first = !b.poseKnown;
  changed_ = true;
  b.lastPos = p;
  b.lastRot = q;
  b.poseKnown = true;
  const btTransform pose = ToBt(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
  btRigidBody* body = b.body.get();
  body->setWorldTransform(pose);
  if (first || b.Dynamic()) body->setInterpolationWorldTransform(pose);
  if (b.Dynamic()) {
    Wake(b);
  } else if (body->isStaticObject() && !first) {
    b.movedStatic = true;
    b.stillSteps = 0;
    body->forceActivationState(ACTIVE_TAG);
    b.wakeTouching = true;  // what rests on it wakes before the next step
    anyWakeTouching_ = true;
  }
  if (b.inWorld) static_cast<TightBoxWorld&>(*world_).UpdateTightAabb(body);
}

void PhysicsWorld::SyncTransforms() {
  for (auto& b : bodies_) {
    if (!b->doomed) CheckBody(*b);
  }
  if (structureDirty_) RebuildMembership();
  shapesDirty_ = false;
  for (auto& b : bodies_) {
    if (b->doomed) continue;
    if (b->needsRebuild || !b->body) RebuildShape(*b);
    if (b->inWorld && (b->object->layer() & 31) != b->layer) {
      RemoveFromWorld(*b);
    } else if (b->inWorld && layerMasks_[b->layer] != b->filterMask) {
      RemoveFromWorld(*b);
    }
    AddToWorld(*b);
    PushPose(*b);
  }
}

void PhysicsWorld::WriteBack() {
  for (auto& b : bodies_) {
    if (b->doomed || !b->inWorld || !b->Dynamic() || !b->body->isActive()) continue;
    Transform* t = b->object->transform();
    const btTransform& w = b->body->getWorldTransform();
    const Quat q = FromBt(w.getRotation());
    const Vec3 p = FromBt(w.getOrigin()) - q * b->com;
    t->SetPosition(p);
    t->SetRotation(q);
    b->lastPos = p;
    b->lastRot = q;
  }
}

void PhysicsWorld::FixedStep(float dt) {
  fixedDt_ = dt;
  SyncTransforms();
  for (auto& b : bodies_) {
    if (b->inWorld && b->kind == PhysicsBody::Kind::kRigid) {
      b->preVelocity = FromBt(b->body->getLinearVelocity());
    }
  }
  if (anyWakeTouching_) WakeTouchingMarked();
  if (!changed_ && !AnyAwake()) {
    // Nothing was moved, changed or woken and nothing moves by itself: a step would leave every
    // pose and contact as it is.
    for (auto& b : bodies_) b->driven = false;
    return;
  }
  changed_ = false;
  world_->stepSimulation(dt, 0);
  WriteBack();
  for (PhysicsBody* b : struck_) {
    if (b->resting) Wake(*b);
  }
  struck_.clear();
  UpdateRest(dt);
  for (auto& b : bodies_) {
    b->driven = false;
    if (b->movedStatic && b->inWorld && ++b->stillSteps >= kStillStepsToSleep) {
      b->movedStatic = false;
      b->body->forceActivationState(ISLAND_SLEEPING);
      changed_ = true;
    }
  }
  if (++stepsSinceSweep_ >= kSweepEvery) {
    stepsSinceSweep_ = 0;
    DropIdlePairsNow();
  }
  contacts_.Dispatch();
}

// ---- resting ----

void PhysicsWorld::Wake(PhysicsBody& b) {
  if (!b.body) return;
  if (b.resting) {
    ApplyRigidSettings(b);  // gives back mass and inertia, from standstill
  } else {
    b.calmTime = 0.0f;
    b.body->activate(true);
    changed_ = true;
  }
}

void PhysicsWorld::Drive(PhysicsBody& b) {
  Wake(b);
  b.driven = true;
}

void PhysicsWorld::Rest(PhysicsBody& b) {
  btRigidBody* body = b.body.get();
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->clearForces();
  // Massless, Bullet treats it as a fixed obstacle: it joins no island and is never solved.
  body->setMassProps(0.0f, btVector3(0, 0, 0));
  body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  body->updateInertiaTensor();
  body->forceActivationState(ISLAND_SLEEPING);
  b.resting = true;
  changed_ = true;
}

bool PhysicsWorld::AnyAwake() const {
  for (const auto& b : bodies_) {
    if (b->inWorld && b->body->isActive() && (b->Dynamic() || b->movedStatic)) return true;
  }
  return false;
}

void PhysicsWorld::UpdateRest(float dt) {
  for (auto& p : bodies_) {
    PhysicsBody& b = *p;
    if (b.doomed || !b.inWorld || b.resting || !b.Dynamic()) continue;
    btRigidBody* body = b.body.get();
    if (!body->isActive()) {
      b.calmTime = 0.0f;  // asleep by Bullet's own rule
      continue;
    }
    const btTransform& w = body->getWorldTransform();
    const Vec3 pos = FromBt(w.getOrigin());
    const Quat rot = FromBt(w.getRotation());
    const float turn = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(rot, b.calmRot))));
    if (b.calmTime == 0.0f || glm::length(pos - b.calmPos) > kRestDrift || turn > kRestTurn) {
      b.calmPos = pos;
      b.calmRot = rot;
      b.calmTime = dt;
      continue;
    }
    b.calmTime += dt;
    if (b.calmTime >= kRestAfter) Rest(b);
  }
}

namespace {

PhysicsBody* BodyOf(const btCollisionObject* o) {
  return static_cast<PhysicsBody*>(o->getUserPointer());
}

// The speed at which the moving body `mover` meets a body at rest at the contact point.
float MeetingSpeed(const btCollisionObject* mover, const btVector3& at) {
  const btRigidBody* rb = btRigidBody::upcast(mover);
  if (!rb) return 0.0f;
  return rb->getVelocityInLocalPoint(at - rb->getCenterOfMassPosition()).length();
}

}  // namespace

void PhysicsWorld::NoteStruck(const btPersistentManifold& m, PhysicsBody& a, PhysicsBody& b) {
  if (a.resting == b.resting) return;
  PhysicsBody& still = a.resting ? a : b;
  const PhysicsBody& moving = a.resting ? b : a;
  const btCollisionObject* mover = a.resting ? m.getBody1() : m.getBody0();
  if (!mover->isActive() || !mover->hasContactResponse()) return;
  if (moving.driven) {
    struck_.push_back(&still);  // what the game pushes along pushes what it meets
    return;
  }
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& cp = m.getContactPoint(j);
    const btVector3& at = a.resting ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
    if (MeetingSpeed(mover, at) > kWakeSpeed) {
      struck_.push_back(&still);
      return;
    }
  }
}

namespace {

// Drops the broadphase pairs of two bodies that are both at rest and do not touch. A heap keeps
// many such pairs from its settling, and every step walks every pair and its manifold; a pair
// is found again as soon as one of the two moves.
class DropIdlePairs : public btOverlapCallback {
 public:
  bool processOverlap(btBroadphasePair& pair) override {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->isActive() || b->isActive()) return false;
    if (!pair.m_algorithm) return true;
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) {
      if (manifolds_[i]->getNumContacts() > 0) return false;
    }
    return true;
  }

 private:
  btManifoldArray manifolds_;
};

}  // namespace

void PhysicsWorld::DropIdlePairsNow() {
  DropIdlePairs drop;
  broadphase_->getOverlappingPairCache()->processAllOverlappingPairs(&drop, dispatcher_.get());
}

void PhysicsWorld::WakeTouchingMarked() {
  anyWakeTouching_ = false;
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    PhysicsBody* a = BodyOf(m->getBody0());
    PhysicsBody* b = BodyOf(m->getBody1());
    if (!a || !b || a->resting == b->resting) continue;
    PhysicsBody& still = a->resting ? *a : *b;
    const PhysicsBody& other = a->resting ? *b : *a;
    if (other.wakeTouching && !still.doomed) Wake(still);
  }
  for (auto& b : bodies_) b->wakeTouching = false;
}

void PhysicsWorld::OnTick(btDynamicsWorld* world, float) {
  auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
  self->struck_.clear();
  // A body found inactive at this read and the one before was inactive all through the step
  // between: Bullet left its contacts with other such bodies untouched.
  const uint32_t read = ++self->contactReads_;
  for (auto& b : self->bodies_) {
    if (!b->inWorld) continue;
    if (b->body->isActive()) {
      b->idleSince = 0;
    } else if (b->idleSince == 0) {
      b->idleSince = read;
    }
    b->contactsFrozen = b->idleSince != 0 && b->idleSince < read;
  }
  self->contacts_.Collect(*self->dispatcher_,
                          [self](const btPersistentManifold& m, PhysicsBody& a, PhysicsBody& b) {
                            self->NoteStruck(m, a, b);
                          });
}

}  // namespace plat
