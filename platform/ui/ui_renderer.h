#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/ui/ui_mesh.h"

namespace plat {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class RectTransform;
class Renderer;

// Turns the active canvases into the frame's UI triangles: canvases by sort order, and inside
// each, parents before children in sibling order. Consecutive graphics with the same texture
// and clip share a batch; vertex colours carry the graphic's colour times every CanvasGroup
// alpha above it. Canvas units become drawable pixels (which may be more than the window's on a
// high-DPI screen). In a steady state nothing is allocated and no mesh is rebuilt.
class UiRenderer {
 public:
  explicit UiRenderer(Engine& engine) : engine_(engine) {}

  // Appends to list.ui; the drawable size is the list's viewport.
  void Append(DrawList& list, Renderer& renderer);
  void Append(UiList& ui, Renderer& renderer, Vec2 drawableSize);

  // Graphics drawn and skipped as wholly clipped by the last Append.
  int drawnGraphics() const { return drawn_; }
  int culledGraphics() const { return culled_; }

 private:
  struct Clip {
    bool on = false;
    Vec2 min{0.0f};  // drawable pixels, origin top-left
    Vec2 max{0.0f};
  };

  void DrawCanvas(Canvas& canvas, Vec2 drawableSize);
  void Walk(RectTransform& rt, float alpha, const Clip& clip);
  void WalkChildren(GameObject& parent, float alpha, const Clip& clip);
  void Emit(Graphic& graphic, const Mat4& toPixels, const Color& color, const Clip& clip);
  void StartBatch(TextureId texture, const Clip& clip);
  TextureId Texture(UiTextureSource source, int page);
  static void Bounds(const RectTransform& rt, const Mat4& toPixels, Vec2& lo, Vec2& hi);

  Engine& engine_;
  UiList* out_ = nullptr;
  Renderer* renderer_ = nullptr;
  Mat4 canvasToPixels_{1.0f};
  UiMeshContext meshContext_;
  std::vector<TextureId> spritePages_;
  std::vector<TextureId> glyphPages_;
  std::vector<uint64_t> glyphStamp_;
  const Renderer* pagesRenderer_ = nullptr;
  uint32_t pagesVersion_ = 0;
  uint64_t frame_ = 0;
  int drawn_ = 0;
  int culled_ = 0;
};

}  // namespace plat
