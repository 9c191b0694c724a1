#pragma once

#include "platform/scene/component.h"

// What a relay stands for: the rod's grinding collider, the mortar's inner volume, the
// water-drop target, or the palette's bottle sides.
enum class ColliderType {
  YanMo = 0,
  YMCover = 1,
  ShuiDi = 2,
  FragranceLeft = 3,
  FragranceRight = 4
};

// Turns physics contacts into bus messages or fragment list updates.
//   YanMo: a body colliding with it is posted as "YanMoHitObj".
//   YMCover (a trigger): breakable pieces entering it join GameManager.Fragments, leaving it
//     leave the list.
//   ShuiDi: a water drop's "Liquid" particles hitting it pulse the haptics, post
//     "DiluentWater" and give the drop back to the pool 2 s later.
// Template fields: "colliderType" (0..4; "type" names the component).
class ColliderHit : public plat::Component {
 public:
  OLF_COMPONENT(ColliderHit)

  ColliderType type = ColliderType::YanMo;

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void OnCollisionEnter(const plat::Collision& collision) override;
  void OnTriggerEnter(plat::Collider* other) override;
  void OnTriggerExit(plat::Collider* other) override;
  void OnParticleCollision(plat::GameObject* other) override;
};
