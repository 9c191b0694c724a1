/*
 * Stands in for real sprites and fonts: pictures become white 1x1 textures and text becomes rows
 * of equal boxes. LayoutText and MeasureText both walk characters through ForEachChar, so they
 * agree on what counts as a character, but only LayoutText wraps. Sprite and glyph pages share one
 * texture cache, which belongs to the renderer last seen.
 */
#include "platform/ui/box_ui_resources.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/renderer.h"
#include "platform/ui/ui_alignment.h"

namespace plat {
namespace {

// A line's glyphs run from firstGlyph to the next line's firstGlyph. chars also counts spaces,
// which have no glyph.
struct Line {
  size_t firstGlyph = 0;
  int chars = 0;
};

// Walks UTF-8 text as characters, calling fn(isSpace, isNewline) for each.
template <class Fn>
void ForEachChar(std::string_view s, Fn fn) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    // Counting only lead bytes makes a two-byte character such as C3 A9 one box, not two.
    if ((b & 0xC0) == 0x80) continue;  // continuation byte
    fn(b == ' ', b == '\n');
  }
}

}  // namespace

void BoxUiResources::AddSprite(const Sprite& sprite) { sprites_[sprite.path] = sprite; }

// The pointer stays valid while other sprites are added, since map nodes do not move; adding the
// same path again overwrites the sprite it points to.
const Sprite* BoxUiResources::FindSprite(std::string_view path) {
  auto it = sprites_.find(path);
  return it == sprites_.end() ? nullptr : &it->second;
}

TextureId BoxUiResources::PageTexture(Renderer& renderer, int key) {
  // Texture ids mean nothing to another renderer, so a change of renderer empties the cache.
  if (renderer_ != &renderer) {
    textures_.clear();
    renderer_ = &renderer;
  }
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second;
  const uint8_t white[4] = {255, 255, 255, 255};
  const TextureId id = renderer.CreateTexture(1, 1, white, false);
  textures_[key] = id;
  return id;
}

TextureId BoxUiResources::SpriteTexture(Renderer& renderer, int page) {
  return PageTexture(renderer, page);
}

TextureId BoxUiResources::GlyphTexture(Renderer& renderer, int page) {
  // Glyph page 0 gets key -1 and page 1 gets -2, clear of sprite pages counted from 0.
  return PageTexture(renderer, -1 - page);
}

void BoxUiResources::LayoutText(std::string_view utf8, const TextStyle& style, Vec2 box,
                                float pixelScale, TextLayoutResult& out) {
  ++layoutCalls_;
  out.glyphs.clear();
  const float w = style.size * advance;
  const float lineHeight = style.size * style.lineSpacing;
  // At size 20 and advance 0.5 a box 95 wide holds 9 characters. The minimum of 1 keeps a very
  // narrow box from giving empty lines.
  const int perLine = style.wrap && box.x > 0 ? std::max(1, static_cast<int>(box.x / w)) : 1 << 30;
  // Lay glyphs out per line first, then shift each line by the alignment.
  std::vector<Line> lines(1);
  int col = 0;
  ForEachChar(utf8, [&](bool space, bool newline) {
    // A newline arriving on a full line starts one new line, not two, because it returns before
    // taking a column.
    if (newline || col >= perLine) {
      lines.push_back({out.glyphs.size(), 0});
      col = 0;
      if (newline) return;
    }
    const float x = col * w;
    const float y = (lines.size() - 1) * lineHeight;
    if (!space) out.glyphs.push_back({{x, y}, {x + w, y + style.size}, {0, 0}, {1, 1}, 0});
    ++col;
    lines.back().chars = col;
  });
  float widest = 0.0f;
  for (const Line& l : lines) widest = std::max(widest, l.chars * w);
  const float height = lines.size() * lineHeight;
  // Text taller than the box makes the spare room negative, so it overflows according to the
  // alignment.
  const float dy = (box.y - height) * AlignmentFromTop(style.align);
  for (size_t li = 0; li < lines.size(); ++li) {
    const size_t end = li + 1 < lines.size() ? lines[li + 1].firstGlyph : out.glyphs.size();
    const float dx = (box.x - lines[li].chars * w) * AlignmentX(style.align);
    for (size_t g = lines[li].firstGlyph; g < end; ++g) {
      out.glyphs[g].min += Vec2(dx, dy);
      out.glyphs[g].max += Vec2(dx, dy);
    }
  }
  out.size = Vec2(widest, height);
  out.lines = static_cast<int>(lines.size());
}

// Ignores style.wrap: only newlines break lines. Empty text still measures one line high.
Vec2 BoxUiResources::MeasureText(std::string_view utf8, const TextStyle& style) {
  int lines = 1, col = 0, widest = 0;
  ForEachChar(utf8, [&](bool, bool newline) {
    if (newline) {
      ++lines;
      col = 0;
      return;
    }
    widest = std::max(widest, ++col);
  });
  return {widest * style.size * advance, lines * style.size * style.lineSpacing};
}

}  // namespace plat
