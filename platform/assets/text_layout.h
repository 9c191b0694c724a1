#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/font_set.h"
#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace plat {

class Renderer;

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextStyle {
  float size = 40.0f;  // font size in layout units
  bool bold = false;
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  bool shrinkToFit = false;  // set smaller (to about 60 %) until the lines fit the box's height
};

// One glyph placed in a layout box whose top-left is (0, 0), y growing downward.
struct PlacedGlyph {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
  int page = 0;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  Vec2 size{0.0f};  // the extent of the laid-out text
  int lines = 0;
};

// Lays out UTF-8 text in Latin and Chinese with the system's fonts (DejaVu Sans, WenQuanYi
// Micro Hei, found with fontconfig) and keeps the glyphs in texture pages.
class TextLayout {
 public:
  // The system's fonts, looked up with fontconfig on first use (start-up stays fast).
  TextLayout();
  // These font files instead; an empty or unreadable one counts as missing.
  explicit TextLayout(FontFiles files);
  ~TextLayout();

  // Lays out text in a box of the given size; glyphs are rasterised at `pixelScale` times the
  // layout size so text stays sharp on a large window.
  TextLayoutResult Layout(std::string_view utf8, const TextStyle& style, Vec2 box,
                          float pixelScale = 1.0f);
  // The size the text wants without wrapping (for layouts that fit their content).
  Vec2 Measure(std::string_view utf8, const TextStyle& style);
  // The texture of a glyph page on this renderer; pages grow as glyphs are added, so call
  // it after Layout each frame.
  TextureId PageTexture(Renderer& renderer, int page);
  // False when no font could be found (text is then laid out as boxes, never as a crash).
  bool HasFonts() const;
  int PageCount() const;
  // The coverage of a glyph page, one byte a pixel (uploaded as white with it in alpha).
  const std::vector<uint8_t>& PageCoverage(int page) const;
  int PageSize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
