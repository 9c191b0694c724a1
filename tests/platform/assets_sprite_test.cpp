/*
 * Checks how pictures get from the asset folder to texture pages. The first group runs on the real
 * assets: the names come from the JSON tables, are looked up in a SpriteLibrary, and the resulting
 * sprites are checked for borders, page positions and uploads. The OwnSpritesTest group builds a
 * one-picture folder instead, so exact sizes, borders and pixels are known in advance. The last
 * tests cover reduced page sizes, the shrinking arithmetic and a missing folder. Tests that look
 * at pixels need the rsvg-convert tool and skip themselves without it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/assets/sprite_library.h"
#include "platform/assets/sprite_raster.h"
#include "platform/render/renderer.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The build has to define this macro as a path string; the tests that use the real assets read
// from there, whatever the working directory is.
const fs::path kAssets = OLFACTRA_ASSETS_DIR;

// A file that can't be opened yields an empty array, so loops over it simply do nothing. Malformed
// JSON throws from parse and fails the calling test.
nlohmann::json Table(const std::string& name) {
  std::ifstream in(kAssets / "configs" / (name + ".json"));
  return in ? nlohmann::json::parse(in) : nlohmann::json::array();
}

// The pictures the tables name, under the folders the screens load them from.
std::set<std::string> SpritesTheTablesName() {
  // A set, because several rows may name the same picture and one lookup for it is enough.
  std::set<std::string> paths;
  for (const auto& row : Table("Perfume")) {
    paths.insert("Sprites/Perfume/" + row["Sprite"].get<std::string>());
    paths.insert("Sprites/Shadow/" + row["Sprite"].get<std::string>());
  }
  // These share a folder with the perfume pictures above, so a name found in both tables is kept
  // once.
  for (const auto& row : Table("Level")) {
    paths.insert("Sprites/Perfume/" + row["ShowImg"].get<std::string>());
  }
  for (const auto& row : Table("RawMaterial")) {
    // An ingredient has one icon name but three pictures, one in each of these folders, and all
    // three must exist.
    for (const char* folder : {"Min", "Max", "Shadow"}) {
      paths.insert(std::string("Sprites/") + folder + "/" + row["Icon"].get<std::string>());
    }
  }
  for (const auto& row : Table("Body"))
    paths.insert("Sprites/Body/" + row["Name"].get<std::string>());
  for (const auto& row : Table("Cap"))
    paths.insert("Sprites/Cap/" + row["Name"].get<std::string>());
  for (const auto& row : Table("Skin"))
    paths.insert("Sprites/Skin/" + row["Sprite"].get<std::string>());
  return paths;
}

// The shell returns 0 only when the tool is found and exits normally. The output is thrown away so
// that the probe leaves nothing in the test log.
bool HaveRsvgConvert() { return std::system("rsvg-convert --version > /dev/null 2>&1") == 0; }

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(SpriteLibraryTest, EveryPictureTheTablesNameExists) {
  const std::set<std::string> wanted = SpritesTheTablesName();
  // Without this check, missing tables would give an empty set and the loop below would pass
  // without testing a single picture.
  ASSERT_GT(wanted.size(), 30u) << "the tables under " << kAssets << " name too few pictures";
  plat::SpriteLibrary library(kAssets);
  for (const std::string& path : wanted) {
    const plat::Sprite* sprite = library.Find(path);
    ASSERT_NE(sprite, nullptr) << "missing sprite " << path;
    EXPECT_EQ(sprite->path, path);
    EXPECT_GT(sprite->size.x, 0.0f) << path;
  }
}

TEST(SpriteLibraryTest, FindsByResourcePathInEitherSpelling) {
  plat::SpriteLibrary library(kAssets);
  const plat::Sprite* full = library.Find("Sprites/UI/ButtonRose");
  ASSERT_NE(full, nullptr);
  // Comparing pointers shows that the short form and the form with an extension reach the same
  // Sprite object, not merely an equal one.
  EXPECT_EQ(library.Find("UI/ButtonRose"), full);
  EXPECT_EQ(library.Find("Sprites/UI/ButtonRose.png"), full);
  EXPECT_EQ(library.Find("Sprites/UI/NoSuchPicture"), nullptr);
  EXPECT_EQ(library.Find(""), nullptr);
}

TEST(SpriteLibraryTest, NineSliceButtonsAndPanelsHaveBordersInsideTheirSize) {
  plat::SpriteLibrary library(kAssets);
  for (const char* path : {"Sprites/UI/ButtonRose", "Sprites/UI/PanelCream", "Sprites/UI/Bubble",
                           "Sprites/UI/ProgressFill", "Sprites/UI/ProgressBack"}) {
    const plat::Sprite* s = library.Find(path);
    ASSERT_NE(s, nullptr) << path;
    // All four borders must be above zero, or the corners on that side would stretch along with
    // the middle.
    for (int i = 0; i < 4; ++i) EXPECT_GT(s->border[i], 0.0f) << path << " border " << i;
    // The two sums stay strictly below the size, which leaves at least a sliver of centre to
    // stretch.
    EXPECT_LT(s->border.x + s->border.z, s->size.x) << path;  // left + right
    EXPECT_LT(s->border.y + s->border.w, s->size.y) << path;  // bottom + top
  }
  // The darker bottom edge makes a button's bottom border the deeper one.
  const plat::Sprite* button = library.Find("Sprites/UI/ButtonRose");
  EXPECT_GT(button->border.y, button->border.w);
  EXPECT_EQ(library.Find("Sprites/UI/Coin")->border, plat::Vec4(0.0f));
}

TEST(SpriteLibraryTest, PackedSpritesStayInsideTheirPageAndNeverOverlap) {
  plat::SpriteLibrary library(kAssets);
  const int pages = library.PageCount();
  ASSERT_GE(pages, 1);
  struct Box {
    std::string path;
    int page;
    plat::Vec2 min, max;
  };
  std::vector<Box> boxes;
  // Paths lists what the library holds, so this also covers pictures that no table mentions.
  for (const std::string& path : library.Paths()) {
    const plat::Sprite* s = library.Find(path);
    ASSERT_NE(s, nullptr) << path;
    ASSERT_GE(s->page, 0);
    ASSERT_LT(s->page, pages);
    EXPECT_GE(s->uvMin.x, 0.0f) << path;
    EXPECT_GE(s->uvMin.y, 0.0f) << path;
    EXPECT_LE(s->uvMax.x, 1.0f) << path;
    EXPECT_LE(s->uvMax.y, 1.0f) << path;
    EXPECT_LT(s->uvMin.x, s->uvMax.x) << path;
    EXPECT_LT(s->uvMin.y, s->uvMax.y) << path;
    boxes.push_back({path, s->page, s->uvMin, s->uvMax});
  }
  // Starting j after i compares each pair once and never a box with itself.
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      // Two boxes are apart if they lie on different pages or if one ends before the other begins
      // on either axis. Touching edges count as apart: a box ending at u = 0.25 and one starting
      // at u = 0.25 share no pixel.
      const bool apart = a.page != b.page || a.max.x <= b.min.x || b.max.x <= a.min.x ||
                         a.max.y <= b.min.y || b.max.y <= a.min.y;
      EXPECT_TRUE(apart) << a.path << " overlaps " << b.path;
    }
  }
}

TEST(SpriteLibraryTest, PagesUploadOnceToANullRenderer) {
  plat::SpriteLibrary library(kAssets);
  plat::NullRenderer renderer;
  const int pages = library.PageCount();
  for (int page = 0; page < pages; ++page) {
    const plat::TextureId id = library.PageTexture(renderer, page);
    EXPECT_NE(id, 0u) << "page " << page;
    // The second request has to return the id already made; the texture count below then confirms
    // that no extra texture was created on the way.
    EXPECT_EQ(library.PageTexture(renderer, page), id) << "page " << page << " uploaded twice";
  }
  EXPECT_EQ(renderer.TextureCount(), static_cast<size_t>(pages));
  // Pages count from 0, so the page number equal to the count is the first invalid one. It gives
  // id 0, as a negative number does.
  EXPECT_EQ(library.PageTexture(renderer, pages), 0u);
  EXPECT_EQ(library.PageTexture(renderer, -1), 0u);
  // A second renderer gets textures of its own.
  plat::NullRenderer other;
  EXPECT_NE(library.PageTexture(other, 0), 0u);
  EXPECT_EQ(other.TextureCount(), 1u);
}

TEST(SpriteLibraryTest, BuiltPagesHoldThePictures) {
  if (!HaveRsvgConvert()) GTEST_SKIP() << "rsvg-convert is not installed";
  plat::SpriteLibrary library(kAssets);
  const plat::Sprite* coin = library.Find("Sprites/UI/Coin");
  ASSERT_NE(coin, nullptr);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(library.PagePixels(coin->page, rgba, w, h));
  // Four bytes for each pixel. The cast comes first so that the product is computed in size_t
  // rather than int.
  ASSERT_EQ(rgba.size(), static_cast<size_t>(w) * h * 4);
  // The middle of the coin is opaque gold.
  const int x = static_cast<int>((coin->uvMin.x + coin->uvMax.x) * 0.5f * w);
  const int y = static_cast<int>((coin->uvMin.y + coin->uvMax.y) * 0.5f * h);
  // Rows are stored one after another without gaps, so pixel (x, y) starts at byte (y * w + x) *
  // 4, followed by its red, green, blue and alpha.
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
  EXPECT_EQ(p[3], 255);
  // A margin between red and blue is enough to tell gold from grey or white, and it leaves room
  // for small changes to the drawing.
  EXPECT_GT(p[0], p[2] + 60) << "not gold: " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

// A tiny asset folder of its own: a red square with a transparent margin, with a border and
// a pivot given in slices.json. It is rasterised at run time (no build step knows it).
class OwnSpritesTest : public ::testing::Test {
 protected:
  // Skipping here also keeps the test body from running. Both files must be written before a test
  // creates its library.
  void SetUp() override {
    if (!HaveRsvgConvert()) GTEST_SKIP() << "rsvg-convert is not installed";
    WriteFile(dir.path() / "sprites" / "UI" / "Red.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
              "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#FF0000\"/></svg>");
    WriteFile(dir.path() / "sprites" / "slices.json",
              R"({"Sprites/UI/Red": {"border": [4, 5, 6, 7], "pivot": [0.25, 0.75]}})");
  }
  // GoogleTest builds a new fixture object for each test, so the pictures, the slices file and the
  // cache folder of one test are not seen by another.
  testsupport::TempDir dir;
  testsupport::LogCapture log;
};

TEST_F(OwnSpritesTest, ReadsBordersAndPivots) {
  plat::SpriteLibrary library(dir.path(), dir.path() / "cache");
  const plat::Sprite* red = library.Find("Sprites/UI/Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->size, plat::Vec2(40.0f, 30.0f));
  // The four numbers differ, so a swapped pair would show: the list order 4, 5, 6, 7 lands in x,
  // y, z, w, that is left, bottom, right, top.
  EXPECT_EQ(red->border, plat::Vec4(4.0f, 5.0f, 6.0f, 7.0f));
  EXPECT_EQ(red->pivot, plat::Vec2(0.25f, 0.75f));
  // Only the picture is listed, although slices.json lies in the same sprites folder.
  EXPECT_EQ(library.Paths(), std::vector<std::string>{"Sprites/UI/Red"});
}

TEST_F(OwnSpritesTest, ADamagedSliceFileStopsWithOneLineNamingIt) {
  // Each entry pairs a damaged file with the words its message must contain. The 1e300 entry is
  // valid JSON and a valid double, but it is far beyond the range of a float.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"Sprites/UI/Red": {"border": ["x", 5, 6, 7]}})", "\"border\" is a list of 4"},
      {R"({"Sprites/UI/Red": {"border": [4, 5, 6, 1e300]}})", "\"border\" is a list of 4"},
      {R"({"Sprites/UI/Red": {"pivot": [0.5, {}]}})", "\"pivot\" is a list of 2"},
      {R"({"Sprites/UI/Red": {"pivot": 1}})", "\"pivot\" is a list of 2"},
      {R"({"Sprites/UI/Red": "wide"})", "expected a border"},
      {R"({"Sprites/UI/Red": {"borders": [1, 2, 3, 4]}})", "unknown field \"borders\""},
      {R"(["Sprites/UI/Red"])", "expected an object"},
      {R"({"Sprites/UI/Red": )", "not valid JSON"},
  };
  for (const auto& [text, says] : cases) {
    WriteFile(dir.path() / "sprites" / "slices.json", text);
    // A new library for each case, so nothing read from the previous text is reused. It is created
    // outside the try block: the test expects the error to come from Find, and one thrown by the
    // constructor would escape the loop.
    plat::SpriteLibrary library(dir.path(), dir.path() / "cache");
    try {
      library.Find("Sprites/UI/Red");
      ADD_FAILURE() << "read: " << text;
    } catch (const plat::AssetError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("slices.json"), std::string::npos) << what;
      EXPECT_NE(what.find(says), std::string::npos) << what;
    }
  }
}

TEST_F(OwnSpritesTest, EdgesBleedTheSpritesColourIntoTheTransparentPadding) {
  plat::SpriteLibrary library(dir.path(), dir.path() / "cache");
  const plat::Sprite* red = library.Find("Sprites/UI/Red");
  ASSERT_NE(red, nullptr);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(library.PagePixels(red->page, rgba, w, h));
  // Texture coordinate times page size may come out a hair below the whole number, and plain
  // truncation would then pick the pixel before it. Rounding finds the true corner.
  const int left = static_cast<int>(std::lround(red->uvMin.x * w));
  const int top = static_cast<int>(std::lround(red->uvMin.y * h));
  // The checks below read one pixel to the left and one above, so the sprite must not touch the
  // page edge; otherwise the index would leave the row or the buffer.
  ASSERT_GE(left, 1);
  ASSERT_GE(top, 1);
  auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; };
  const uint8_t* inside = at(left, top);
  EXPECT_EQ(inside[0], 255);
  EXPECT_EQ(inside[3], 255);
  // Just outside the picture: transparent, yet red, so filtering shows no dark fringe.
  for (const uint8_t* outside : {at(left - 1, top + 10), at(left + 10, top - 1)}) {
    EXPECT_EQ(outside[3], 0);
    EXPECT_EQ(outside[0], 255);
    EXPECT_EQ(outside[1], 0);
  }
  // The rasterised picture is kept in the cache folder under the same subfolder and name as its
  // SVG source.
  EXPECT_TRUE(fs::exists(dir.path() / "cache" / "UI" / "Red.png"));
}

TEST_F(OwnSpritesTest, AHalfSizePageHoldsTheSameSpriteAtTheSameTextureCoordinates) {
  plat::SpriteLibrary library(dir.path(), dir.path() / "cache");
  const plat::Sprite* red = library.Find("Sprites/UI/Red");
  ASSERT_NE(red, nullptr);
  std::vector<uint8_t> full, half;
  int fw = 0, fh = 0, hw = 0, hh = 0;
  // The last argument divides the page size: 1 asks for the full page, 2 for half the width and
  // height.
  ASSERT_TRUE(library.PagePixels(red->page, full, fw, fh, 1));
  ASSERT_TRUE(library.PagePixels(red->page, half, hw, hh, 2));
  EXPECT_EQ(hw * 2, fw);
  EXPECT_EQ(hh * 2, fh);
  auto at = [&](int x, int y) { return &half[(static_cast<size_t>(y) * hw + x) * 4]; };
  // The sprite's corners land on whole pixels of the smaller page.
  const float left = red->uvMin.x * hw, top = red->uvMin.y * hh;
  const float right = red->uvMax.x * hw, bottom = red->uvMax.y * hh;
  // If a corner fell between pixels, its texels would mix sprite and padding, and the same texture
  // coordinates would show a blurred edge at half size.
  EXPECT_EQ(left, std::floor(left));
  EXPECT_EQ(top, std::floor(top));
  // The 40 by 30 picture divided by 2 is 20 by 15.
  EXPECT_FLOAT_EQ(right - left, 20.0f);
  EXPECT_FLOAT_EQ(bottom - top, 15.0f);
  const int x0 = static_cast<int>(left), y0 = static_cast<int>(top);
  // With 20 by 15 pixels, the last ones inside are at offsets 19 and 14. Offset 20, used below, is
  // the first one outside.
  for (const uint8_t* inside : {at(x0, y0), at(x0 + 19, y0 + 14), at(x0 + 10, y0 + 7)}) {
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[3], 255);
  }
  for (const uint8_t* outside : {at(x0 - 1, y0 + 5), at(x0 + 20, y0 + 5), at(x0 + 5, y0 - 1)}) {
    EXPECT_EQ(outside[3], 0);
    EXPECT_EQ(outside[0], 255) << "the padding lost the sprite's colour";
  }
}

TEST(SpriteLibraryScale, TheDivisorFollowsTheCanvasScaleAndNeverBlursTheReference) {
  // Taking 1080x1920 as scale one, 540x960 is half of it and can use half-size pages. 600x1067 is
  // about 0.56, so half-size pages would have to be enlarged and the full ones are kept. 540x1200
  // still gets 2, as its width is the tighter side. 200x300 stops at 4, the coarsest in this
  // table, and an empty screen falls back to 1.
  const struct {
    plat::Vec2 screen;
    int divisor;
  } cases[] = {
      {{540, 960}, 2},  {{1080, 1920}, 1}, {{270, 480}, 4},   {{200, 300}, 4},
      {{600, 1067}, 1}, {{540, 1200}, 2},  {{1440, 2560}, 1}, {{0, 0}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::SpriteLibrary::DivisorFor(c.screen), c.divisor)
        << c.screen.x << "x" << c.screen.y;
  }
}

TEST(SpriteLibraryScale, APageIsUploadedAgainOnlyWhenAFinerOneIsNeeded) {
  plat::SpriteLibrary library(kAssets);
  plat::NullRenderer renderer;
  // The order of requests matters here: 2 first, then the coarser 4, which the existing page
  // already serves, then the finer 1, which replaces it.
  const plat::TextureId half = library.PageTexture(renderer, 0, 2);
  ASSERT_NE(half, 0u);
  EXPECT_EQ(library.PageTexture(renderer, 0, 4), half) << "a coarser screen made a new page";
  const plat::TextureId full = library.PageTexture(renderer, 0, 1);
  EXPECT_NE(full, half);
  EXPECT_EQ(renderer.TextureCount(), 1u) << "the coarser page was not freed";
  // The finer page stays in use when a coarser one would do, so changing the window size back and
  // forth causes no repeated uploads.
  EXPECT_EQ(library.PageTexture(renderer, 0, 2), full);
}

TEST(SpriteRasterShrink, AveragesByCoverageSoEdgesKeepTheirColour) {
  // One opaque red pixel beside transparent black ones, and an opaque blue 2x2 block.
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255,
                               0,   0, 0, 0,   0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255};
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  // The source is 4 by 2 pixels and the divisor 2, so each output pixel covers a 2x2 block.
  plat::SpriteRaster::Shrink(rgba, 4, 2, 2, out, w, h);
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 1);
  // One of four pixels is opaque, so alpha is 255 / 4 = 63.75, rounded to 64. Red stays at 255
  // because colours are weighted by alpha; a plain average would darken it to 64 as well.
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4),
            (std::vector<uint8_t>{255, 0, 0, 64}));
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 4, out.end()),
            (std::vector<uint8_t>{0, 0, 255, 255}));
  // An odd size rounds up; the missing pixels count as transparent.
  plat::SpriteRaster::Shrink(rgba, 4, 2, 4, out, w, h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  // The 4x2 source fills only half of the 4x4 block, yet the sum is still divided by 16. Adding 8
  // rounds to nearest: (1275 + 8) / 16 gives 80.
  EXPECT_EQ(out[3], (5 * 255 + 8) / 16);  // five opaque pixels of a 4x4 block
}

TEST(SpriteLibraryFailureTest, AMissingFolderGivesAnEmptyLibraryAndOneWarning) {
  // Capturing starts before the library exists, so a warning from its constructor would be counted
  // too.
  testsupport::LogCapture log;
  testsupport::TempDir dir;
  plat::SpriteLibrary library(dir.path() / "nothing-here");
  EXPECT_EQ(library.Find("Sprites/UI/ButtonRose"), nullptr);
  EXPECT_TRUE(library.Paths().empty());
  EXPECT_EQ(library.PageCount(), 0);
  plat::NullRenderer renderer;
  EXPECT_EQ(library.PageTexture(renderer, 0), 0u);
  // Counts every captured line, so the lookups above must neither repeat the warning nor log
  // anything else.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("no sprite folder"));
}

}  // namespace
