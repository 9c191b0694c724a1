#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"

namespace plat {

// Something drawn into the shadow map.
struct ShadowCaster {
  unsigned int vao = 0;
  int indexCount = 0;
  const Mat4* model = nullptr;
  Vec3 center{0.0f};  // bounding sphere in the world
  float radius = 0.0f;
  bool fit = true;  // counts when fitting the map to the casters
  bool doubleSided = false;
};

// The key light's soft shadow: an exponential shadow map fitted to the casters and blurred.
// It is a float colour target rather than a depth texture, because a software rasteriser
// filters colour far faster than it compares depth, and the exponential form blurs correctly.
class GlShadowMap {
 public:
  GlShadowMap() = default;
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;
  ~GlShadowMap();

  // False with the reason when a shader fails; a target the driver cannot render leaves
  // the map unavailable (Available() false) but is not an error.
  bool Init(bool gles, int size, std::string& error);
  bool Available() const { return available_; }

  // The corners of the part of the view worth shadowing.
  using ViewCorners = std::array<Vec3, 8>;

  // Fits the map to the casters within the view, unless the light names its own region, and
  // draws it; false when there is nothing to shadow. Leaves the framebuffer and viewport for
  // the caller to restore.
  bool Render(const KeyLight& light, const std::vector<ShadowCaster>& casters,
              const ViewCorners& view, RenderStats& stats);

  unsigned int Texture() const { return maps_[read_]; }
  // World to (u, v, depth) in the map, each 0..1.
  const Mat4& WorldToMap() const { return worldToMap_; }
  float TexelWorld() const { return texelWorld_; }
  float DepthBias() const { return texelWorld_ / depthRange_; }
  // Exponent scale over ln 2, per unit of map depth.
  float Sharpness() const { return sharpness_; }

 private:
  bool Fit(const KeyLight& light, const std::vector<ShadowCaster>& casters,
           const ViewCorners& view);
  void Blur(float softness, RenderStats& stats);

  bool gles_ = false, available_ = false;
  int size_ = 0;
  unsigned int casterProgram_ = 0, blurProgram_ = 0, emptyVao_ = 0;
  int casterMvp_ = -1, casterSharpness_ = -1, blurSource_ = -1, blurOffset_ = -1;
  // Casters are drawn into map 0 and blurred into map 1; read_ is the one to sample.
  unsigned int fbos_[2] = {0, 0}, maps_[2] = {0, 0}, depthBuffer_ = 0;
  int read_ = 0;
  Mat4 lightViewProj_{1.0f}, worldToMap_{1.0f};
  float texelWorld_ = 0.0f, depthRange_ = 1.0f, sharpness_ = 0.0f;
};

}  // namespace plat
