#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"
#include "platform/ui/box_ui_resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/image_mesh.h"
#include "platform/ui/ui_context.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

const UiRect kRect{-50, -100, 100, 200};  // a 100 x 200 rect around its pivot

struct Box2 {
  Vec2 lo{1e9f}, hi{-1e9f};
};
Box2 Extent(const UiMesh& m) {
  Box2 b;
  for (const auto& v : m.vertices) {
    b.lo = glm::min(b.lo, v.position);
    b.hi = glm::max(b.hi, v.position);
  }
  return b;
}

// Area covered by the triangles, in the rect's normalised square (the whole rect is 1).
float CoveredFraction(const UiMesh& m, const UiRect& r) {
  float area = 0;
  for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
    const Vec2 a = m.vertices[i].position, b = m.vertices[i + 1].position,
               c = m.vertices[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area / (r.width * r.height);
}

TEST(ImageMeshTest, LinearFillsCropFromTheirOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Vec2 lo, hi;
    float uMin, uMax;  // texture u span of the kept part (sprite uv 0..1)
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {-50, -100}, {-25, 100}, 0.0f, 0.25f},
      {FillMethod::Horizontal, 1, 0.25f, {25, -100}, {50, 100}, 0.75f, 1.0f},
      {FillMethod::Horizontal, 0, 1.0f, {-50, -100}, {50, 100}, 0.0f, 1.0f},
      {FillMethod::Vertical, 0, 0.5f, {-50, -100}, {50, 0}, 0.0f, 1.0f},
      {FillMethod::Vertical, 1, 0.1f, {-50, 80}, {50, 100}, 0.0f, 1.0f},
      {FillMethod::Horizontal, 0, 1.7f, {-50, -100}, {50, 100}, 0.0f, 1.0f},  // clamped
  };
  for (const Case& c : cases) {
    UiMesh m;
    AppendFilled(m, kRect, SpriteUv{}, c.method, c.origin, c.amount, true);
    ASSERT_EQ(m.vertices.size(), 6u);
    const Box2 b = Extent(m);
    EXPECT_NEAR(b.lo.x, c.lo.x, 1e-4f);
    EXPECT_NEAR(b.lo.y, c.lo.y, 1e-4f);
    EXPECT_NEAR(b.hi.x, c.hi.x, 1e-4f);
    EXPECT_NEAR(b.hi.y, c.hi.y, 1e-4f);
    float uLo = 1, uHi = 0;
    for (const auto& v : m.vertices) {
      uLo = std::min(uLo, v.uv.x);
      uHi = std::max(uHi, v.uv.x);
    }
    EXPECT_NEAR(uLo, c.uMin, 1e-5f);
    EXPECT_NEAR(uHi, c.uMax, 1e-5f);
  }
  UiMesh empty;
  AppendFilled(empty, kRect, SpriteUv{}, FillMethod::Horizontal, 0, 0.0f, true);
  EXPECT_TRUE(empty.vertices.empty());
}

TEST(ImageMeshTest, RadialFillSweepsFromItsOrigin) {
  // Every eighth of a turn ends on a corner or an edge middle, so the covered part is exact.
  for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 1.0f}) {
    UiMesh m;
    AppendFilled(m, kRect, SpriteUv{}, FillMethod::Radial360, 2, amount, true);
    EXPECT_NEAR(CoveredFraction(m, kRect), amount, 1e-4f) << amount;
  }
  // A quarter clockwise from the top covers the upper-right quarter, anticlockwise the left.
  UiMesh cw, ccw;
  AppendFilled(cw, kRect, SpriteUv{}, FillMethod::Radial360, 2, 0.25f, true);
  AppendFilled(ccw, kRect, SpriteUv{}, FillMethod::Radial360, 2, 0.25f, false);
  EXPECT_NEAR(Extent(cw).lo.x, 0, 1e-4f);
  EXPECT_NEAR(Extent(cw).lo.y, 0, 1e-4f);
  EXPECT_NEAR(Extent(ccw).hi.x, 0, 1e-4f);
  EXPECT_NEAR(Extent(ccw).lo.y, 0, 1e-4f);
  // From the bottom, a sixteenth of a turn ends on the bottom edge, tan(22.5°) of the half width
  // from its middle.
  UiMesh sixteenth;
  AppendFilled(sixteenth, kRect, SpriteUv{}, FillMethod::Radial360, 0, 0.0625f, true);
  ASSERT_EQ(sixteenth.vertices.size(), 3u);
  const Vec2 end = sixteenth.vertices[2].position;
  EXPECT_NEAR(end.x, -50 * std::tan(3.14159265f / 8), 1e-3f);  // clockwise from the bottom: left
  EXPECT_NEAR(end.y, -100, 1e-3f);
  EXPECT_NEAR(sixteenth.vertices[2].uv.y, 1.0f, 1e-5f);  // the bottom of the picture
}

TEST(ImageMeshTest, NineSliceKeepsCornersAndShrinksThemOnlyWhenTooSmall) {
  const SpriteUv uv{{0.5f, 0.0f}, {1.0f, 0.5f}};  // the sprite is the top-right page quarter
  const Vec4 border(20, 10, 30, 40);              // left, bottom, right, top
  UiMesh m;
  AppendSliced(m, {0, 0, 300, 200}, uv, {100, 100}, border, true);
  ASSERT_EQ(m.vertices.size(), 9u * 6u);
  // The first quad is the lower-left corner: exactly the border in size, its texture corner.
  const Box2 corner = [&] {
    UiMesh q;
    q.vertices.assign(m.vertices.begin(), m.vertices.begin() + 6);
    return Extent(q);
  }();
  EXPECT_EQ(corner.lo, Vec2(0, 0));
  EXPECT_EQ(corner.hi, Vec2(20, 10));
  EXPECT_NEAR(m.vertices[0].uv.x, 0.5f, 1e-6f);
  EXPECT_NEAR(m.vertices[0].uv.y, 0.5f, 1e-6f);
  // The upper-right corner keeps its 30 x 40.
  const Box2 last = [&] {
    UiMesh q;
    q.vertices.assign(m.vertices.end() - 6, m.vertices.end());
    return Extent(q);
  }();
  EXPECT_EQ(last.lo, Vec2(270, 160));
  EXPECT_EQ(last.hi, Vec2(300, 200));

  // Narrower than both side borders: they shrink evenly to fit; no centre column is left.
  UiMesh narrow;
  AppendSliced(narrow, {0, 0, 25, 200}, uv, {100, 100}, border, false);
  const Box2 n = Extent(narrow);
  EXPECT_NEAR(n.hi.x, 25, 1e-4f);
  float leftEdge = 0;
  for (const auto& v : narrow.vertices) {
    if (v.position.x > 0 && v.position.x < 25) leftEdge = v.position.x;
  }
  EXPECT_NEAR(leftEdge, 10, 1e-4f);  // 20 of 50 border units on a 25 wide rect
}

TEST(ImageMeshTest, PreserveAspectFitsInsideByPivot) {
  const UiRect fitted = PreserveAspect({0, 0, 400, 100}, {50, 50}, {0.5f, 0.5f});
  EXPECT_EQ(fitted.width, 100);
  EXPECT_EQ(fitted.x, 150);
  const UiRect tall = PreserveAspect({0, 0, 100, 400}, {100, 50}, {0.5f, 0.0f});
  EXPECT_EQ(tall.height, 50);
  EXPECT_EQ(tall.y, 0);
}

class ImageTest : public testsupport::EngineTest {
 protected:
  ImageTest() {
    UiContextOf(engine()).SetResources(&res);
    RectTransform* root = CreateUiObject(engine().scene(), "Canvas", nullptr);
    root->gameObject()->AddComponent<Canvas>();
    rt = CreateUiObject(engine().scene(), "Icon", root);
    image = rt->gameObject()->AddComponent<Image>();
    Sprite s;
    s.path = "Sprites/Icon/Coin";
    s.page = 3;
    s.uvMin = {0.25f, 0.25f};
    s.uvMax = {0.5f, 0.5f};
    s.size = {96, 48};
    res.AddSprite(s);
  }
  ~ImageTest() override { UiContextOf(engine()).SetResources(nullptr); }
  UiMeshContext Context() { return {&res, UiContextOf(engine()).resourcesVersion(), 1.0f}; }
  BoxUiResources res;
  RectTransform* rt;
  Image* image;
};

TEST_F(ImageTest, DrawsItsSpritePageAndFollowsTheSprite) {
  image->SetSprite("Sprites/Icon/Coin");
  image->SetNativeSize();
  EXPECT_EQ(rt->rect().size(), Vec2(96, 48));
  const UiMesh& m = image->GetMesh(Context());
  ASSERT_EQ(m.runs.size(), 1u);
  EXPECT_EQ(m.runs[0].source, UiTextureSource::Sprite);
  EXPECT_EQ(m.runs[0].page, 3);
  EXPECT_NEAR(m.vertices[0].uv.y, 0.5f, 1e-6f);  // lower-left takes the sprite's bottom row

  // Filling it rebuilds the mesh.
  image->SetType(ImageType::Filled);
  image->SetFillAmount(0.5f);
  EXPECT_NEAR(Extent(image->GetMesh(Context())).hi.x, 0, 1e-4f);
}

TEST_F(ImageTest, AnUnknownSpriteIsLoggedOnceAndDrawsPlainColour) {
  image->SetSprite("Sprites/Icon/Missing");
  image->GetMesh(Context());
  image->SetMeshDirty();
  const UiMesh& m = image->GetMesh(Context());
  EXPECT_EQ(m.runs[0].source, UiTextureSource::White);
  int lines = 0;
  for (const auto& l : log.lines()) lines += l.find("Sprites/Icon/Missing") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
