/*
 * Checks how anchors, pivot, anchored position and size delta turn into rectangles, and how the
 * canvas scales with the screen. Tests place objects under one canvas and compare world corners or
 * local rects with figures worked out from the canvas size, 1080 x 1920 units on the starting
 * window. World placement is read after a frame, while some values are read straight after a
 * setter, which pins that its effect shows at once.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

class RectTransformTest : public testsupport::EngineTest {
 protected:
  RectTransformTest() {
    root = CreateUiObject(engine().scene(), "Canvas", nullptr);
    canvas = root->gameObject()->AddComponent<Canvas>();
  }
  RectTransform* Add(const char* name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot,
                     Vec2 pos, Vec2 size) {
    RectTransform* rt = CreateUiObject(engine().scene(), name, parent);
    rt->SetAnchors(aMin, aMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
  }
  static UiRect WorldRect(const RectTransform& rt) {
    // Corner 0 is the lower-left and corner 2 the upper-right, so the result holds only for an
    // object that is not rotated.
    Vec3 c[4];
    rt.GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }
  RectTransform* root;
  Canvas* canvas;
};

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// The screen's two ratios to the 1080 x 1920 reference decide: for 720 x 960 they are 0.667 and
// 0.5, of which Expand takes the smaller and Shrink the larger. Matching goes from the width's
// ratio at 0 to the height's at 1; halfway between 0.5 and 1.0 it gives sqrt(0.5 * 1.0) = 0.7071,
// not the mean 0.75.
TEST(CanvasScaleTest, FollowsTheScreenByMatchMode) {
  struct Case {
    Vec2 screen;
    ScreenMatchMode mode;
    float match;
    float scale;
  } cases[] = {
      {{540, 960}, ScreenMatchMode::Expand, 0.5f, 0.5f},
      {{540, 1170}, ScreenMatchMode::Expand, 0.5f, 0.5f},  // tall phone: keeps 1080 wide
      {{720, 960}, ScreenMatchMode::Expand, 0.5f, 0.5f},   // wide window: keeps 1920 tall
      {{720, 960}, ScreenMatchMode::Shrink, 0.5f, 2.0f / 3.0f},
      {{1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
      {{540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5f},
      {{540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
      {{540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.70710678f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.mode, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " mode " << static_cast<int>(c.mode);
  }
}

TEST_F(RectTransformTest, AnchorsAndPivotPlaceChildrenAtTwoScreenSizes) {
  // A top-right badge inset by the safe margin, a stretched panel and a centred button.
  RectTransform* badge = Add("Badge", root, {1, 1}, {1, 1}, {1, 1}, {-48, -48}, {200, 100});
  // Between stretched anchors the size delta is added to the span: 1080 - 96 = 984 wide, 48 in
  // from either side. The button's bottom edge thus sits at 48 + 150 = 198.
  RectTransform* panel = Add("Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-96, -96});
  RectTransform* button =
      Add("Start", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {520, 150});
  Frames(1);
  ExpectRect(WorldRect(*badge), 1080 - 48 - 200, 1920 - 48 - 100, 200, 100);
  ExpectRect(panel->rect(), -492, -912, 984, 1824);
  ExpectRect(WorldRect(*button), 540 - 260, 48 + 150, 520, 150);

  // A wider window: the canvas grows to 1440 units wide and the anchors follow.
  engine().SetScreenSize({720, 960});
  Frames(1);
  EXPECT_NEAR(canvas->size().x, 1440, 1e-3f);
  ExpectRect(WorldRect(*badge), 1440 - 48 - 200, 1920 - 48 - 100, 200, 100);
  ExpectRect(panel->rect(), -672, -912, 1344, 1824);
  ExpectRect(WorldRect(*button), 720 - 260, 48 + 150, 520, 150);
}

TEST_F(RectTransformTest, ScreenPointsMapToCanvasUnitsAndBack) {
  engine().SetScreenSize({720, 960});
  Frames(1);
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-6f);
  // At scale 0.5 a pixel covers two canvas units, so (360, 100) becomes (720, 200).
  const Vec3 world = canvas->ScreenToWorld({360, 100});
  EXPECT_NEAR(world.x, 720, 1e-3f);
  EXPECT_NEAR(world.y, 200, 1e-3f);
  const Vec2 back = canvas->WorldToScreen(world);
  EXPECT_NEAR(back.x, 360, 1e-3f);
  EXPECT_NEAR(back.y, 100, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndSizeWithAnchorsKeepTheOtherEdge) {
  RectTransform* content = Add("Content", root, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {600, 0});
  // The anchors meet along x, so the width equals the size delta; along y they span the canvas, so
  // a delta of 0 gives 1920.
  content->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 1800);
  EXPECT_NEAR(content->sizeDelta().x, 1800, 1e-4f);
  EXPECT_NEAR(content->rect().height, 1920, 1e-3f);
  // Growing the upper-right offset leaves the lower-left edge where it was.
  content->SetOffsetMax({2400, 0});
  EXPECT_NEAR(content->offsetMin().x, 0, 1e-4f);
  EXPECT_NEAR(content->rect().width, 2400, 1e-3f);
  content->SetOffsetMin({100, 0});
  EXPECT_NEAR(content->offsetMax().x, 2400, 1e-4f);
  // Moving the left edge to 100 with the right one held at 2400 leaves 2300.
  ExpectRect(WorldRect(*content), 100, 0, 2300, 1920);
}

TEST_F(RectTransformTest, SettingThePositionDirectlyMovesTheAnchoredPosition) {
  RectTransform* icon = Add("Icon", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
  Frames(1);
  icon->SetPosition({300, 400, 0});  // as a tween moving it in world space would
  EXPECT_NEAR(icon->anchoredPosition().x, 300, 1e-3f);
  EXPECT_NEAR(icon->anchoredPosition().y, 400, 1e-3f);
  Frames(1);
  EXPECT_NEAR(icon->position().x, 300, 1e-3f);

  // Reparenting that keeps world placement rebases the anchored position on the new parent.
  RectTransform* panel = Add("Panel", root, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 400});
  icon->SetParent(panel, true);
  Frames(1);
  EXPECT_NEAR(icon->position().x, 300, 1e-3f);
  EXPECT_NEAR(icon->position().y, 400, 1e-3f);
  // The icon's anchor is now the panel's lower-left corner, at x 1080 - 400 = 680, so the same
  // world x needs -380.
  EXPECT_NEAR(icon->anchoredPosition().x, 300 - 680, 1e-3f);
  // Reparenting without keeping it keeps the anchored position instead.
  icon->SetParent(root, false);
  Frames(1);
  // The kept -380 now counts from the canvas's left edge.
  EXPECT_NEAR(icon->position().x, -380, 1e-3f);
}

TEST_F(RectTransformTest, ChildrenFollowAParentResizedLater) {
  RectTransform* panel =
      Add("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  RectTransform* fill = Add("Fill", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  Frames(1);
  ExpectRect(WorldRect(*fill), 540 - 190, 960 - 190, 380, 380);
  panel->SetSizeDelta({800, 200});
  // 800 - 20: the rect reflects the parent's new size before a frame has run, while the world
  // corners are checked after one.
  EXPECT_NEAR(fill->rect().width, 780, 1e-3f);  // asked for at once
  Frames(1);
  ExpectRect(WorldRect(*fill), 540 - 390, 960 - 90, 780, 180);
}

}  // namespace
