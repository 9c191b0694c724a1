/*
 * Checks the path from a string to glyph quads and on to glyph pages in textures. Most tests call
 * Layout or Measure on one TextLayout and compare line counts, sizes and glyph positions, mostly
 * as relations or with tolerances, since exact values depend on the fonts. A later group passes a
 * recording renderer to PageTexture to see which pixels are sent after new glyphs appear. The
 * fixture skips its tests when the system fonts are missing; the last test covers that situation
 * by asking for fonts that don't exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/assets/font_set.h"
#include "platform/assets/text_layout.h"
#include "platform/render/renderer.h"
#include "tests/support/test_support.h"

namespace {

using plat::TextAlign;
using plat::TextLayout;
using plat::TextLayoutResult;
using plat::TextStyle;
using plat::Vec2;

const char* kEnglish =
    "Welcome to the shop! Today's customer wants a fresh citrus perfume with a hint of "
    "lavender, so pick the bottle and dose the fragrances.";
// Has no spaces or punctuation, so each character gives one glyph and a break is allowed between
// any two. The wrapping test repeats the text as UTF-32 to count its characters; the two must stay
// the same.
const char* kChinese = "欢迎光临今天的客人想要一瓶清新的柑橘香水带一点薰衣草的味道";

struct Bounds {
  // Starts inside out, so the first glyph replaces both corners. With no glyphs it stays that way,
  // and Centre still gives 0.
  Vec2 min{1e9f}, max{-1e9f};
  Vec2 Centre() const { return (min + max) * 0.5f; }
};

// Measures the ink of the glyphs. This differs from the size in the result, which goes by advances
// and line heights and so includes the blank space around the letters.
Bounds BoundsOf(const TextLayoutResult& r) {
  Bounds b;
  for (const auto& g : r.glyphs) {
    b.min = glm::min(b.min, g.min);
    b.max = glm::max(b.max, g.max);
  }
  return b;
}

TextStyle Style(float size, TextAlign align = TextAlign::UpperLeft, bool wrap = true) {
  TextStyle s;
  s.size = size;
  s.align = align;
  s.wrap = wrap;
  return s;
}

// The system's fonts; the tests that need real glyphs skip when they are not installed.
class TextLayoutTest : public ::testing::Test {
 protected:
  // The fonts are looked for when the text member is constructed, which happens before SetUp runs.
  void SetUp() override {
    if (!text.HasFonts()) GTEST_SKIP() << "DejaVu Sans / WenQuanYi Micro Hei are not installed";
  }
  // Declared ahead of the layout so that it is capturing before the layout is built and outlives
  // it.
  testsupport::LogCapture log;
  TextLayout text;
};

TEST_F(TextLayoutTest, WrapsEnglishAtWordsWithinTheBoxWidth) {
  const float width = 420.0f;
  TextLayoutResult r = text.Layout(kEnglish, Style(40), Vec2(width, 800));
  EXPECT_GE(r.lines, 3);
  EXPECT_LE(r.size.x, width);
  EXPECT_LE(BoundsOf(r).max.x, width + 2.0f);  // ink may pass the advance by a pixel
  // Unwrapped it is one long line, and wrapping changes none of its glyphs.
  TextLayoutResult one =
      text.Layout(kEnglish, Style(40, TextAlign::UpperLeft, false), Vec2(width, 800));
  EXPECT_EQ(one.lines, 1);
  // Makes sure the sentence really needs wrapping; a text that fitted the box anyway would prove
  // nothing.
  EXPECT_GT(one.size.x, width * 2);
  EXPECT_EQ(one.glyphs.size(), r.glyphs.size());
}

TEST_F(TextLayoutTest, AWordIsNeverSplitWhileItFitsALine) {
  // "bb…" fits a line of its own but not after "aa…": it moves down whole.
  TextLayoutResult r =
      text.Layout("aaaa bbbbbbbb", Style(40), Vec2(text.Measure("bbbbbbbbb", Style(40)).x, 400));
  ASSERT_EQ(r.lines, 2);
  // Four and eight letters; the space makes no glyph. Index 3 is therefore the last a, 4 the first
  // b and 11 the last b.
  ASSERT_EQ(r.glyphs.size(), 12u);
  EXPECT_LT(r.glyphs[3].min.y, r.glyphs[4].min.y) << "the second word starts the second line";
  EXPECT_FLOAT_EQ(r.glyphs[4].min.y, r.glyphs[11].min.y);
}

TEST_F(TextLayoutTest, AWordWiderThanItsBoxIsSetSmallerNotCut) {
  // "Lavender" is a little wider than the box: the label shrinks until it fits whole.
  const float box = text.Measure("Lavender", Style(32)).x * 0.92f;
  TextLayoutResult r = text.Layout("Lavender Oil", Style(32), Vec2(box, 400));
  // Eight letters and three, without the space: indices 0 to 7 are the first word and 8 is the O
  // of the second.
  ASSERT_EQ(r.glyphs.size(), 11u);
  EXPECT_EQ(r.lines, 2);
  // Glyph tops differ by letter ("L" against "r"); lines are a whole line height apart.
  EXPECT_NEAR(r.glyphs[0].max.y, r.glyphs[7].max.y, 2.0f) << "the first word stays on one line";
  EXPECT_GT(r.glyphs[8].max.y, r.glyphs[7].max.y + 20.0f) << "the second starts the next";
  EXPECT_LE(r.size.x, box);
  // A box that fits the word keeps the size asked for.
  const TextLayoutResult wide = text.Layout("Lavender Oil", Style(32), Vec2(box / 0.92f, 400));
  // Both layouts have their text at different sizes, so the greater height shows that the wide box
  // left size 32 alone.
  EXPECT_GT(wide.size.y, r.size.y);
}

TEST_F(TextLayoutTest, AShrinkingTextFitsTheHeightOfItsBox) {
  const Vec2 box(300.0f, 150.0f);
  const char* order = "Take me to the woods with something green.";
  TextStyle grows = Style(40);
  const TextLayoutResult tall = text.Layout(order, grows, box);
  // Without this the shrinking below would have nothing to do and the test would pass for any
  // implementation.
  ASSERT_GT(tall.size.y, box.y) << "too long for the box at its own size";
  TextStyle shrinks = grows;
  shrinks.shrinkToFit = true;
  const TextLayoutResult fitted = text.Layout(order, shrinks, box);
  EXPECT_LE(fitted.size.y, box.y);
  EXPECT_LE(fitted.size.x, box.x);
  // A text that already fits keeps its size.
  const TextLayoutResult small = text.Layout("Rose", shrinks, box);
  // Shrinking only ever reduces: a short text in a large box must not be touched, let alone
  // enlarged to fill it.
  EXPECT_EQ(small.size, text.Layout("Rose", grows, box).size);
}

TEST_F(TextLayoutTest, ChineseWrapsBetweenAnyTwoCharactersWithTheChineseFont) {
  plat::FontSet fonts(plat::FontFiles::FindSystem());
  ASSERT_TRUE(fonts.HasCjk());
  // The face is chosen for each character, so one string may mix Latin and Chinese fonts. Bold
  // applies here to the Latin letter.
  EXPECT_EQ(fonts.Resolve(U'香', false).face, plat::FontSet::kCjk);
  EXPECT_EQ(fonts.Resolve(U'A', false).face, plat::FontSet::kRegular);
  EXPECT_EQ(fonts.Resolve(U'A', true).face, plat::FontSet::kBold);

  const std::u32string chars = U"欢迎光临今天的客人想要一瓶清新的柑橘香水带一点薰衣草的味道";
  TextLayoutResult r = text.Layout(kChinese, Style(40), Vec2(300, 900));
  ASSERT_EQ(r.glyphs.size(), chars.size());  // no text without spaces is left unbroken
  EXPECT_GE(r.lines, 4);
  EXPECT_LE(r.size.x, 300.0f);
  for (const auto& g : r.glyphs) {
    EXPECT_GT(g.max.x - g.min.x, 10.0f);
    EXPECT_GT(g.max.y - g.min.y, 2.0f);  // "一" is one flat stroke
    EXPECT_GT(g.uvMax.x, g.uvMin.x);
  }
  // The first line holds as many characters as fit: the break is per character.
  size_t firstLine = 1;
  // Within a line each glyph starts further right than the one before. The first one that doesn't
  // has begun the second line, and the loop stops there.
  while (firstLine < r.glyphs.size() && r.glyphs[firstLine].min.x > r.glyphs[firstLine - 1].min.x) {
    ++firstLine;
  }
  // 7 * 40 = 280 fits in 300, while 8 * 40 = 320 does not.
  EXPECT_EQ(firstLine, 7u);  // 7 em of 40 fit in 300
}

TEST_F(TextLayoutTest, ClosingPunctuationStaysWithTheCharacterBeforeIt) {
  // Seven characters fill a line of 300; the comma after them moves down with the seventh.
  TextLayoutResult r = text.Layout("一二三四五六七，八九", Style(40), Vec2(300, 400));
  // Nine characters and the comma. Index 6 is the seventh character and index 7 the comma.
  ASSERT_EQ(r.glyphs.size(), 10u);
  EXPECT_EQ(r.lines, 2);
  EXPECT_LT(r.glyphs[6].min.x, 8.0f) << "the seventh character begins the second line";
  EXPECT_GT(r.glyphs[7].min.x, 30.0f) << "and the comma follows it";
  // The comma takes the second 40-wide cell of its line, so its ink must begin before 80.
  EXPECT_LT(r.glyphs[7].min.x, 80.0f);
}

TEST_F(TextLayoutTest, TheNineAlignmentsPlaceTheTextInTheBox) {
  const Vec2 box(1000, 600);
  struct Case {
    TextAlign align;
    int column, row;  // 0 start, 1 middle, 2 end
  };
  const Case cases[] = {
      {TextAlign::UpperLeft, 0, 0},    {TextAlign::UpperCenter, 1, 0},
      {TextAlign::UpperRight, 2, 0},   {TextAlign::MiddleLeft, 0, 1},
      {TextAlign::MiddleCenter, 1, 1}, {TextAlign::MiddleRight, 2, 1},
      {TextAlign::LowerLeft, 0, 2},    {TextAlign::LowerCenter, 1, 2},
      {TextAlign::LowerRight, 2, 2},
  };
  for (const Case& c : cases) {
    TextLayoutResult r = text.Layout("Start", Style(64, c.align), box);
    const Bounds b = BoundsOf(r);
    // The column picks which edge to compare: the left edge against 0, the centre against 500 or
    // the right edge against 1000. The rows below work the same way.
    const float wantX[] = {0.0f, box.x * 0.5f, box.x};
    const float gotX[] = {b.min.x, b.Centre().x, b.max.x};
    EXPECT_NEAR(gotX[c.column], wantX[c.column], 8.0f) << "align " << int(c.align);
    const float wantY[] = {0.0f, box.y * 0.5f, box.y};
    const float gotY[] = {b.min.y, b.Centre().y, b.max.y};
    // The tolerance is wider than for the columns because a line's height includes blank space
    // above and below the ink of the letters.
    EXPECT_NEAR(gotY[c.row], wantY[c.row], 30.0f) << "align " << int(c.align);
  }
}

TEST_F(TextLayoutTest, MeasureGrowsWithTheTextAndMatchesAnUnwrappedLayout) {
  const TextStyle style = Style(40);
  const Vec2 shortSize = text.Measure("Next", style);
  const Vec2 longSize = text.Measure("Next level", style);
  EXPECT_GT(shortSize.x, 0.0f);
  EXPECT_GT(longSize.x, shortSize.x);
  // Height is counted in lines, not in ink, so more letters on the same line don't change it.
  EXPECT_FLOAT_EQ(longSize.y, shortSize.y);
  EXPECT_GT(text.Measure("Next\nlevel", style).y, shortSize.y * 1.5f);
  EXPECT_GT(text.Measure("下一关", style).x, 100.0f);
  EXPECT_EQ(text.Measure("", style), Vec2(0.0f));
  // The style asks for wrapping, but a box of width 0 sets no limit, so the text stays on one line
  // as it does in Measure.
  const TextLayoutResult r = text.Layout("Next level", style, Vec2(0, 0));
  EXPECT_FLOAT_EQ(r.size.x, longSize.x);
  EXPECT_FLOAT_EQ(r.size.y, longSize.y);
}

TEST_F(TextLayoutTest, LineSpacingAndBoldChangeTheBox) {
  TextStyle loose = Style(40);
  loose.lineSpacing = 2.0f;
  const Vec2 normal = text.Measure("a\nb\nc", Style(40));
  // Doubling the spacing need not double the total height, so the check asks only for clearly
  // more.
  EXPECT_GT(text.Measure("a\nb\nc", loose).y, normal.y * 1.6f);
  TextStyle bold = Style(40);
  bold.bold = true;
  EXPECT_GT(text.Measure("Perfume shop", bold).x, text.Measure("Perfume shop", Style(40)).x);
}

TEST_F(TextLayoutTest, AHigherPixelScaleKeepsTheLayoutAndSharpensTheGlyphs) {
  // The last argument is the number of page pixels for each layout unit. It changes how finely
  // glyphs are drawn, not where they are placed.
  const TextLayoutResult small = text.Layout("Rose", Style(40), Vec2(500, 100), 1.0f);
  const TextLayoutResult large = text.Layout("Rose", Style(40), Vec2(500, 100), 2.0f);
  ASSERT_EQ(small.glyphs.size(), large.glyphs.size());
  EXPECT_FLOAT_EQ(small.size.x, large.size.x);
  for (size_t i = 0; i < small.glyphs.size(); ++i) {
    EXPECT_NEAR(small.glyphs[i].min.x, large.glyphs[i].min.x, 1.5f);
    const float uvSmall = small.glyphs[i].uvMax.x - small.glyphs[i].uvMin.x;
    const float uvLarge = large.glyphs[i].uvMax.x - large.glyphs[i].uvMin.x;
    // At twice the scale a glyph covers about twice the width on its page. Rounding to whole
    // pixels and padding keep the ratio from being exactly 2, most of all for narrow letters.
    EXPECT_NEAR(uvLarge / uvSmall, 2.0f, 0.35f) << "glyph " << i;
  }
}

TEST_F(TextLayoutTest, BrokenUtf8StillLaysOut) {
  // The byte ff can't occur in UTF-8, and e4 b8 is the start of a three-byte character whose last
  // byte is absent. Each of the two faults becomes one replacement mark.
  const TextLayoutResult r = text.Layout("ab\xff\xe4\xb8", Style(40), Vec2(500, 100));
  EXPECT_EQ(r.glyphs.size(), 4u);  // two letters and two replacement marks
  EXPECT_EQ(r.lines, 1);
}

// Records what reaches the GPU, to see that pages are sent once and then only grow.
class RecordingRenderer final : public plat::Renderer {
 public:
  plat::MeshId UploadMesh(const plat::MeshData&) override { return 0; }
  void FreeMesh(plat::MeshId) override {}
  // Keeps a copy of the pixels, or zeros when none are given. The id is the position in the list
  // plus one, which leaves 0 free to mean no texture.
  plat::TextureId CreateTexture(int w, int h, const uint8_t* rgba, bool) override {
    Made t{w, h, rgba != nullptr, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    if (rgba) std::copy(rgba, rgba + t.rgba.size(), t.rgba.begin());
    created.push_back(std::move(t));
    return static_cast<plat::TextureId>(created.size());
  }
  // Applies the patch to the stored copy, so a test can compare the final texture with the page.
  // An id that was never handed out makes at() throw, which fails the test.
  bool UpdateTexture(plat::TextureId id, int x, int y, int w, int h, const uint8_t* rgba) override {
    Made& t = created.at(id - 1);
    const bool inside = x >= 0 && y >= 0 && x + w <= t.w && y + h <= t.h && w > 0 && h > 0;
    // Recorded before the early return, so a patch that lies outside the texture is also visible
    // to the test.
    updates.push_back(inside);
    if (!inside) return false;
    // The incoming rows are w pixels long and packed together, while rows in the texture are t.w
    // long, so each row is copied separately.
    for (int row = 0; row < h; ++row) {
      std::copy(rgba + static_cast<size_t>(row) * w * 4,
                rgba + static_cast<size_t>(row + 1) * w * 4,
                t.rgba.begin() + (static_cast<size_t>(y + row) * t.w + x) * 4);
    }
    return true;
  }
  void FreeTexture(plat::TextureId) override {}
  void Render(const plat::DrawList&) override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  const plat::RenderStats& Stats() const override { return stats; }

  struct Made {
    int w, h;
    bool pixels;
    std::vector<uint8_t> rgba;  // what the texture holds after every upload
  };
  // Freeing a texture removes nothing from this list, so its size is the number of textures ever
  // created.
  std::vector<Made> created;
  std::vector<bool> updates;
  plat::RenderStats stats;
};

TEST_F(TextLayoutTest, GlyphPagesUploadOnceAndThenSendOnlyNewGlyphs) {
  RecordingRenderer gpu;
  text.Layout("Rose", Style(40), Vec2(500, 100));
  // Layout only draws glyphs into the page in memory; asking for the page's texture is what sends
  // them to the renderer.
  const plat::TextureId id = text.PageTexture(gpu, 0);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(gpu.created.size(), 1u);
  EXPECT_TRUE(gpu.created[0].pixels);
  EXPECT_EQ(text.PageTexture(gpu, 0), id);
  EXPECT_TRUE(gpu.updates.empty()) << "nothing new, nothing sent";

  text.Layout("Rose", Style(40), Vec2(500, 100));  // cached glyphs: still nothing to send
  text.PageTexture(gpu, 0);
  EXPECT_TRUE(gpu.updates.empty());

  text.Layout("Lavender 薰衣草", Style(40), Vec2(500, 100));
  EXPECT_EQ(text.PageTexture(gpu, 0), id);
  // Several new glyphs, Latin and Chinese, are sent together in one update rather than one each.
  ASSERT_EQ(gpu.updates.size(), 1u);
  EXPECT_TRUE(gpu.updates[0]) << "the update lies inside the page";
  EXPECT_EQ(gpu.created.size(), 1u);
  EXPECT_EQ(text.PageTexture(gpu, text.PageCount()), 0u);
}

TEST_F(TextLayoutTest, TheTextureHoldsThePageAsWhiteWithItsCoverageInAlpha) {
  RecordingRenderer gpu;
  text.Layout("Rose", Style(40), Vec2(500, 100));
  text.PageTexture(gpu, 0);
  text.Layout("Lavender 薰衣草", Style(64), Vec2(900, 100));  // arrives as a band of rows
  text.PageTexture(gpu, 0);
  ASSERT_EQ(gpu.created.size(), 1u);
  ASSERT_FALSE(gpu.updates.empty());
  const std::vector<uint8_t>& coverage = text.PageCoverage(0);
  const std::vector<uint8_t>& rgba = gpu.created[0].rgba;
  // The page stores one coverage byte for each pixel and the texture four, so byte i of the page
  // belongs to the texture bytes from i * 4 on.
  ASSERT_EQ(rgba.size(), coverage.size() * 4);
  // Differences are counted and checked once at the end; a check inside the loop could print a
  // failure for each pixel of the page.
  size_t inked = 0, wrong = 0;
  for (size_t i = 0; i < coverage.size(); ++i) {
    inked += coverage[i] > 0;
    wrong += rgba[i * 4] != 255 || rgba[i * 4 + 1] != 255 || rgba[i * 4 + 2] != 255 ||
             rgba[i * 4 + 3] != coverage[i];
  }
  // An empty page would also match its texture, so the test first makes sure that something was
  // drawn.
  EXPECT_GT(inked, 1000u) << "the glyphs left no coverage on the page";
  EXPECT_EQ(wrong, 0u) << "pixels that are not white with the page's coverage as alpha";
}

TEST_F(TextLayoutTest, ManySizesAddPagesInsteadOfFailing) {
  // Ten sizes, drawn at 1.5 times their size, so the largest glyphs are about 300 pixels high.
  // Glyphs are needed anew for each size, which is what fills the first page.
  for (int size = 20; size <= 200; size += 20) {
    text.Layout("Morning Rose 晨曦玫瑰 Citrus Breeze 柑橘微风", Style(static_cast<float>(size)),
                Vec2(4000, 400), 1.5f);
  }
  EXPECT_GT(text.PageCount(), 1);
  const TextLayoutResult r = text.Layout("Rose", Style(200), Vec2(1000, 400), 2.0f);
  for (const auto& g : r.glyphs) {
    // Glyphs of one text may lie on different pages, so whoever draws them has to go by the page
    // of each glyph.
    EXPECT_LT(g.page, text.PageCount());
    EXPECT_LE(g.uvMax.x, 1.0f);
    EXPECT_LE(g.uvMax.y, 1.0f);
  }
}

TEST(TextLayoutWithoutFontsTest, LaysOutBoxesAndWarnsOnce) {
  testsupport::LogCapture log;
  plat::FontFiles missing;
  missing.regular.path = "/nonexistent/DejaVuSans.ttf";
  missing.bold.path = "/nonexistent/DejaVuSans-Bold.ttf";
  missing.cjk.path = "/nonexistent/wqy-microhei.ttc";
  TextLayout text(missing);
  EXPECT_FALSE(text.HasFonts());
  const TextLayoutResult r = text.Layout("Hello 你好", Style(40), Vec2(500, 100));
  // Five letters and two Chinese characters; the space gives no box. Each missing glyph still gets
  // a box with a real width and height.
  ASSERT_EQ(r.glyphs.size(), 7u);
  for (const auto& g : r.glyphs) {
    EXPECT_GT(g.max.x, g.min.x);
    EXPECT_GT(g.max.y, g.min.y);
  }
  EXPECT_GT(text.Measure("Hello", Style(40)).x, 0.0f);
  text.Layout("again", Style(40), Vec2(500, 100));
  plat::NullRenderer renderer;
  // The boxes are drawn from a page like real glyphs, so a texture must exist even without fonts.
  EXPECT_NE(text.PageTexture(renderer, 0), 0u);
  // Only lines with this wording are counted, after two layouts and a measurement have had the
  // chance to repeat it.
  int warnings = 0;
  for (const std::string& line : log.lines())
    warnings += line.find("no fonts found") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
