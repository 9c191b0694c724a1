#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

// The liquid-volume renderer: a liquid filling the MeshRenderer's shape on the same object up
// to a level (0 empty, 1 the top of the shape), coloured from the bottom (colour 2) to the
// surface (colour 1) with a foam band, a glow, and a surface that rocks with the turbulence.
// Template fields: "level", "liquidColor1", "liquidColor2", "foamColor", "emissionColor",
// "smokeColor", "liquidRaySteps", "foamRaySteps", "turbulenceSpeed", "turbulenceFrequency",
// "extentsScale".
class LiquidVolume : public plat::Component {
 public:
  OLF_COMPONENT(LiquidVolume)

  float level = 0.5f;
  plat::Color liquidColor1{1.0f, 0.85f, 0.9f, 1.0f};
  plat::Color liquidColor2{0.95f, 0.6f, 0.75f, 1.0f};
  plat::Color foamColor{1.0f, 0.97f, 0.95f, 1.0f};
  plat::Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
  plat::Color smokeColor{1.0f, 1.0f, 1.0f, 0.0f};
  int liquidRaySteps = 10;
  int foamRaySteps = 7;
  float turbulenceSpeed = 1.2f;
  float turbulenceFrequency = 0.2f;
  // Stretches the height the level runs over (1: the shape's own height).
  plat::Vec3 extentsScale{1.0f};

  // World height of the surface as drawn this frame, the turbulence included.
  float surfaceY() const { return surfaceY_; }
  // World height the level would put the calm surface at.
  float LevelHeight(float atLevel) const;

  void Deserialize(plat::FieldReader& fields) override;
  void LateUpdate() override;

 private:
  // The shape's lowest and highest local y, measured once.
  bool MeasureShape();

  bool measured_ = false;
  float minY_ = 0.0f;
  float maxY_ = 1.0f;
  float phase_ = 0.0f;
  float surfaceY_ = 0.0f;
};
