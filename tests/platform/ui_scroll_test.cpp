#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// A 1000-unit wide viewport centred on a 1080x1920 canvas (540x960 window: two units a pixel)
// over a 3000-unit strip, so the strip's position runs from 0 (start) to -2000 (end).
class ScrollTest : public testsupport::EngineTest {
 protected:
  ScrollTest() {
    engine().AddSystem(std::make_shared<EventSystem>(engine()));
    RectTransform* root = CreateUiObject(engine().scene(), "Canvas", nullptr);
    root->gameObject()->AddComponent<Canvas>();
    view = CreateUiObject(engine().scene(), "Scroll", root);
    view->SetSizeDelta({1000, 600});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = CreateUiObject(engine().scene(), "Content", view);
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({3000, 0});
    scroll->SetContent(content);
    Frames(1);
  }
  // Presses at the view's centre plus `from` canvas units and drags by `step` each frame.
  void Drag(float from, float step, int frames, bool release = true) {
    Vec2 p = Vec2(540 + from, 960) * 0.5f;
    engine().input().QueuePress(p);
    Frames(1);
    for (int i = 0; i < frames; ++i) {
      p.x += step * 0.5f;
      engine().input().QueueMove(p);
      Frames(1);
    }
    if (release) {
      engine().input().QueueRelease(p);
      Frames(1);
    }
  }
  float x() const { return content->anchoredPosition().x; }

  RectTransform* view;
  RectTransform* content;
  ScrollRect* scroll;
};

TEST_F(ScrollTest, TheStripFollowsTheDragOnceItPassesTheThreshold) {
  Drag(0, -10, 1, false);  // 5 pixels: still a press
  EXPECT_FALSE(scroll->dragging());
  EXPECT_EQ(x(), 0);
  for (int i = 0; i < 4; ++i) {
    engine().input().QueueMove(Vec2(540 - 10 - 100 * (i + 1), 960) * 0.5f);
    Frames(1);
  }
  EXPECT_TRUE(scroll->dragging());
  // The strip follows the pointer from where it was when it passed the threshold.
  EXPECT_NEAR(x(), -300, 1e-3f);
}

TEST_F(ScrollTest, AFlingKeepsGoingSlowsDownAndStopsInsideTheEnds) {
  int changes = 0;
  scroll->onValueChanged.AddListener([&](Vec2) { ++changes; });
  Drag(300, -40, 8);
  const float released = x();
  EXPECT_LT(scroll->velocity().x, -1000);
  Frames(1);
  const float step1 = released - x();
  Frames(10);
  const float later = x();
  Frames(1);
  const float step2 = later - x();
  EXPECT_GT(step1, 0);
  EXPECT_GT(step2, 0);
  EXPECT_LT(step2, step1);  // decelerating
  Frames(400);
  EXPECT_EQ(scroll->velocity().x, 0);
  EXPECT_LT(x(), released - 500);
  EXPECT_LE(x(), 0);
  EXPECT_GE(x(), -2000);
  EXPECT_GT(changes, 10);
}

TEST_F(ScrollTest, PulledPastAnEndItStretchesAndSpringsBack) {
  Drag(-300, 40, 10, false);  // 360 units past the start after the threshold
  const float pulled = x();
  EXPECT_GT(pulled, 50);
  EXPECT_LT(pulled, 360);  // rubber: less than the finger moved
  engine().input().QueueRelease();
  Frames(120);
  EXPECT_NEAR(x(), 0, 0.01f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);

  // Flung hard toward the far end it comes to rest exactly at that end.
  Drag(450, -90, 10);
  Frames(300);
  EXPECT_NEAR(x(), -2000, 0.01f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(ScrollTest, NormalizedPositionPlacesTheStrip) {
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(x(), -1000, 1e-3f);
  scroll->SetHorizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(x(), -2000, 1e-3f);
  Frames(5);
  EXPECT_NEAR(x(), -2000, 1e-3f);  // at rest inside its bounds
}

TEST_F(ScrollTest, DraggingFromAButtonScrollsInsteadOfClicking) {
  RectTransform* item = CreateUiObject(engine().scene(), "Item", content);
  item->SetAnchors({0, 0.5f}, {0, 0.5f});
  item->SetAnchoredPosition({500, 0});  // under the viewport's centre
  item->SetSizeDelta({400, 400});
  item->gameObject()->AddComponent<Image>();
  auto* button = item->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  Drag(0, 0, 0);  // a tap
  EXPECT_EQ(clicks, 1);
  Drag(0, -60, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(x(), -200);
  Frames(60);
  EXPECT_EQ(button->transform()->localScale(), Vec3(1.0f));  // the cancelled press let go
}

TEST(ScrollMathTest, RubberBandAndSpringStep) {
  EXPECT_NEAR(ScrollRect::RubberDelta(1000, 1000), (1 - 1 / 1.55f) * 1000, 1e-3f);
  EXPECT_NEAR(ScrollRect::RubberDelta(-1000, 1000), -(1 - 1 / 1.55f) * 1000, 1e-3f);
  float v = 0;
  float p = 100;
  for (int i = 0; i < 120; ++i) p = ScrollRect::SmoothDamp(p, 0, v, 0.1f, 1 / 60.0f);
  EXPECT_NEAR(p, 0, 1e-2f);
  float v2 = 0;
  EXPECT_GE(ScrollRect::SmoothDamp(1, 0, v2, 0.1f, 10.0f), 0);  // never past the target
}

}  // namespace
