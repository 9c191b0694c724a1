#include "tools/liquid_volume.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/view/mesh_renderer.h"

namespace {

// How far the surface rocks, as a share of the liquid's height per unit of frequency above
// the calm value.
constexpr float kWaveShare = 0.12f;
constexpr float kCalmFrequency = 0.15f;
// Below this level nothing is drawn.
constexpr float kEmptyLevel = 0.002f;
// The glow is a tint, not a light: a third of the emission colour.
constexpr float kGlowShare = 0.35f;
constexpr float kFoamShare = 0.3f;
// The two liquid colours are two fragrances (or materials) stirred together: the surface shows
// both in equal shares, the side darkens from it to the second at the bottom.
constexpr float kSecondColourShare = 0.5f;

}  // namespace

void LiquidVolume::Deserialize(plat::FieldReader& f) {
  f.Get("level", level);
  f.Get("liquidColor1", liquidColor1);
  f.Get("liquidColor2", liquidColor2);
  f.Get("foamColor", foamColor);
  f.Get("emissionColor", emissionColor);
  f.Get("smokeColor", smokeColor);
  f.Get("liquidRaySteps", liquidRaySteps);
  f.Get("foamRaySteps", foamRaySteps);
  f.Get("turbulenceSpeed", turbulenceSpeed);
  f.Get("turbulenceFrequency", turbulenceFrequency);
  f.Get("extentsScale", extentsScale);
}

bool LiquidVolume::MeasureShape() {
  if (measured_) return true;
  auto* view = gameObject()->GetComponent<plat::MeshRenderer>();
  if (!view) return false;
  const plat::MeshData mesh = view->custom ? *view->custom : view->shape.Build();
  if (mesh.vertices.empty()) return false;
  minY_ = maxY_ = mesh.vertices.front().position.y;
  for (const auto& v : mesh.vertices) {
    minY_ = std::min(minY_, v.position.y);
    maxY_ = std::max(maxY_, v.position.y);
  }
  measured_ = true;
  return true;
}

float LiquidVolume::LevelHeight(float atLevel) const {
  const plat::Transform* t = transform();
  const float bottom = t->TransformPoint(plat::Vec3(0.0f, minY_, 0.0f)).y;
  const float top = t->TransformPoint(plat::Vec3(0.0f, maxY_, 0.0f)).y;
  return bottom + (top - bottom) * extentsScale.y * std::clamp(atLevel, 0.0f, 1.0f);
}

void LiquidVolume::LateUpdate() {
  auto* view = gameObject()->GetComponent<plat::MeshRenderer>();
  if (!view || !MeasureShape()) return;
  const float dt = engine().time().deltaTime;
  phase_ = std::fmod(phase_ + dt * turbulenceSpeed * 2.0f * std::numbers::pi_v<float>,
                     2.0f * std::numbers::pi_v<float>);
  const float bottom = LevelHeight(0.0f);
  const float height = LevelHeight(1.0f) - bottom;
  const float wave =
      std::max(0.0f, turbulenceFrequency - kCalmFrequency) * kWaveShare * height * std::sin(phase_);
  surfaceY_ = LevelHeight(level) + (level > kEmptyLevel ? wave : 0.0f);

  plat::Material& m = view->material;
  m.flags |= plat::kMaterialLiquid | plat::kMaterialDoubleSided;
  m.baseColor = liquidColor2;
  m.emission = plat::Color(plat::Vec3(emissionColor) * kGlowShare, 1.0f);
  m.liquid.bottomY = bottom;
  m.liquid.levelY = level > kEmptyLevel ? surfaceY_ : bottom - 1.0f;
  const plat::Color surface = glm::mix(liquidColor1, liquidColor2, kSecondColourShare);
  m.liquid.topColor = surface;
  // Seen from above the cut is the whole surface: mostly the liquid, lightened by its foam.
  m.liquid.foamColor = glm::mix(surface, foamColor, kFoamShare);
  m.liquid.foamHeight = std::max(0.002f, height * 0.06f);
}
