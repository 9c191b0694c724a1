#pragma once

#include <vector>

#include "frame/i_message.h"
#include "platform/anim/tween_handle.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class CapsuleCollider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace plat

// The grind step's pestle. A finger dragged across the screen pushes it around the mortar by a
// force at its "Bottom"; while it moves, its grinding collider ("YanmoCollider", relayed as
// "YanMoHitObj") splits the pieces it meets until they are small enough, then grinds them
// away into the liquid ("AddLiquid"). It keeps the grinding time, sends "AddLiquid" every
// pressed frame from 7 s of grinding on, and stirs the liquids ("LiquidWave").
// Shown by the pour when the pieces have settled; showing it frames the mortar.
// Template fields: "YanmoCollider" (path; the child of that name when absent), "dragZ" (the
// sign of the world z push of an upward drag, default 1: the scene's camera decides it).
class GrindingRodControl : public plat::Component, public Frame::IMessage {
 public:
  OLF_COMPONENT(GrindingRodControl)

  plat::Ref<plat::Rigidbody> rigidbody;
  plat::Ref<plat::CapsuleCollider> capsuleCollider;
  plat::Ref<plat::CapsuleCollider> YanmoCollider;
  plat::Ref<plat::Transform> bottom;
  bool isStarted = false;
  bool StartGrind = false;
  plat::Vec2 lastPos{0.0f};
  float GrindingRodTime = 0.0f;
  float time = 1.2f;
  float Number = 0.0f;
  std::vector<plat::Ref<plat::GameObject>> objs;
  plat::TweenHandle tween;
  plat::TweenHandle tween1;
  float dragZ = 1.0f;

  static constexpr float kBodyRadius = 1.35f;
  static constexpr float kBodyRadiusPressed = 2.6f;
  static constexpr float kGrindRadius = 0.56f;
  // Pixels of pointer travel per frame above which the finger counts as moving.
  static constexpr float kStill = 0.1f;
  static constexpr float kMaxDrag = 20.0f;
  static constexpr float kForce = 1.1f;
  static constexpr float kWaveScale = 30.0f;
  static constexpr float kLiquidAfter = 7.0f;
  static constexpr float kHeight = 1.425f;
  // Split cool-downs after an odd and an even count of splits.
  static constexpr float kOddCooldown = 0.06f;
  static constexpr float kEvenCooldown = 0.12f;
  // Pieces at or below this world height have fallen out of the mortar.
  static constexpr float kFallenHeight = 1.0f;
  // The main camera's pose that frames the mortar.
  static constexpr int kMortarPose = 4;

  // The force an upward and rightward drag of d pixels applies, clamped per axis.
  plat::Vec3 DragForce(const plat::Vec2& d) const;
  // A body reached the grinding collider.
  void OnHit(plat::Transform* piece);

  void message(const Frame::s_message& msg) override;
  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetGrindActive(bool active);
  void SetBodyRadius(float radius);
  void SendAddLiquid();
  bool registered_ = false;
};
