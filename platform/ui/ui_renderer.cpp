/*
 * Walks the object tree of each active canvas and writes its graphics as coloured triangles in
 * drawable pixels. Append settles layout and the texture caches, DrawCanvas sets the
 * canvas-to-pixel matrix, and Walk and WalkChildren recurse from there, handing alpha and clip
 * down so that siblings do not affect each other. Emit copies a graphic's kept mesh into the list,
 * while StartBatch decides whether it extends the last batch. out_ and renderer_ are set only
 * while Append runs, so the drawing methods depend on being called from it.
 */
#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_context.h"
#include "platform/ui/ui_resources.h"

namespace plat {

void UiRenderer::Append(DrawList& list, Renderer& renderer) {
  Append(list.ui, renderer,
         Vec2(static_cast<float>(list.camera.viewportWidth),
              static_cast<float>(list.camera.viewportHeight)));
}

void UiRenderer::Append(UiList& ui, Renderer& renderer, Vec2 drawableSize) {
  UiContext& ctx = UiContextOf(engine_);
  // Layout comes before the walk, which reads rects and world matrices and would otherwise place
  // triangles by stale sizes.
  ctx.UpdateLayout();
  out_ = &ui;
  renderer_ = &renderer;
  ++frame_;
  drawn_ = culled_ = 0;
  // Texture ids hold for one renderer and one set of resources, so a change of either empties the
  // caches and Texture fills them again on demand. glyphPages_ and glyphStamp_ are cleared
  // together because they share an index.
  if (pagesRenderer_ != &renderer || pagesVersion_ != ctx.resourcesVersion()) {
    spritePages_.clear();
    glyphPages_.clear();
    glyphStamp_.clear();
    pagesRenderer_ = &renderer;
    pagesVersion_ = ctx.resourcesVersion();
  }
  meshContext_.resources = ctx.resources();
  meshContext_.resourcesVersion = ctx.resourcesVersion();
  for (Canvas* c : ctx.canvases()) {
    if (c->isActiveAndEnabled()) DrawCanvas(*c, drawableSize);
  }
  // Texts laid out after a glyph page was first sent this frame added glyphs to it: send them
  // too, so a new label never shows with letters missing for a frame.
  if (UiResources* res = meshContext_.resources) {
    for (size_t i = 0; i < glyphPages_.size(); ++i) {
      if (glyphStamp_[i] == frame_) res->GlyphTexture(renderer, static_cast<int>(i));
    }
  }
  out_ = nullptr;
  renderer_ = nullptr;
}

void UiRenderer::DrawCanvas(Canvas& canvas, Vec2 drawableSize) {
  RectTransform* rt = canvas.rectTransform();
  const Vec2 screen = engine_.screenSize();
  if (!rt || screen.x <= 0 || screen.y <= 0) return;
  const float scale = canvas.scaleFactor();
  // Drawable pixels per window pixel: a 2880 wide drawable on a 1440 wide screen gives 2, and with
  // a scale factor of 1.5 one canvas unit covers 3 pixels.
  const Vec2 ratio = drawableSize / screen;
  // canvas world -> canvas units from the lower-left -> drawable pixels from the top-left.
  Mat4 m(1.0f);
  // Each glm call multiplies on the right, so a point meets these steps last to first: move the
  // lower-left corner to zero, scale and flip y, then shift by the height. At 2 pixels per unit
  // and a height of 1000, a point 100 units up lands at 1000 - 200 = 800 from the top.
  m = glm::translate(m, Vec3(0.0f, drawableSize.y, 0.0f));
  m = glm::scale(m, Vec3(scale * ratio.x, -scale * ratio.y, 1.0f));
  m = glm::translate(m, Vec3(-rt->rect().min(), 0.0f));
  canvasToPixels_ = m * rt->worldToLocalMatrix();
  meshContext_.pixelScale = scale * ratio.x;
  Walk(*rt, 1.0f, Clip{});
}

// Gives the axis-aligned box around the transformed rect. All four corners are compared because
// the y flip swaps top and bottom and a rotation can make any corner the extreme one.
void UiRenderer::Bounds(const RectTransform& rt, const Mat4& m, Vec2& lo, Vec2& hi) {
  const UiRect& r = rt.rect();
  const Vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  lo = Vec2(1e30f);
  hi = Vec2(-1e30f);
  for (const Vec2& c : corners) {
    const Vec2 p(m[0][0] * c.x + m[1][0] * c.y + m[3][0], m[0][1] * c.x + m[1][1] * c.y + m[3][1]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

void UiRenderer::Walk(RectTransform& rt, float alpha, const Clip& clip) {
  GameObject* go = rt.gameObject();
  if (!go->activeSelf() || go->destroyPending()) return;
  // Group alphas multiply on the way down: 0.5 inside 0.5 gives 0.25, while a group that ignores
  // its parents starts again from 1 and stays at 0.5.
  if (CanvasGroup* g = rt.canvasGroup()) alpha = (g->ignoreParentGroups ? 1.0f : alpha) * g->alpha;
  if (alpha <= 0.0f) return;  // nothing below can show
  Graphic* graphic = rt.graphic();
  if (!graphic && !rt.mask()) {
    WalkChildren(*go, alpha, clip);  // a bare holder rect: nothing of its own to place
    return;
  }
  const Mat4 toPixels = canvasToPixels_ * rt.localToWorldMatrix();
  if (Graphic* g = graphic) {
    Color c = g->DrawColor();
    c.a *= alpha;
    if (c.a > 0.0f) Emit(*g, toPixels, c, clip);
  }
  Clip inner = clip;
  // The clip narrows only after the mask's own graphic was emitted, so that graphic is cut by
  // outer masks alone. Nested masks intersect: 0..100 outside and 80..150 inside leave 80..100.
  if (rt.mask()) {
    Vec2 lo, hi;
    Bounds(rt, toPixels, lo, hi);
    if (inner.on) {
      lo = glm::max(lo, inner.min);
      hi = glm::min(hi, inner.max);
    }
    inner = {true, lo, hi};
    if (hi.x <= lo.x || hi.y <= lo.y) return;  // clipped away entirely
  }
  WalkChildren(*go, alpha, inner);
}

void UiRenderer::WalkChildren(GameObject& parent, float alpha, const Clip& clip) {
  for (GameObject* child : parent.children()) {
    // Needed here as well as in Walk, since plain holders recurse without passing through Walk.
    if (!child->activeSelf() || child->destroyPending()) continue;
    if (auto* c = dynamic_cast<RectTransform*>(child->transform())) {
      Walk(*c, alpha, clip);
    } else {
      WalkChildren(*child, alpha, clip);  // a plain holder: its UI children still draw
    }
  }
}

TextureId UiRenderer::Texture(UiTextureSource source, int page) {
  UiResources* res = meshContext_.resources;
  // 0 stands for no texture. It also marks an unfilled sprite slot below, so a page that yielded 0
  // is asked for again at its next use.
  if (source == UiTextureSource::White || !res || page < 0) return 0;
  const size_t i = static_cast<size_t>(page);
  if (source == UiTextureSource::Sprite) {
    if (i >= spritePages_.size()) spritePages_.resize(i + 1, 0);
    if (!spritePages_[i]) spritePages_[i] = res->SpriteTexture(*renderer_, page);
    return spritePages_[i];
  }
  // Glyph pages grow as text is laid out, so ask once a frame.
  if (i >= glyphPages_.size()) {
    glyphPages_.resize(i + 1, 0);
    glyphStamp_.resize(i + 1, 0);
  }
  // New slots carry stamp 0 and frame_ is at least 1 while drawing, so a fresh page is fetched at
  // its first use.
  if (glyphStamp_[i] != frame_) {
    glyphPages_[i] = res->GlyphTexture(*renderer_, page);
    glyphStamp_[i] = frame_;
  }
  return glyphPages_[i];
}

void UiRenderer::StartBatch(TextureId texture, const Clip& clip) {
  const auto n = static_cast<uint32_t>(out_->vertices.size());
  PixelRect scissor;
  if (clip.on) {
    // Rounds outward so partly covered pixels stay: 10.4..20.2 becomes x 10 and width 11, reaching
    // 21.
    scissor.x = static_cast<int>(std::floor(clip.min.x));
    scissor.y = static_cast<int>(std::floor(clip.min.y));
    scissor.width = static_cast<int>(std::ceil(clip.max.x)) - scissor.x;
    scissor.height = static_cast<int>(std::ceil(clip.max.y)) - scissor.y;
  }
  if (!out_->batches.empty()) {
    const UiBatch& last = out_->batches.back();
    const bool sameClip =
        last.clip == clip.on &&
        (!clip.on ||
         (last.scissor.x == scissor.x && last.scissor.y == scissor.y &&
          last.scissor.width == scissor.width && last.scissor.height == scissor.height));
    // The last batch can grow only if it ends exactly where the next vertex goes; otherwise its
    // range would take in vertices that are not its own.
    if (last.texture == texture && sameClip && last.firstVertex + last.vertexCount == n) return;
  }
  out_->batches.push_back({texture, n, 0, clip.on, scissor});
}

void UiRenderer::Emit(Graphic& graphic, const Mat4& m, const Color& color, const Clip& clip) {
  if (clip.on) {
    Vec2 lo, hi;
    Bounds(*graphic.rectTransform(), m, lo, hi);
    // Tested before GetMesh, so a graphic wholly outside the clip costs no mesh work. Merely
    // touching an edge counts as outside.
    if (hi.x <= clip.min.x || lo.x >= clip.max.x || hi.y <= clip.min.y || lo.y >= clip.max.y) {
      ++culled_;
      return;
    }
  }
  const UiMesh& mesh = graphic.GetMesh(meshContext_);
  if (mesh.vertices.empty()) return;
  ++drawn_;
  // The 2-D part of the transform, in locals so the loop need not reload it.
  const float ax = m[0][0], ay = m[0][1], bx = m[1][0], by = m[1][1], tx = m[3][0], ty = m[3][1];
  for (const UiMeshRun& run : mesh.runs) {
    if (run.count == 0) continue;
    // Must precede the resize below: StartBatch takes the current vertex count as the start of a
    // new batch, whose own count stays 0 until the run is copied.
    StartBatch(Texture(run.source, run.page), clip);
    const size_t at = out_->vertices.size();
    out_->vertices.resize(at + run.count);
    UiVertex* dst = out_->vertices.data() + at;
    const UiMeshVertex* src = mesh.vertices.data() + run.first;
    for (uint32_t i = 0; i < run.count; ++i) {
      const Vec2 p = src[i].position;
      dst[i].position = Vec2(ax * p.x + bx * p.y + tx, ay * p.x + by * p.y + ty);
      dst[i].uv = src[i].uv;
      dst[i].color = color;
    }
    out_->batches.back().vertexCount += run.count;
  }
}

}  // namespace plat
