#pragma once

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh.h"

namespace plat {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

// A sprite's texture rectangle: min is its top-left, max its bottom-right corner.
struct SpriteUv {
  Vec2 min{0.0f};
  Vec2 max{1.0f};
  // The texture coordinate at a normalised point of the picture, y up.
  Vec2 At(float nx, float ny) const {
    return {min.x + (max.x - min.x) * nx, max.y + (min.y - max.y) * ny};
  }
};

// Geometry of the image kinds, in the rect's space.
void AppendSimpleQuad(UiMesh& mesh, const UiRect& r, const SpriteUv& uv);
// Nine slices: border is left, bottom, right, top in the sprite's pixels (= canvas units);
// corners keep their size and shrink evenly only when the rect is smaller than two borders.
void AppendSliced(UiMesh& mesh, const UiRect& r, const SpriteUv& uv, Vec2 spriteSize, Vec4 border,
                  bool fillCenter);
void AppendFilled(UiMesh& mesh, const UiRect& r, const SpriteUv& uv, FillMethod method, int origin,
                  float amount, bool clockwise);
// The largest rect of the sprite's aspect inside r, placed by the pivot as a UI editor does.
UiRect PreserveAspect(const UiRect& r, Vec2 spriteSize, Vec2 pivot);

}  // namespace plat
