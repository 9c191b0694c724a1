#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace plat {

// Handles issued by a Renderer; 0 is "none".
using MeshId = uint32_t;
using TextureId = uint32_t;

// Right-handed world, Y up. The camera looks along its local -Z with +Y up, so an identity
// rotation looks towards -Z.
struct CameraView {
  Vec3 position{0.0f, 0.0f, 5.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fovY = 60.0f;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 100.0f;
  int viewportWidth = 540;  // pixels of the drawable
  int viewportHeight = 960;
};

struct KeyLight {
  // The way the light travels: down from the upper left, a little away from the camera.
  Vec3 direction{0.4f, -1.0f, -0.5f};
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 0.65f;
  // A shadow map: every opaque item casts and receives. On a software rasteriser it costs
  // about as much as the rest of a simple frame; ShadowBlob is the cheap alternative.
  bool shadows = true;
  float shadowSoftness = 1.0f;   // edge blur, 0 (hard) to 1.5 (softest)
  float shadowStrength = 0.85f;  // 1 removes all key light in shadow
  // The region the map covers. A radius of 0 fits it to the casters in view, which spreads
  // its texels thin; naming what the camera frames gives crisp shadows there.
  Vec3 shadowCenter{0.0f};
  float shadowRadius = 0.0f;
};

enum MaterialFlags : uint32_t {
  kMaterialUnlit = 1u << 0,           // base colour plus emission, no lighting
  kMaterialDoubleSided = 1u << 1,     // no back-face culling; glass draws its inside first
  kMaterialGlassHighlight = 1u << 2,  // fresnel edge and a bright streak, for glass
  // Left out when fitting the shadow region: floors and walls, which only receive.
  kMaterialNoShadowCast = 1u << 3,
  kMaterialNoShadowReceive = 1u << 4,
  // Cut at LiquidLook::levelY, with a two-colour gradient and a foam band; draw it opaque
  // and double-sided, inside its glass. It casts a shadow but receives none.
  kMaterialLiquid = 1u << 5,
};

// A liquid filling its mesh up to a world height, seen through a cut whose inside shows
// the foam colour as its surface.
struct LiquidLook {
  float bottomY = 0.0f;  // world height where the gradient starts (baseColor)
  float levelY = 1.0f;   // world height of the surface; fragments above are cut away
  Color topColor{1.0f};  // colour at the surface
  Color foamColor{1.0f};
  float foamHeight = 0.02f;  // world units under the surface drawn as foam
};

// Colours are sRGB, as designers write them; the lit shader works in linear light.
struct Material {
  Color baseColor{1.0f};
  float shininess = 24.0f;  // Blinn-Phong exponent
  // Highlight strength. 0 makes the material matte: lit per vertex, without highlight or
  // rim light, the cheapest look for walls, floors and wood.
  float specular = 0.25f;
  Color emission{0.0f};     // added after lighting; alpha unused
  float opacity = 1.0f;     // below 1 the item draws in the transparent pass
  uint32_t flags = 0;
  LiquidLook liquid;
};

struct MeshItem {
  MeshId mesh = 0;
  Mat4 model{1.0f};
  Material material;
  // Scenery: it has kept its place and look for a while and probably will, so a renderer may
  // keep its pixels from one frame to the next instead of drawing it again.
  bool still = false;
};

// A camera-facing quad centred on position; size is its full width in world units.
struct Particle {
  Vec3 position{0.0f};
  float size = 0.1f;
  Color color{1.0f};
  float rotation = 0.0f;  // radians, around the view direction
};

struct ParticleBatch {
  TextureId texture = 0;  // 0 draws a soft round dot
  bool additive = false;
  std::vector<Particle> particles;
};

// A soft dark disc lying on a surface under an object. Far cheaper than the key light's
// shadow map on a software rasteriser, since it touches only its own pixels.
struct ShadowBlob {
  Vec3 center{0.0f};  // on the surface
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float radius = 0.1f;
  float opacity = 0.35f;
};

// UI vertices are in drawable pixels, origin top-left; uv (0, 0) is the image's top-left.
// Colour is sRGB with straight alpha, multiplied by the texture.
struct UiVertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  Color color{1.0f};
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;  // origin top-left
};

// A run of UiList::vertices, drawn as a triangle list (three vertices per triangle).
struct UiBatch {
  TextureId texture = 0;  // 0 is plain white
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  bool clip = false;  // draw only inside scissor
  PixelRect scissor;
};

struct UiList {
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;

  void Clear() {
    vertices.clear();
    batches.clear();
  }
};

// Everything one frame draws. Clear() keeps the storage, so refilling it each frame is cheap.
struct DrawList {
  CameraView camera;
  Color clearColor{0.965f, 0.890f, 0.847f, 1.0f};  // blush
  KeyLight light;
  Color ambient{0.74f, 0.70f, 0.74f, 1.0f};
  float rimLight = 0.25f;
  std::vector<MeshItem> opaque;
  std::vector<MeshItem> transparent;  // any order; sorted back to front when drawn
  std::vector<ShadowBlob> blobs;      // drawn over the opaque items, under the transparent ones
  Color blobColor{0.231f, 0.165f, 0.247f, 1.0f};  // plum
  std::vector<ParticleBatch> particles;
  UiList ui;

  void Clear() {
    opaque.clear();
    transparent.clear();
    blobs.clear();
    particles.clear();
    ui.Clear();
  }
};

}  // namespace plat
