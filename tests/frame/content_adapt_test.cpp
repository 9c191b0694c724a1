/*
 * Checks how ContentAdapt sizes the content of a scroll view from its children, spacing and
 * margins. The fixture builds canvas, viewport and content; a test then adds a layout group, equal
 * children and the component, calls StartToAdapt and reads the content's size delta. As the
 * content is stretched over the viewport, that delta is what the content has beyond the viewport's
 * size, not its full size.
 */
#include "frame/content_adapt.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/test_support.h"

namespace {

using Frame::ContentAdapt;
using Frame::LayoutType;
using plat::RectTransform;
using plat::Vec2;

// A scroll view: a 600×800 viewport whose content spans it (stretched, pivot at its top-left).
class ContentAdaptTest : public testsupport::EngineTest {
 protected:
  ContentAdaptTest() {
    plat::Scene& scene = engine().scene();
    RectTransform* canvas = plat::CreateUiObject(scene, "Canvas", nullptr);
    canvas->gameObject()->AddComponent<plat::Canvas>();
    viewport = plat::CreateUiObject(scene, "Viewport", canvas);
    viewport->SetSizeDelta({600, 800});
    content = plat::CreateUiObject(scene, "Content", viewport);
    content->SetAnchors({0, 0}, {1, 1});
    // With the pivot at the top-left corner, a larger size delta extends the content to the right
    // and downwards while its left edge stays in place.
    content->SetPivot({0, 1});
    content->SetSizeDelta({0, 0});
  }
  void AddChildren(int n, Vec2 size) {
    for (int i = 0; i < n; ++i) {
      RectTransform* c = plat::CreateUiObject(engine().scene(), "Page", content);
      // Both anchors sit on one point, so the size delta is the child's whole size and does not
      // change when the content is resized.
      c->SetAnchors({0, 1}, {0, 1});
      c->SetSizeDelta(size);
    }
  }
  float LeftEdge(RectTransform* rt) {
    plat::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    return corners[0].x;
  }

  RectTransform* viewport;
  RectTransform* content;
};

TEST_F(ContentAdaptTest, HorizontalContentIsOneViewportShortOfItsChildrenAndStartsAtTheLeft) {
  content->gameObject()->AddComponent<plat::HorizontalLayoutGroup>();
  AddChildren(3, {600, 800});
  auto* adapt = content->gameObject()->AddComponent<ContentAdapt>();
  adapt->type = LayoutType::Horizontal;
  adapt->StartToAdapt(false);
  // Three pages take 1800 units, and the stretched content already has the viewport's 600, which
  // leaves 1200.
  EXPECT_EQ(content->sizeDelta(), Vec2(1200, 0));
  EXPECT_FLOAT_EQ(content->offsetMin().x, 0.0f);
  EXPECT_FLOAT_EQ(LeftEdge(content), LeftEdge(viewport));
  EXPECT_FLOAT_EQ(content->rect().width, 1800.0f);
  EXPECT_FLOAT_EQ(adapt->width, 600.0f);
}

TEST_F(ContentAdaptTest, HorizontalSpacingAndMarginsCount) {
  auto* hlg = content->gameObject()->AddComponent<plat::HorizontalLayoutGroup>();
  hlg->SetSpacing(20);
  hlg->SetPadding({10, 30, 5, 5});
  AddChildren(3, {600, 800});
  auto* adapt = content->gameObject()->AddComponent<ContentAdapt>();
  adapt->type = LayoutType::Horizontal;
  adapt->StartToAdapt(false);
  // 40 for two gaps, 40 for the left and right margins and 1200 for two of the three pages: 1280.
  // The top and bottom margins of 5 play no part.
  EXPECT_FLOAT_EQ(content->sizeDelta().x, 20 * 2 + 10 + 30 + 600 * 2);
  EXPECT_FLOAT_EQ(LeftEdge(content), LeftEdge(viewport));
}

TEST_F(ContentAdaptTest, VerticalContentMeasuresItsChildAgainOnlyOnReset) {
  auto* vlg = content->gameObject()->AddComponent<plat::VerticalLayoutGroup>();
  vlg->SetSpacing(10);
  vlg->SetPadding({0, 0, 5, 15});
  AddChildren(4, {300, 100});
  auto* adapt = content->gameObject()->AddComponent<ContentAdapt>();
  // The type is left at its default, which takes the vertical path.
  adapt->StartToAdapt(false);
  // Three gaps of 10, margins of 5 and 15 and all four children of 100 give 450. Unlike the
  // horizontal case, no child is left out.
  EXPECT_EQ(content->sizeDelta(), Vec2(0, 30 + 20 + 400));
  EXPECT_FLOAT_EQ(adapt->height, 100);

  for (int i = 0; i < content->childCount(); ++i) {
    static_cast<RectTransform*>(content->GetChild(i))->SetSizeDelta({300, 150});
  }
  adapt->AdaptVer(false);
  EXPECT_EQ(content->sizeDelta(), Vec2(0, 450)) << "the first measure is kept";
  adapt->AdaptVer(true);
  EXPECT_EQ(content->sizeDelta(), Vec2(0, 30 + 20 + 600));
}

TEST_F(ContentAdaptTest, NothingChangesWithoutChildrenOrWithoutTheLayoutGroup) {
  // An arbitrary size that no measuring here would produce, so an unchanged value shows that the
  // content was not touched.
  content->SetSizeDelta({7, 9});
  auto* adapt = content->gameObject()->AddComponent<ContentAdapt>();
  content->gameObject()->AddComponent<plat::VerticalLayoutGroup>();
  adapt->StartToAdapt(true);
  EXPECT_EQ(content->sizeDelta(), Vec2(7, 9));
  // -1 means not measured yet. It stays even though a reset was asked for, because there is no
  // child to measure.
  EXPECT_EQ(adapt->height, -1.0f);

  // With children present, the missing horizontal group is the only thing left that can stop the
  // sizing.
  AddChildren(2, {100, 100});
  adapt->type = LayoutType::Horizontal;  // the object has no horizontal group
  adapt->StartToAdapt(true);
  EXPECT_EQ(content->sizeDelta(), Vec2(7, 9));
  EXPECT_TRUE(log.Contains("no HorizontalLayoutGroup"));
}

}  // namespace
