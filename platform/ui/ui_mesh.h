#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace plat {

class UiResources;

// Where a run of a graphic's triangles takes its texture from.
enum class UiTextureSource : uint8_t { White, Sprite, Glyph };

// A vertex in the graphic's own rect space (canvas units, pivot at the origin).
struct UiMeshVertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
};

struct UiMeshRun {
  UiTextureSource source = UiTextureSource::White;
  int page = 0;
  uint32_t first = 0;
  uint32_t count = 0;
};

// The triangles of one graphic, kept until its look changes; drawing only transforms them.
struct UiMesh {
  std::vector<UiMeshVertex> vertices;  // three per triangle
  std::vector<UiMeshRun> runs;         // consecutive vertices sharing a texture

  void Clear() {
    vertices.clear();
    runs.clear();
  }
  void UseTexture(UiTextureSource source, int page) {
    if (!runs.empty() && runs.back().source == source && runs.back().page == page) return;
    runs.push_back({source, page, static_cast<uint32_t>(vertices.size()), 0});
  }
  void AddTriangle(const UiMeshVertex& a, const UiMeshVertex& b, const UiMeshVertex& c) {
    if (runs.empty()) UseTexture(UiTextureSource::White, 0);
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    runs.back().count += 3;
  }
  // Corners lower-left, upper-left, upper-right, lower-right.
  void AddQuad(const UiMeshVertex& bl, const UiMeshVertex& tl, const UiMeshVertex& tr,
               const UiMeshVertex& br) {
    AddTriangle(bl, tl, tr);
    AddTriangle(tr, br, bl);
  }
};

// What building a mesh may need: the sprites and fonts, and how many drawable pixels one canvas
// unit covers (text is rasterised at that scale).
struct UiMeshContext {
  UiResources* resources = nullptr;
  uint32_t resourcesVersion = 0;
  float pixelScale = 1.0f;
};

}  // namespace plat
