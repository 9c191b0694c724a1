#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

// The palette's measuring scale beside the bowl: a tube whose fill stands where the mortar's
// liquid level reads on the same scale as the marks, in the liquid's own colour, so the player
// sees the liquid climb towards each mark. It shows only while the palette is dosed.
// Template fields: "fill" (path of the fill, a unit-tall mesh standing on its middle), "body"
// (path of the object that holds everything shown).
class ScaleGauge : public plat::Component {
 public:
  OLF_COMPONENT(ScaleGauge)

  plat::Ref<plat::Transform> fill;
  plat::Ref<plat::GameObject> body;

  // The height the fill reaches for the current mortar level (in the scale's frame).
  float shownHeight() const { return shownHeight_; }

  void Deserialize(plat::FieldReader& fields) override;
  void LateUpdate() override;

 private:
  float shownHeight_ = 0.0f;
};
