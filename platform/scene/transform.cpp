/*
 * Keeps an object's place in a scene tree as local position, rotation and scale, and derives world
 * values from them on demand. Setters store a local value, mark the cached world matrix of the
 * object and its descendants stale, then call a change hook. Reading the matrix rebuilds it by way
 * of the parent chain. World setters convert into the parent's space and end in the local ones.
 * Tree links live in the game objects, which the tree methods here query or ask to change.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"

namespace plat {

// The early return relies on descendants of a dirty node being dirty already: reading a child's
// matrix refreshes its ancestors first, so a clean node normally sits under clean ones. This keeps
// repeated moves between reads from walking the subtree again.
void Transform::MarkDirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  if (!gameObject()) return;
  for (GameObject* child : gameObject()->children()) child->transform()->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
  OnTransformChanged();
}

void Transform::SetLocalRotation(const Quat& q) {
  // Unit length matters because mat4_cast and the rotation products assume it; otherwise rounding
  // errors would creep in as scale or skew.
  localRotation_ = glm::normalize(q);
  MarkDirty();
  OnTransformChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
  OnTransformChanged();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Applied right to left: scale, then rotate, then translate, and after that the parent's
    // matrix. The recursion stops at the first clean ancestor.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    Transform* p = parent();
    world_ = p ? p->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& p) {
  Transform* par = parent();
  // The w of 1 lets the parent's translation take part in the conversion.
  SetLocalPosition(par ? Vec3(par->worldToLocalMatrix() * Vec4(p, 1.0f)) : p);
}

Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
  Transform* p = parent();
  // World rotation is parent times local, so the local one is the parent's inverse times q, in
  // that order.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

// Multiplies scales per axis and ignores rotation, so it is approximate when a rotated child sits
// under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // A target at this very position gives no direction, and normalising a zero vector would yield
  // NaNs.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(glm::quatLookAtRH(glm::normalize(dir), worldUp));
}

Transform* Transform::parent() const {
  GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
  return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  GameObject* target = newParent ? newParent->gameObject() : nullptr;
  if (target == self->parent()) return;
  for (GameObject* o = target; o; o = o->parent()) {
    if (o == self) return;  // never under its own descendant
  }
  // World values must be read before the link changes, as they depend on the old parent.
  Vec3 wp{};
  Quat wr{};
  Vec3 ws{};
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  self->SetParentInternal(target, -1);
  // Clearing the flag forces MarkDirty past its early return, so the whole subtree is marked under
  // the new parent.
  worldDirty_ = false;
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1.0f);
    // A world scale of 6 under a parent scale of 3 becomes 2 locally. An axis where the parent is
    // 0 takes the world value undivided.
    SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  OnTransformChanged();
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& c = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return c[index]->transform();
}

int Transform::GetSiblingIndex() const {
  GameObject* self = gameObject();
  const auto& list = self->parent() ? self->parent()->children() : self->scene().roots();
  auto it = std::find(list.begin(), list.end(), self);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = gameObject();
  self->SetParentInternal(self->parent(), index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent()) t = t->parent();
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == other) return true;
  }
  return false;
}

// For "Top/Coin" the first pass matches "Top" and leaves "Coin", the second matches "Coin" and
// leaves nothing. There is no backtracking: of several children sharing a name, the first not
// awaiting destruction is followed.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (GameObject* child : cur->gameObject()->children()) {
      if (child->name() == part && !child->destroyPending()) {
        next = child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

void Transform::CopyLocalFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  worldDirty_ = true;
}

// A field that is absent keeps its current value. Rotation is read as Euler angles in degrees.
void Transform::Deserialize(FieldReader& fields) {
  Vec3 v;
  if (fields.Get("position", v)) SetLocalPosition(v);
  if (fields.Get("rotation", v)) SetLocalEulerAngles(v);
  if (fields.Get("scale", v)) SetLocalScale(v);
}

}  // namespace plat
