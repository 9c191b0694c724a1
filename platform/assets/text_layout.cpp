/*
 * Turns a UTF-8 string into textured quads by decoding it to code points, giving these glyphs and
 * advances, breaking them greedily into lines, then placing the result in a box by alignment. If a
 * word would be cut or the text is too tall, shaping and breaking run again at a smaller size
 * before anything is placed. The fonts, the glyph atlas and the cache of rendered glyphs live in
 * Impl and are shared by all calls on one TextLayout. Break and GlyphFor use the font set
 * directly, so Shape or Fonts must have run first.
 */
#include "platform/assets/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "platform/assets/glyph_atlas.h"
#include "platform/core/log.h"

namespace plat {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr float kBoxAdvance = 0.6f;  // ems, for text laid out without fonts
constexpr float kSpaceAdvance = 0.3f;

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding goes on after it.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // The lead byte gives the sequence length and the top bits of the code point: E4 BD A0 starts
    // with 4 and two bytes to come, then grows to 0x13D and 0x4F60.
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else {
      // A stray continuation byte, or a lead byte of F8 and above, costs one byte and gives one
      // replacement.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // A lead byte without all its continuation bytes is one malformed sequence.
    int seen = 0;
    while (seen < extra && i + 1 + seen < s.size() &&
           (static_cast<unsigned char>(s[i + 1 + seen]) & 0xC0) == 0x80) {
      c = (c << 6) | (static_cast<unsigned char>(s[i + 1 + seen]) & 0x3F);
      ++seen;
    }
    if (seen < extra) {
      out.push_back(kReplacement);
      // Skips just the lead and the continuation bytes that were found, so the byte that broke the
      // sequence is decoded afresh: E4 BD 41 gives U+FFFD, then 'A'.
      i += static_cast<size_t>(seen) + 1;
      continue;
    }
    // Longer encodings than needed are refused, such as C0 80, which would decode to 0; the next
    // line also refuses surrogates and values past U+10FFFF.
    const bool overlong =
        (extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    out.push_back(overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? kReplacement : c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// Characters next to which a line may break without a space. The ranges also take in kana, CJK
// punctuation and the full-width forms, so the two punctuation lists below are needed to hold some
// of these breaks back.
bool IsIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FA1F);
}

// Punctuation that may not begin a line (it stays with the character before it).
bool NoLineStart(char32_t c) {
  static constexpr char32_t kList[] = {U'，', U'。', U'、', U'！', U'？', U'：', U'；', U'）',
                                       U'」', U'』', U'》', U'〉', U'】', U'…',  U'％', U'～',
                                       U',',  U'.',  U'!',  U'?',  U':',  U';',  U')',  U'%'};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

// Punctuation that may not end a line (it goes with the character after it).
bool NoLineEnd(char32_t c) {
  static constexpr char32_t kList[] = {U'（', U'「', U'『', U'《', U'〈', U'【', U'(', U'“', U'‘'};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

// Roughly 6 % apart, so a handful of pixel sizes serve every scale of a font size.
int SizeBucket(float pixels) {
  const float px = std::clamp(pixels, 4.0f, 512.0f);
  // Small sizes keep each whole pixel; larger ones snap to powers of 1.06, so 40 becomes 39 and 41
  // becomes 42. Layout scales the glyphs back, so the snapping affects sharpness and not the size
  // of the text.
  if (px <= 16.0f) return static_cast<int>(std::lround(px));
  const float step = std::log(1.06f);
  return static_cast<int>(std::lround(std::exp(std::round(std::log(px) / step) * step)));
}

// One code point of the text. Shape fills in all but x, which Break sets once it knows the line.
struct Item {
  char32_t c = 0;
  FontSet::Glyph glyph;
  float x = 0.0f;        // pen position in its line, layout units
  float advance = 0.0f;  // layout units
};

// A text whose longest word does not fit its box is set smaller in steps, down to about 60 %.
constexpr float kShrinkStep = 0.93f;
constexpr int kShrinkTries = 7;

// A half-open range of items. The width leaves out trailing spaces, and the newline that ends a
// line is not in the range.
struct Line {
  size_t begin = 0, end = 0;
  float width = 0.0f;
};

}  // namespace

struct TextLayout::Impl {
  std::optional<FontFiles> files;  // empty: ask fontconfig on first use
  std::unique_ptr<FontSet> fonts;
  GlyphAtlas atlas;
  struct Cached {
    GlyphAtlas::Slot slot;
    int left = 0, top = 0;
    bool empty = true;
  };
  // Grows with each new glyph and pixel size; nothing is removed, so references handed out by
  // GlyphFor stay valid when the map rehashes.
  std::unordered_map<uint64_t, Cached> glyphs;
  std::optional<GlyphAtlas::Slot> box;

  FontSet& Fonts();
  const Cached& GlyphFor(const FontSet::Glyph& g, int px);
  const GlyphAtlas::Slot& Box();
  std::vector<Item> Shape(const std::vector<char32_t>& text, const TextStyle& style);
  // Lines of at most maxWidth; splitWord tells whether a word had to be cut to fit.
  std::vector<Line> Break(std::vector<Item>& items, const TextStyle& style, float maxWidth,
                          bool* splitWord = nullptr);
};

FontSet& TextLayout::Impl::Fonts() {
  if (fonts) return *fonts;
  // Files given to the constructor win; the system lookup runs just when none were given. As the
  // font set is built once, the warnings below are logged at most once per TextLayout.
  if (!files) files = FontFiles::FindSystem();
  fonts = std::make_unique<FontSet>(*files);
  if (!fonts->HasFonts()) {
    Log::Warning(
        "no fonts found (DejaVu Sans, WenQuanYi Micro Hei; packages fonts-dejavu-core, "
        "fonts-wqy-microhei): text is shown as boxes");
  } else if (!fonts->HasCjk()) {
    Log::Warning("no Chinese font found (WenQuanYi Micro Hei): Chinese text is shown as boxes");
  }
  return *fonts;
}

const GlyphAtlas::Slot& TextLayout::Impl::Box() {
  if (!box) {
    // A hollow 16 x 16 square with a 2 pixel border, made once and stretched by Layout to the size
    // of the missing character.
    constexpr int kSize = 16, kLine = 2;
    std::vector<uint8_t> coverage(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool edge = x < kLine || y < kLine || x >= kSize - kLine || y >= kSize - kLine;
        coverage[static_cast<size_t>(y) * kSize + x] = edge ? 255 : 0;
      }
    }
    box = atlas.Add(kSize, kSize, coverage.data());
  }
  return *box;
}

const TextLayout::Impl::Cached& TextLayout::Impl::GlyphFor(const FontSet::Glyph& g, int px) {
  // Packs the whole identity of a rendered glyph into 64 bits: face in the top two, then the
  // synthetic bold flag, the pixel size from bit 32 and the index below. The face must not be
  // negative, which Layout ensures by drawing those items as boxes; SizeBucket keeps px at 512 or
  // less, far from the flag bits.
  const uint64_t key = (static_cast<uint64_t>(g.face) << 62) |
                       (static_cast<uint64_t>(g.synthBold) << 61) |
                       (static_cast<uint64_t>(px) << 32) | g.index;
  auto found = glyphs.find(key);
  if (found != glyphs.end()) return found->second;
  Cached c;
  GlyphBitmap bitmap;
  if (fonts->Render(g, px, bitmap) && bitmap.width > 0 && bitmap.height > 0) {
    c.slot = atlas.Add(bitmap.width, bitmap.height, bitmap.coverage.data());
    c.left = bitmap.left;
    c.top = bitmap.top;
    c.empty = false;
  }
  // A glyph without a bitmap is stored too, marked empty, so it is not rendered again on each
  // layout.
  return glyphs.emplace(key, c).first->second;
}

std::vector<Item> TextLayout::Impl::Shape(const std::vector<char32_t>& text,
                                          const TextStyle& style) {
  FontSet& set = Fonts();
  std::vector<Item> items;
  items.reserve(text.size());
  for (char32_t c : text) {
    // Dropping the carriage return makes "\r\n" count as a single line break.
    if (c == '\r') continue;
    Item item;
    item.c = c == '\t' ? U' ' : c;
    if (c != '\n') item.glyph = set.Resolve(item.c, style.bold);
    float ems = item.glyph.advance;
    // A negative face means that no font has the character, so it gets a fixed width that matches
    // the box drawn for it.
    if (item.glyph.face < 0 && c != '\n') ems = IsSpace(item.c) ? kSpaceAdvance : kBoxAdvance;
    // A tab is a space four times as wide, not a jump to a tab stop; without fonts that is 1.2
    // ems.
    if (c == '\t') ems *= 4.0f;
    item.advance = ems * style.size;
    items.push_back(item);
  }
  return items;
}

std::vector<Line> TextLayout::Impl::Break(std::vector<Item>& items, const TextStyle& style,
                                          float maxWidth, bool* splitWord) {
  std::vector<Line> lines;
  const size_t n = items.size();
  if (n == 0) return lines;
  // The small tolerance keeps rounding from wrapping a text whose box is exactly as wide as the
  // text.
  const float limit = maxWidth + 0.01f;
  size_t i = 0;
  bool pendingLine = true;  // a new line begins at i (also after a final newline)
  while (i < n || pendingLine) {
    Line line;
    line.begin = i;
    pendingLine = false;
    float pen = 0.0f;
    size_t breakAt = 0;  // where the next line may start, 0: nowhere yet
    const Item* previous = nullptr;
    size_t next = n;
    for (; i < n; ++i) {
      Item& item = items[i];
      if (item.c == '\n') {
        next = i + 1;
        // A newline at the very end still opens an empty last line, so "a\n" gives two lines.
        pendingLine = next == n;
        break;
      }
      const float kern = previous ? fonts->Kerning(previous->glyph, item.glyph) * style.size : 0;
      const bool space = IsSpace(item.c);
      // Spaces may hang over the edge without causing a wrap. The first item of a line is accepted
      // however wide it is, so each line takes at least one item and the loop moves on.
      if (!space && i > line.begin && pen + kern + item.advance > limit) {
        // Goes back to the last allowed break, or cuts right here if there was none. A cut beside
        // an ideographic character is not reported as a split word.
        next = breakAt > line.begin ? breakAt : i;
        if (next == i && splitWord && !IsIdeographic(item.c) && !IsIdeographic(items[i - 1].c)) {
          *splitWord = true;
        }
        break;
      }
      // Items after the chosen break are visited again for the next line, which overwrites the x
      // given here.
      item.x = pen + kern;
      pen = item.x + item.advance;
      previous = &item;
      if (i + 1 < n) {
        const char32_t after = items[i + 1].c;
        const bool cjk = IsIdeographic(item.c) || IsIdeographic(after);
        // A break is allowed after a space, or beside an ideographic character unless punctuation
        // forbids it: in "你好，" it may fall after 你 but not before the comma.
        if (space || (cjk && !NoLineStart(after) && !NoLineEnd(item.c))) breakAt = i + 1;
      }
    }
    // At a newline i is still on it while next is past it, so the smaller value leaves it out.
    line.end = std::min(next, i);
    for (size_t k = line.begin; k < line.end; ++k) {
      // Trailing spaces add nothing, so they do not shift centred or right-aligned lines.
      if (!IsSpace(items[k].c)) line.width = std::max(line.width, items[k].x + items[k].advance);
    }
    lines.push_back(line);
    i = next;
    // A line that was wrapped does not start with the spaces it was wrapped at.
    if (i < n && items[i - 1].c != '\n') {
      while (i < n && IsSpace(items[i].c)) ++i;
    }
  }
  return lines;
}

TextLayout::TextLayout() : impl_(std::make_unique<Impl>()) {}

// With files set beforehand, Fonts never asks for the system's fonts.
TextLayout::TextLayout(FontFiles files) : impl_(std::make_unique<Impl>()) {
  impl_->files = std::move(files);
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
TextLayout::~TextLayout() = default;

TextLayoutResult TextLayout::Layout(std::string_view utf8, const TextStyle& requested, Vec2 box,
                                    float pixelScale) {
  TextLayoutResult result;
  // Written as a negation so that a NaN size is turned away as well.
  if (!(requested.size > 0.0f)) return result;
  const std::vector<char32_t> text = DecodeUtf8(utf8);
  TextStyle style = requested;
  std::vector<Item> items = impl_->Shape(text, style);
  const float maxWidth =
      style.wrap && box.x > 0.0f ? box.x : std::numeric_limits<float>::infinity();
  bool split = false;
  std::vector<Line> lines = impl_->Break(items, style, maxWidth, &split);
  const float lineFactor = impl_->Fonts().LineHeight();
  auto tooTall = [&] {
    if (!style.shrinkToFit || box.y <= 0.0f || lines.empty()) return false;
    const float line = lineFactor * style.size;
    // The first line counts in full and each further one adds a spaced line: three lines of height
    // 50 at spacing 1.2 need 50 + 2 * 60 = 170.
    return line + line * style.lineSpacing * static_cast<float>(lines.size() - 1) > box.y + 0.01f;
  };
  // A word is never cut in two: a box too narrow for its longest word sets the text smaller;
  // so does a box too low for the lines of a text that shrinks to fit.
  for (int tries = 0; (split || tooTall()) && tries < kShrinkTries; ++tries) {
    // Advances scale with the size, so shaping and breaking start over. After the last try, at
    // about 24 for a size of 40, the result is used as it is, even if it still does not fit.
    style.size *= kShrinkStep;
    items = impl_->Shape(text, style);
    split = false;
    lines = impl_->Break(items, style, maxWidth, &split);
  }
  if (lines.empty()) return result;

  FontSet& fonts = impl_->Fonts();
  const float lineHeight = fonts.LineHeight() * style.size;
  const float advance = lineHeight * style.lineSpacing;
  const float height = lineHeight + advance * static_cast<float>(lines.size() - 1);
  float width = 0.0f;
  for (const Line& line : lines) width = std::max(width, line.width);
  result.size = Vec2(width, height);
  result.lines = static_cast<int>(lines.size());

  // Relies on TextAlign listing left, centre and right within upper, middle and lower:
  // MiddleCenter is 4, so column 1 and row 1.
  const int column = static_cast<int>(style.align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(style.align) / 3;     // 0 upper, 1 middle, 2 lower
  // Text taller than its box gets a negative top and sticks out: a height of 120 in a box of 100
  // starts at -10 when centred.
  const float top = row == 0 ? 0.0f : row == 1 ? (box.y - height) * 0.5f : box.y - height;
  const int px = SizeBucket(style.size * pixelScale);
  // Undoes both pixelScale and the snapping: size 40 at scale 1.5 asks for 60 pixels, gets 59, and
  // each glyph pixel covers 40 / 59 units.
  const float unit = style.size / static_cast<float>(px);  // layout units per glyph pixel
  const float pageSize = static_cast<float>(impl_->atlas.PageSize());

  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const float left = column == 0   ? 0.0f
                       : column == 1 ? (box.x - line.width) * 0.5f
                                     : box.x - line.width;
    const float baseline = top + advance * static_cast<float>(l) + fonts.Ascender() * style.size;
    for (size_t k = line.begin; k < line.end; ++k) {
      const Item& item = items[k];
      if (IsSpace(item.c)) continue;
      PlacedGlyph placed;
      GlyphAtlas::Slot slot;
      if (item.glyph.face < 0) {
        slot = impl_->Box();
        // The box stands on the baseline, 0.7 em tall, with a gap of 0.08 em on either side so
        // that neighbours stay apart.
        placed.min = Vec2(left + item.x + 0.08f * style.size, baseline - 0.7f * style.size);
        placed.max = Vec2(left + item.x + item.advance - 0.08f * style.size, baseline);
      } else {
        const Impl::Cached& cached = impl_->GlyphFor(item.glyph, px);
        // Nothing to draw, but its advance is already in the x of the items after it.
        if (cached.empty) continue;
        slot = cached.slot;
        // The bitmap's left counts from the pen and its top upwards from the baseline, hence the
        // minus with y growing downward.
        placed.min = Vec2(left + item.x + static_cast<float>(cached.left) * unit,
                          baseline - static_cast<float>(cached.top) * unit);
        placed.max =
            placed.min + Vec2(static_cast<float>(slot.w), static_cast<float>(slot.h)) * unit;
      }
      placed.page = slot.page;
      placed.uvMin = Vec2(static_cast<float>(slot.x), static_cast<float>(slot.y)) / pageSize;
      placed.uvMax =
          Vec2(static_cast<float>(slot.x + slot.w), static_cast<float>(slot.y + slot.h)) / pageSize;
      result.glyphs.push_back(placed);
    }
  }
  return result;
}

Vec2 TextLayout::Measure(std::string_view utf8, const TextStyle& style) {
  if (!(style.size > 0.0f)) return Vec2(0.0f);
  std::vector<Item> items = impl_->Shape(DecodeUtf8(utf8), style);
  // With no width limit just newlines end lines, and the style's wrap and shrinkToFit have no
  // effect here.
  std::vector<Line> lines = impl_->Break(items, style, std::numeric_limits<float>::infinity());
  if (lines.empty()) return Vec2(0.0f);
  const float lineHeight = impl_->Fonts().LineHeight() * style.size;
  float width = 0.0f;
  for (const Line& line : lines) width = std::max(width, line.width);
  return Vec2(width,
              lineHeight + lineHeight * style.lineSpacing * static_cast<float>(lines.size() - 1));
}

TextureId TextLayout::PageTexture(Renderer& renderer, int page) {
  return impl_->atlas.Texture(renderer, page);
}

// May trigger the font lookup and its warnings, although it is const.
bool TextLayout::HasFonts() const { return impl_->Fonts().HasFonts(); }

int TextLayout::PageCount() const { return impl_->atlas.PageCount(); }

const std::vector<uint8_t>& TextLayout::PageCoverage(int page) const {
  return impl_->atlas.PageCoverage(page);
}

int TextLayout::PageSize() const { return impl_->atlas.PageSize(); }

}  // namespace plat
