#pragma once

#include <string_view>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace plat {

// Position, rotation and scale relative to the parent, and the object tree.
class Transform : public Component {
 public:
  OLF_COMPONENT(Transform)

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vec3 lossyScale() const;

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  // The world is right-handed with Y up; an object looks along its local -Z, as cameras do.
  Vec3 forward() const { return rotation() * Vec3(0, 0, -1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

  // Tree.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;
  // Finds a descendant by a path of child names such as "Top/Coin"; "" is this transform.
  Transform* Find(std::string_view path) const;

  void Deserialize(FieldReader& fields) override;

  // Copies position, rotation and scale (used when a transform is replaced by a subclass).
  void CopyLocalFrom(const Transform& other);

 protected:
  virtual void OnTransformChanged() {}

 private:
  friend class GameObject;
  void MarkDirty();

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
};

}  // namespace plat
