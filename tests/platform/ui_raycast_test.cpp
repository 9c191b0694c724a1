/*
 * Checks which objects a pointer position hits, in which order, and what keeps an object from
 * being hit. The fixture hands an EventSystem to the engine and keeps a share of it, so tests can
 * query it directly without running a frame. The hover check instead queues pointer moves and runs
 * a frame to deliver them. Points are written in canvas units, with the canvas's centre at (540,
 * 960).
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

class RaycastTest : public testsupport::EngineTest {
 protected:
  RaycastTest() {
    events = std::make_shared<EventSystem>(engine());
    engine().AddSystem(events);
  }
  RectTransform* NewCanvas(const char* name, int sortOrder) {
    RectTransform* rt = CreateUiObject(engine().scene(), name, nullptr);
    rt->gameObject()->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    return rt;
  }
  // A square image of the given size, its centre offset from its parent's centre.
  Image* Square(const char* name, Transform* parent, Vec2 offset, float size) {
    RectTransform* rt = CreateUiObject(engine().scene(), name, parent);
    rt->SetAnchoredPosition(offset);
    rt->SetSizeDelta({size, size});
    return rt->gameObject()->AddComponent<Image>();
  }
  // Names of the objects hit at a canvas point, topmost first.
  std::vector<std::string> Hits(Vec2 canvasPoint) {
    std::vector<std::string> names;
    // Raycasts take screen pixels, and a pixel covers two canvas units here: canvas point (540,
    // 960) becomes pixel (270, 480).
    for (const UiHit& h : events->RaycastAll(canvasPoint * 0.5f)) {
      names.push_back(h.gameObject->name());
    }
    return names;
  }
  std::shared_ptr<EventSystem> events;
};

using Names = std::vector<std::string>;

TEST_F(RaycastTest, TopmostFirstByCanvasOrderThenReverseDrawOrder) {
  RectTransform* overlay = NewCanvas("Overlay", 10);
  RectTransform* main = NewCanvas("Main", 0);
  Image* panel = Square("Panel", main, {0, 0}, 800);
  Square("Icon", panel->transform(), {0, 0}, 200);
  Square("Later", main, {0, 0}, 300);
  Square("Toast", overlay, {0, 0}, 100);
  // Main draws Panel, its child Icon, then Later, and hits come back in reverse. Toast leads
  // through its canvas's sort order of 10, although that canvas was created first.
  EXPECT_EQ(Hits({540, 960}), (Names{"Toast", "Later", "Icon", "Panel"}));
  // A point 120 from the centre lies outside Icon (half width 100) and Toast (50) but inside Later
  // (150) and Panel (400).
  EXPECT_EQ(Hits({540 + 120, 960}), (Names{"Later", "Panel"}));
  EXPECT_EQ(Hits({540 + 390, 960}), (Names{"Panel"}));
  EXPECT_TRUE(Hits({10, 10}).empty());

  // Sort order decides between canvases, whatever their creation order.
  overlay->gameObject()->GetComponent<Canvas>()->SetSortOrder(-1);
  EXPECT_EQ(Hits({540, 960}).back(), "Toast");
}

TEST_F(RaycastTest, SkipsWhatCannotBeHit) {
  RectTransform* main = NewCanvas("Main", 0);
  Image* back = Square("Back", main, {0, 0}, 600);
  Image* label = Square("Label", main, {0, 0}, 400);
  label->raycastTarget = false;
  Image* hidden = Square("Hidden", main, {0, 0}, 400);
  hidden->gameObject()->SetActive(false);
  Image* faded = Square("Faded", main, {0, 0}, 400);
  faded->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // Nothing on this child itself prevents a hit; the group on its parent rules it out too.
  Square("FadedChild", faded->transform(), {0, 0}, 100);
  Image* off = Square("Off", main, {0, 0}, 400);
  off->SetEnabled(false);
  EXPECT_EQ(Hits({540, 960}), (Names{"Back"}));

  // A mask clips its children's hits to its own rectangle.
  RectTransform* view = back->rectTransform();
  view->gameObject()->AddComponent<RectMask2D>();
  Square("Wide", view, {0, 0}, 1000);
  // 250 out lies within both Back (half width 300) and Wide (500). At 400 only Wide reaches, and
  // the mask cuts that off.
  EXPECT_EQ(Hits({540 + 250, 960}), (Names{"Wide", "Back"}));
  EXPECT_TRUE(Hits({540 + 400, 960}).empty());
}

TEST_F(RaycastTest, FollowsScaleAndRotation) {
  RectTransform* main = NewCanvas("Main", 0);
  Image* coin = Square("Coin", main, {0, 0}, 100);
  EXPECT_TRUE(Hits({540 + 80, 960}).empty());
  coin->transform()->SetLocalScale(Vec3(2.0f));
  EXPECT_EQ(Hits({540 + 80, 960}), (Names{"Coin"}));
  coin->transform()->SetLocalScale(Vec3(1.0f));
  coin->transform()->SetLocalEulerAngles({0, 0, 45});
  EXPECT_EQ(Hits({540 + 68, 960}), (Names{"Coin"}));  // the diagonal reaches 70.7
  // Turned by 45 degrees, the square holds points whose x and y distances add up to at most 70.7.
  // Here they make 90, while the unturned square would contain the point.
  EXPECT_TRUE(Hits({540 + 45, 960 + 45}).empty());    // a corner turned away
}

TEST_F(RaycastTest, PointerOverUiAndButtonHitsWithTags) {
  RectTransform* main = NewCanvas("Main", 0);
  // The button's centre lands at canvas y 960 - 560 = 400, the point raycast at the end; Title's
  // is at 960 + 540 = 1500, where the pointer goes first.
  Image* button = Square("Start", main, {0, -560}, 300);
  button->gameObject()->AddComponent<Button>();
  button->gameObject()->SetTag("Guide");
  RectTransform* labelRt = CreateUiObject(engine().scene(), "Label", button->transform());
  labelRt->gameObject()->AddComponent<Text>();
  Square("Title", main, {0, 540}, 300);

  engine().input().QueueMove(Vec2(540, 1500) * 0.5f);
  Frames(1);
  EXPECT_TRUE(events->IsPointerOverUI());
  engine().input().QueueMove(Vec2(100, 100) * 0.5f);
  Frames(1);
  EXPECT_FALSE(events->IsPointerOverUI());

  // The label over the button is hit first; the button is found from it, with its tag.
  const auto hits = events->RaycastAll(Vec2(540, 400) * 0.5f);
  // ASSERT ends the test on a wrong count, since the lines below index both hits.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name(), "Label");
  EXPECT_EQ(hits[1].tag(), "Guide");
  EXPECT_NE(hits[1].gameObject->GetComponent<Button>(), nullptr);
}

}  // namespace
