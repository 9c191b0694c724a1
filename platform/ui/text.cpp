/*
 * Turns a string and its style into glyph quads for drawing and a preferred size for layout.
 * Setters write the style and mark what depends on it stale; the work happens later, when the mesh
 * is populated or a layout asks for the size. The two paths keep separate results, so measuring
 * never disturbs the glyphs last drawn.
 */
#include "platform/ui/text.h"

#include "platform/core/engine.h"
#include "platform/scene/templates.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_alignment.h"
#include "platform/ui/ui_context.h"
#include "platform/ui/ui_resources.h"

namespace plat {

void Text::StyleChanged() {
  SetMeshDirty();
  preferredValid_ = false;
  if (RectTransform* rt = rectTransform()) rt->MarkLayoutInputDirty();
}

void Text::SetText(std::string_view text) {
  // Setting the same text again costs no new layout or mesh.
  if (text == text_) return;
  text_ = std::string(text);
  StyleChanged();
}

void Text::SetFontSize(float size) {
  if (size == style_.size) return;
  style_.size = size;
  StyleChanged();
}

void Text::SetAlignment(TextAlign align) {
  if (align == style_.align) return;
  style_.align = align;
  // Alignment leaves the preferred size alone, so the cached measurement stays and no layout
  // controller reruns.
  SetMeshDirty();
}

void Text::SetWrap(bool wrap) {
  if (wrap == style_.wrap) return;
  style_.wrap = wrap;
  StyleChanged();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == style_.lineSpacing) return;
  style_.lineSpacing = spacing;
  StyleChanged();
}

void Text::SetBold(bool bold) {
  if (bold == style_.bold) return;
  style_.bold = bold;
  StyleChanged();
}

void Text::OnRectChanged() {
  Graphic::OnRectChanged();
  // A wrapped text's preferred height follows its width.
  if (style_.wrap) preferredValid_ = false;
}

bool Text::GetPreferredSize(Vec2& out) {
  if (!gameObject()) return false;
  UiContext& ui = UiContextOf(engine());
  UiResources* res = ui.resources();
  if (!res) return false;
  RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 0.0f;
  // New resources can measure differently, so a changed version also drops the cache.
  if (!preferredValid_ || preferredVersion_ != ui.resourcesVersion() ||
      (style_.wrap && width != preferredWidth_)) {
    preferred_ = res->MeasureText(text_, style_);
    // With width 200 and a measured 500 x 40, the text is laid out again at 200 and only the
    // height is replaced; x stays 500. The huge box height keeps the rectangle's own height out of
    // the result.
    if (style_.wrap && width > 0.0f && preferred_.x > width) {
      res->LayoutText(text_, style_, Vec2(width, 1e6f), pixelScale_, measure_);
      preferred_.y = measure_.size.y;
    }
    preferredValid_ = true;
    preferredWidth_ = width;
    preferredVersion_ = ui.resourcesVersion();
  }
  out = preferred_;
  return true;
}

void Text::PopulateMesh(UiMesh& mesh, const UiMeshContext& context) {
  RectTransform* rt = rectTransform();
  if (!rt || !context.resources) {
    layout_ = {};
    return;
  }
  const UiRect& r = rt->rect();
  // Kept for GetPreferredSize, which has no mesh context.
  pixelScale_ = context.pixelScale;
  context.resources->LayoutText(text_, style_, r.size(), context.pixelScale, layout_);
  ++layoutCount_;
  const float top = r.y + r.height;
  for (const PlacedGlyph& g : layout_.glyphs) {
    mesh.UseTexture(UiTextureSource::Glyph, g.page);
    const float x0 = r.x + g.min.x, x1 = r.x + g.max.x;
    // Glyph y runs down from the top edge, the rect's runs up: with top 50, min.y 10 gives 40.
    const float yt = top - g.min.y, yb = top - g.max.y;
    mesh.AddQuad({{x0, yb}, {g.uvMin.x, g.uvMax.y}}, {{x0, yt}, {g.uvMin.x, g.uvMin.y}},
                 {{x1, yt}, {g.uvMax.x, g.uvMin.y}}, {{x1, yb}, {g.uvMax.x, g.uvMax.y}});
  }
}

void Text::Deserialize(FieldReader& f) {
  Graphic::Deserialize(f);
  f.Get("text", text_);
  f.Get("fontSize", style_.size);
  std::string a;
  if (f.Get("alignment", a) && !ParseAlignment(a, style_.align)) {
    f.Fail("alignment must be one of UpperLeft … LowerRight, not \"" + a + "\"");
  }
  f.Get("wrap", style_.wrap);
  f.Get("lineSpacing", style_.lineSpacing);
  f.Get("bold", style_.bold);
  f.Get("shrinkToFit", style_.shrinkToFit);
  // The fields were written without the setters, so one call covers them all.
  StyleChanged();
}

}  // namespace plat
