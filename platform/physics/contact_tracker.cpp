/*
 * Turns Bullet's contact manifolds into enter and exit calls on components. Collect builds a list
 * of touching collider pairs, sorted by key and free of duplicates; Dispatch walks it alongside
 * the previous list and reports the differences. Dispatch has to follow its Collect before the
 * next one, because pairs refer to contact points by index in points_. Forget detaches a body from
 * the remembered pairs.
 */
#include "platform/physics/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace plat {
namespace {

constexpr int kMaxPoints = 4;  // a pair's points kept for its collision report

// A pending ancestor dooms the object as well, so the whole chain of parents is checked.
bool Doomed(const GameObject* o) {
  for (; o; o = o->parent()) {
    if (o->destroyPending()) return true;
  }
  return false;
}

const Rigidbody* Owner(const PhysicsBody& b) {
  return b.kind == PhysicsBody::Kind::kStatic ? nullptr : b.rigidbody.Get();
}

// Every component that hears about this collider's contacts: its own object's, and its
// body's object's when the collider sits on a child.
std::vector<Ref<Component>> Listeners(Collider* c) {
  std::vector<Ref<Component>> out;
  GameObject* o = c->gameObject();
  for (const auto& comp : o->components()) out.emplace_back(comp.get());
  if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != o) {
    for (const auto& comp : rb->gameObject()->components()) out.emplace_back(comp.get());
  }
  return out;
}

// Works on a list of references taken beforehand, since a callback may add or destroy components.
// Each one is looked up again just before its call, so one that died or was switched off by an
// earlier callback is skipped.
template <class Fn>
void Notify(Collider* c, Fn&& fn) {
  for (const Ref<Component>& ref : Listeners(c)) {
    Component* comp = ref.Get();
    if (!comp || !comp->gameObject()->activeInHierarchy() || Doomed(comp->gameObject())) continue;
    fn(*comp);
  }
}

bool Live(const Ref<Collider>& c) { return c && !Doomed(c->gameObject()); }

}  // namespace

void ContactTracker::Collect(
    btDispatcher& dispatcher,
    const std::function<void(const btPersistentManifold&, PhysicsBody&, PhysicsBody&)>& each) {
  // Emptying points_ invalidates the point indices in previous_, which is why kept pairs lose
  // their points further down.
  current_.clear();
  points_.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    // A manifold can exist while its shapes are merely close, without a contact point.
    if (np == 0) continue;
    auto* ba = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
    auto* bb = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
    if (!ba || !bb || ba->doomed || bb->doomed) continue;
    if (ba->contactsFrozen && bb->contactsFrozen) continue;  // its pairs are kept below
    // Called before pairs are sorted out, so it also sees manifolds that lead to no report.
    if (each) each(*m, *ba, *bb);
    const Rigidbody* ra = Owner(*ba);
    const Rigidbody* rb = Owner(*bb);
    if (ra && ra == rb) continue;          // a body's own trigger against its own shapes
    const size_t first = current_.size();  // this manifold's pairs start here
    // Bodies of one collider each (nearly all) name the same pair at every point.
    const bool plain =
        (ba->single || ba->members.size() == 1) && (bb->single || bb->members.size() == 1);
    Collider* plainA = plain ? ba->ColliderAt(0) : nullptr;
    Collider* plainB = plain ? bb->ColliderAt(0) : nullptr;
    if (plain && (!plainA || !plainB || plainA == plainB)) continue;
    const bool eitherDynamic = ba->Dynamic() || bb->Dynamic();
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      // In a compound body the contact's child index tells which collider was hit.
      Collider* ca = plain ? plainA : ba->ColliderAt(cp.m_index0);
      Collider* cb = plain ? plainB : bb->ColliderAt(cp.m_index1);
      if (!ca || !cb || ca == cb) continue;
      ContactPoint pt;
      // The two surface points differ when shapes overlap or have a gap; the report uses the
      // middle.
      pt.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
      pt.normal = FromBt(cp.m_normalWorldOnB);
      pt.separation = cp.getDistance();
      Vec3 impulse = FromBt(cp.m_normalWorldOnB) * cp.getAppliedImpulse();
      Vec3 va = ba->preVelocity, vb = bb->preVelocity;
      // Keys give a pair one fixed order, whichever way round Bullet lists the bodies.
      uint64_t ka = Ref<Collider>(ca).Key(), kb = Ref<Collider>(cb).Key();
      const PhysicsBody* pa = ba;
      const PhysicsBody* pb = bb;
      // The smaller key becomes side A. The normal and the impulse point from B towards A, so they
      // flip with the swap. ra and rb stay as they were, because the flags below just ask whether
      // either exists.
      if (ka > kb) {
        std::swap(pa, pb);
        std::swap(ca, cb);
        std::swap(ka, kb);
        std::swap(va, vb);
        pt.normal = -pt.normal;
        impulse = -impulse;
      }
      // Points of one manifold nearly always belong to one pair of colliders.
      Pair* same = nullptr;
      for (size_t k = first; k < current_.size() && !same; ++k) {
        if (current_[k].keyA == ka && current_[k].keyB == kb) same = &current_[k];
      }
      if (same) {
        // The impulse is added even when there is no room left for the point.
        same->impulseOnA += impulse;
        if (same->numPoints < kMaxPoints) {
          same->point[same->numPoints++] = static_cast<uint32_t>(points_.size());
          points_.push_back(pt);
        }
        continue;
      }
      Pair& p = current_.emplace_back();
      p.keyA = ka;
      p.keyB = kb;
      p.a = ca;
      p.b = cb;
      p.bodyA = pa;
      p.bodyB = pb;
      p.trigger = ca->isTrigger() || cb->isTrigger();
      // A trigger pair needs at least one side with a rigidbody; a solid pair needs a dynamic one,
      // so two kinematic bodies report no collision. The two flags exclude each other.
      p.sendTrigger = p.trigger && (ra || rb);
      p.sendCollision = !p.trigger && eitherDynamic;
      p.point[0] = static_cast<uint32_t>(points_.size());
      p.numPoints = 1;
      points_.push_back(pt);
      p.impulseOnA = impulse;
      p.velocityA = va;
      p.velocityB = vb;
    }
  }
  // One entry per pair of colliders, ordered by keys, its points and impulses merged.
  order_.resize(current_.size());
  for (size_t i = 0; i < order_.size(); ++i) {
    // Sorting these small entries avoids moving whole pairs about.
    order_[i] = Order{current_[i].keyA, current_[i].keyB, static_cast<uint32_t>(i)};
  }
  std::sort(order_.begin(), order_.end(), [](const Order& x, const Order& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
  });
  merged_.clear();
  for (const Order& o : order_) {
    const Pair& from = current_[o.index];
    // Equal keys are neighbours after the sort, so comparing with the last merged pair is enough.
    // Two manifolds with 3 points each give one pair with 4 points and the impulses of both.
    if (!merged_.empty() && merged_.back().keyA == from.keyA && merged_.back().keyB == from.keyB) {
      Pair& into = merged_.back();
      into.impulseOnA += from.impulseOnA;
      for (int k = 0; k < from.numPoints && into.numPoints < kMaxPoints; ++k) {
        into.point[into.numPoints++] = from.point[k];
      }
    } else {
      merged_.push_back(from);
    }
  }
  // The pairs of unread manifolds are the last read's, as it found them; both lists are in key
  // order, so they merge in one pass.
  auto kept = [](const Pair& p) {
    // Forget clears body pointers, so a pair of a forgotten body fails here before the pointer is
    // followed, and then counts as ended.
    return p.bodyA && p.bodyB && p.bodyA->contactsFrozen && p.bodyB->contactsFrozen;
  };
  auto less = [](const Pair& x, const Pair& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
  };
  current_.clear();
  size_t i = 0;
  for (const Pair& old : previous_) {
    // An old pair that isn't kept must show up among the fresh ones, or Dispatch takes it as
    // ended.
    if (!kept(old)) continue;
    while (i < merged_.size() && less(merged_[i], old)) current_.push_back(merged_[i++]);
    // The fresh pair stays at i and is added by a later pass of the inner loop or by the insert at
    // the end. Fresh keys 2 and 5 with a kept 3 come out as 2, 3, 5.
    if (i < merged_.size() && !less(old, merged_[i])) continue;  // read again: the fresh one counts
    Pair& k = current_.emplace_back(old);
    k.numPoints = 0;  // its points were last step's; a kept pair is never reported as new
  }
  // Fresh pairs beyond the last kept one are still waiting here.
  current_.insert(current_.end(), merged_.begin() + static_cast<std::ptrdiff_t>(i), merged_.end());
}

// Has to run before the body is freed: the next Collect reads contactsFrozen through these
// pointers. The pointers are compared here, not followed.
void ContactTracker::Forget(const PhysicsBody* body) {
  // The pairs stay, so the next step still reports their end.
  for (Pair& p : previous_) {
    if (p.bodyA == body) p.bodyA = nullptr;
    if (p.bodyB == body) p.bodyB = nullptr;
  }
}

void ContactTracker::Dispatch() {
  // Both lists move into locals and previous_ is set before any callback runs. A callback that
  // leads to Forget or Clear therefore changes the stored lists without disturbing this walk.
  std::vector<Pair> now = std::move(current_);
  current_.clear();
  std::vector<Pair> before = std::move(previous_);
  previous_ = now;
  auto less = [](const Pair& x, const Pair& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
  };
  size_t i = 0, j = 0;
  // With (1,2) and (3,4) now and (1,2) and (2,5) before, (1,2) is passed over, (2,5) has ended and
  // (3,4) is new.
  while (i < now.size() || j < before.size()) {
    if (j >= before.size() || (i < now.size() && less(now[i], before[j]))) {
      const Pair& p = now[i++];
      if (!Live(p.a) || !Live(p.b)) continue;
      if (p.sendTrigger) SendTrigger(p, true);
      // No trigger call was made for a pair with this flag, so the references checked above still
      // hold.
      if (p.sendCollision) SendCollision(p);
    } else if (i >= now.size() || less(before[j], now[i])) {
      // An ended contact is reported for triggers alone; solid pairs have no exit call here.
      const Pair& p = before[j++];
      if (p.sendTrigger && Live(p.a) && Live(p.b)) SendTrigger(p, false);
    } else {
      // Still touching: neither side hears anything.
      ++i;
      ++j;
    }
  }
  // The old list's storage takes the next step's contacts.
  if (current_.capacity() == 0) {
    before.clear();
    current_ = std::move(before);
  }
}

// Forgets the contacts without sending exits; pairs still touching at the next Collect count as
// new.
void ContactTracker::Clear() {
  current_.clear();
  previous_.clear();
}

void ContactTracker::SendTrigger(const Pair& p, bool enter) {
  Collider* a = p.a.Get();
  Collider* b = p.b.Get();
  // Each side is handed the other's collider. The reference is tested before each call because an
  // earlier handler may have destroyed that collider.
  Notify(a, [&](Component& c) {
    if (!p.b) return;
    enter ? c.OnTriggerEnter(p.b.Get()) : c.OnTriggerExit(p.b.Get());
  });
  if (!p.b || !p.a) return;
  Notify(b, [&](Component& c) {
    if (!p.a) return;
    enter ? c.OnTriggerEnter(p.a.Get()) : c.OnTriggerExit(p.a.Get());
  });
}

void ContactTracker::SendCollision(const Pair& p) {
  // Both reports are complete before the first handler runs, so what A's handlers do can't change
  // what B is told.
  Collision forA;
  forA.collider = p.b;
  forA.rigidbody = p.b->attachedRigidbody();
  forA.thisCollider = p.a;
  for (int k = 0; k < p.numPoints; ++k) forA.contacts.push_back(points_[p.point[k]]);
  // Velocity of the other side as seen from this one: with A at rest and B falling at 3, A gets 3
  // downwards and B gets 3 upwards.
  forA.relativeVelocity = p.velocityB - p.velocityA;
  forA.impulse = p.impulseOnA;
  Collision forB;
  forB.collider = p.a;
  forB.rigidbody = p.a->attachedRigidbody();
  forB.thisCollider = p.b;
  forB.contacts = forA.contacts;
  // B's copy turns the normals round, so in both reports they point towards the receiver.
  for (ContactPoint& c : forB.contacts) c.normal = -c.normal;
  forB.relativeVelocity = -forA.relativeVelocity;
  forB.impulse = -p.impulseOnA;
  Collider* a = p.a.Get();
  Collider* b = p.b.Get();
  Notify(a, [&](Component& c) { c.OnCollisionEnter(forA); });
  // A's handlers may have destroyed either collider; B is then not told.
  if (!p.b || !p.a) return;
  Notify(b, [&](Component& c) { c.OnCollisionEnter(forB); });
}

}  // namespace plat
