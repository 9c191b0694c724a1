#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace plat {
namespace {

constexpr size_t kMaxPointsPerPair = 4;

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

void ContactTracker::Collect(btDispatcher& dispatcher) {
  current_.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const auto* ba = static_cast<const PhysicsBody*>(m->getBody0()->getUserPointer());
    const auto* bb = static_cast<const PhysicsBody*>(m->getBody1()->getUserPointer());
    if (!ba || !bb || ba->doomed || bb->doomed) continue;
    const Rigidbody* ra = Owner(*ba);
    const Rigidbody* rb = Owner(*bb);
    if (ra && ra == rb) continue;  // a body's own trigger against its own shapes
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      Collider* ca = ba->ColliderAt(cp.m_index0);
      Collider* cb = bb->ColliderAt(cp.m_index1);
      if (!ca || !cb || ca == cb) continue;
      Pair p;
      ContactPoint pt;
      pt.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
      pt.normal = FromBt(cp.m_normalWorldOnB);
      pt.separation = cp.getDistance();
      Vec3 impulse = FromBt(cp.m_normalWorldOnB) * cp.getAppliedImpulse();
      Vec3 va = ba->preVelocity, vb = bb->preVelocity;
      uint64_t ka = Ref<Collider>(ca).Key(), kb = Ref<Collider>(cb).Key();
      if (ka > kb) {
        std::swap(ca, cb);
        std::swap(ka, kb);
        std::swap(va, vb);
        pt.normal = -pt.normal;
        impulse = -impulse;
      }
      p.keyA = ka;
      p.keyB = kb;
      p.a = ca;
      p.b = cb;
      p.trigger = ca->isTrigger() || cb->isTrigger();
      p.sendTrigger = p.trigger && (ra || rb);
      p.sendCollision = !p.trigger && (ba->Dynamic() || bb->Dynamic());
      p.points.push_back(pt);
      p.impulseOnA = impulse;
      p.velocityA = va;
      p.velocityB = vb;
      current_.push_back(std::move(p));
    }
  }
  // One entry per pair of colliders, its points and impulses merged.
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
  });
  size_t out = 0;
  for (size_t i = 0; i < current_.size(); ++i) {
    if (out > 0 && current_[out - 1].keyA == current_[i].keyA &&
        current_[out - 1].keyB == current_[i].keyB) {
      Pair& into = current_[out - 1];
      into.impulseOnA += current_[i].impulseOnA;
      if (into.points.size() < kMaxPointsPerPair) into.points.push_back(current_[i].points[0]);
    } else {
      if (out != i) current_[out] = std::move(current_[i]);
      ++out;
    }
  }
  current_.resize(out);
}

void ContactTracker::Dispatch() {
  std::vector<Pair> now = std::move(current_);
  current_.clear();
  std::vector<Pair> before = std::move(previous_);
  previous_ = now;
  auto less = [](const Pair& x, const Pair& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
  };
  size_t i = 0, j = 0;
  while (i < now.size() || j < before.size()) {
    if (j >= before.size() || (i < now.size() && less(now[i], before[j]))) {
      const Pair& p = now[i++];
      if (!Live(p.a) || !Live(p.b)) continue;
      if (p.sendTrigger) SendTrigger(p, true);
      if (p.sendCollision) SendCollision(p);
    } else if (i >= now.size() || less(before[j], now[i])) {
      const Pair& p = before[j++];
      if (p.sendTrigger && Live(p.a) && Live(p.b)) SendTrigger(p, false);
    } else {
      ++i;
      ++j;
    }
  }
}

void ContactTracker::Clear() {
  current_.clear();
  previous_.clear();
}

void ContactTracker::SendTrigger(const Pair& p, bool enter) {
  Collider* a = p.a.Get();
  Collider* b = p.b.Get();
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
  Collision forA;
  forA.collider = p.b;
  forA.rigidbody = p.b->attachedRigidbody();
  forA.thisCollider = p.a;
  forA.contacts = p.points;
  forA.relativeVelocity = p.velocityB - p.velocityA;
  forA.impulse = p.impulseOnA;
  Collision forB;
  forB.collider = p.a;
  forB.rigidbody = p.a->attachedRigidbody();
  forB.thisCollider = p.b;
  forB.contacts = p.points;
  for (ContactPoint& c : forB.contacts) c.normal = -c.normal;
  forB.relativeVelocity = -forA.relativeVelocity;
  forB.impulse = -p.impulseOnA;
  Collider* a = p.a.Get();
  Collider* b = p.b.Get();
  Notify(a, [&](Component& c) { c.OnCollisionEnter(forA); });
  if (!p.b || !p.a) return;
  Notify(b, [&](Component& c) { c.OnCollisionEnter(forB); });
}

}  // namespace plat
