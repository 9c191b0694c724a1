#pragma once

// Template fields, besides Graphic's: "text" (UTF-8), "fontSize" (default 40),
// "alignment" ("UpperLeft" … "LowerRight", default "MiddleCenter"), "wrap" (default true),
// "lineSpacing" (multiple of the line height, default 1), "bold" (default false),
// "shrinkToFit" (default false: set the text smaller until its lines fit the rectangle).

#include <string>
#include <string_view>

#include "platform/assets/text_layout.h"
#include "platform/ui/graphic.h"

namespace plat {

// A label: text laid out in the rectangle with the system fonts. It is laid out again only when
// its text, style, rectangle size or the screen's pixel scale change.
class Text : public Graphic {
 public:
  OLF_COMPONENT(Text)

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  float fontSize() const { return style_.size; }
  void SetFontSize(float size);
  TextAlign alignment() const { return style_.align; }
  void SetAlignment(TextAlign align);
  bool wrap() const { return style_.wrap; }
  void SetWrap(bool wrap);
  float lineSpacing() const { return style_.lineSpacing; }
  void SetLineSpacing(float spacing);
  bool bold() const { return style_.bold; }
  void SetBold(bool bold);
  const TextStyle& style() const { return style_; }

  // Unwrapped width; height as wrapped in the current width when wrapping.
  bool GetPreferredSize(Vec2& out) override;
  // The glyphs of the last layout (made when the text is drawn).
  const TextLayoutResult& layout() const { return layout_; }
  // How many layouts this text has made so far.
  int layoutCount() const { return layoutCount_; }

  void OnRectChanged() override;
  void Deserialize(FieldReader& fields) override;

 protected:
  void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) override;
  bool DependsOnPixelScale() const override { return true; }

 private:
  void StyleChanged();

  std::string text_;
  TextStyle style_;
  TextLayoutResult layout_;
  TextLayoutResult measure_;
  int layoutCount_ = 0;
  float pixelScale_ = 1.0f;
  bool preferredValid_ = false;
  float preferredWidth_ = -1.0f;  // rect width the cached preferred height was made for
  uint32_t preferredVersion_ = 0;
  Vec2 preferred_{0.0f};
};

}  // namespace plat
