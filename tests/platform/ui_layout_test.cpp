/*
 * Checks where layout groups and size fitters place boxes and how large they make them, using real
 * engine frames. Tests build boxes under one canvas, add a group or fitter, and let Frames run the
 * layout pass. Rectangles are read after that, so a changed setting or child needs a new frame
 * before it is checked. The last test uses a group that merely counts its passes, to pin which
 * changes call for a new one.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/ui/box_ui_resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_context.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// Counts how often the layout pass places its children.
class CountingLayout : public LayoutGroup {
 public:
  OLF_COMPONENT(CountingLayout)
  void ApplyLayout() override { ++runs; }
  // ApplyLayout moves nothing and this size stays zero, so the group itself changes nothing that
  // could call for another pass.
  Vec2 PreferredSize() override { return Vec2(0.0f); }
  int runs = 0;
};

class LayoutTest : public testsupport::EngineTest {
 protected:
  LayoutTest() {
    root = CreateUiObject(engine().scene(), "Canvas", nullptr);
    root->gameObject()->AddComponent<Canvas>();
  }
  // A box of the given size anchored at the canvas's top-left corner.
  RectTransform* Box(const char* name, Transform* parent, Vec2 size) {
    RectTransform* rt = CreateUiObject(engine().scene(), name, parent);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta(size);
    return rt;
  }
  // The child's rectangle in its parent's space, measured from the parent's top-left corner
  // (x right, y down), as a layout designer reads it.
  static UiRect FromTopLeft(const RectTransform& child) {
    // Both rectangles are relative to their own pivot with y upward, so the child's is first
    // shifted by its local position. The y result is the parent's top minus the child's top: with
    // the parent's top at 0, a 50 high child whose lower edge is at -60 gives 0 - (-60 + 50) = 10.
    // Scale and rotation are not taken into account.
    const UiRect pr = child.parentRect()->rect();
    const UiRect r = child.rect();
    const Vec2 lo = Vec2(child.localPosition()) + r.min();
    return {lo.x - pr.x, (pr.y + pr.height) - (lo.y + r.height), r.width, r.height};
  }
  RectTransform* root;
};

void ExpectRect(const UiRect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.x, x, 1e-3f) << what;
  EXPECT_NEAR(r.y, y, 1e-3f) << what;
  EXPECT_NEAR(r.width, w, 1e-3f) << what;
  EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  RectTransform* bar = Box("Bar", root, {1000, 200});
  auto* h = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // The order is left, right, top, bottom: the first child starts at x 20 and y 10, the next at x
  // 20 + 100 + 15 = 135.
  h->SetPadding({20, 30, 10, 40});
  h->SetSpacing(15);
  RectTransform* a = Box("A", bar, {100, 50});
  RectTransform* b = Box("B", bar, {200, 80});
  Frames(1);
  ExpectRect(FromTopLeft(*a), 20, 10, 100, 50, "upper-left a");
  ExpectRect(FromTopLeft(*b), 135, 10, 200, 80, "upper-left b");

  struct Case {
    TextAlign align;
    float ax, ay, by;
  } cases[] = {
      // Room along x: 1000 - 50 - 315 = 635; across y: 200 - 50 = 150.
      {TextAlign::MiddleCenter, 20 + 317.5f, 10 + 50, 10 + 35},
      {TextAlign::LowerRight, 20 + 635, 10 + 100, 10 + 70},
  };
  for (const Case& c : cases) {
    h->SetChildAlignment(c.align);
    Frames(1);
    // The pair moves along x as one block, so b stays 115 (100 wide plus 15 spacing) from a.
    // Across the bar they are aligned singly: centred, a has (150 - 50) / 2 = 50 of room above it
    // and b (150 - 80) / 2 = 35.
    ExpectRect(FromTopLeft(*a), c.ax, c.ay, 100, 50, "aligned a");
    ExpectRect(FromTopLeft(*b), c.ax + 115, c.by, 200, 80, "aligned b");
  }
}

TEST_F(LayoutTest, VerticalGroupControlsAndExpandsChildSizes) {
  RectTransform* list = Box("List", root, {400, 1000});
  auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->SetPadding({10, 10, 20, 20});
  v->SetSpacing(10);
  v->SetChildControlSize(true, true);
  v->SetChildForceExpand(true, true);
  RectTransform* rows[3];
  for (int i = 0; i < 3; ++i) rows[i] = Box("Row", list, {50, 100});
  Frames(1);
  // 960 tall inside, 20 of spacing: each row gets 100 + (960 - 320) / 3.
  const float h = 100 + 640.0f / 3.0f;
  for (int i = 0; i < 3; ++i)
    ExpectRect(FromTopLeft(*rows[i]), 10, 20 + i * (h + 10), 380, h, "row");

  // A hidden row leaves the line, the rest share its room.
  rows[1]->gameObject()->SetActive(false);
  Frames(1);
  // Two rows and one gap remain: 100 + 750 / 2 = 475 each, which puts the last row at 20 + 475 +
  // 10 = 505.
  const float h2 = 100 + (960 - 210.0f) / 2.0f;
  ExpectRect(FromTopLeft(*rows[2]), 10, 20 + h2 + 10, 380, h2, "after hiding");
}

TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
  RectTransform* page = Box("Page", root, {700, 900});
  auto* grid = page->gameObject()->AddComponent<GridLayoutGroup>();
  grid->SetPadding({25, 25, 40, 0});
  grid->SetCellSize({200, 250});
  grid->SetSpacing({25, 30});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
  RectTransform* cells[7];
  for (auto& c : cells) c = Box("Cell", page, {10, 10});
  Frames(1);
  // Cell i sits in column i % 3 and row i / 3, at x = 25 + column * 225 and y = 40 + row * 280, so
  // cell 4 is at 250, 320. The boxes' own 10 x 10 gives way to the cell size.
  ExpectRect(FromTopLeft(*cells[0]), 25, 40, 200, 250, "cell 0");
  ExpectRect(FromTopLeft(*cells[2]), 475, 40, 200, 250, "cell 2");
  ExpectRect(FromTopLeft(*cells[4]), 250, 320, 200, 250, "cell 4");
  ExpectRect(FromTopLeft(*cells[6]), 25, 600, 200, 250, "cell 6");

  grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
  Frames(1);
  // Three columns, two gaps and the side padding fill the 700 wide page exactly, so the mirrored
  // first cell takes the place cell 2 had.
  ExpectRect(FromTopLeft(*cells[0]), 475, 40, 200, 250, "mirrored cell 0");
  EXPECT_NEAR(grid->PreferredSize().y, 40 + 3 * 250 + 2 * 30, 1e-3f);
}

TEST_F(LayoutTest, FittedStripSpansItsItemsAndFollowsTheirChanges) {
  RectTransform* strip = Box("Content", root, {0, 300});
  auto* h = strip->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->SetPadding({10, 20, 0, 0});
  h->SetSpacing(30);
  strip->gameObject()->AddComponent<ContentSizeFitter>()->SetFit(
      ContentSizeFitter::FitMode::PreferredSize, ContentSizeFitter::FitMode::Unconstrained);
  RectTransform* items[4];
  for (auto& it : items) it = Box("Item", strip, {600, 300});
  Frames(1);
  EXPECT_NEAR(strip->rect().width, 10 + 20 + 4 * 600 + 3 * 30, 1e-3f);

  items[3]->gameObject()->SetActive(false);
  items[0]->SetSizeDelta({300, 300});
  Frames(1);
  EXPECT_NEAR(strip->rect().width, 10 + 20 + 300 + 2 * 600 + 2 * 30, 1e-3f);
  // A sibling move has no hook of its own; the next frame still re-places the items.
  items[0]->SetAsLastSibling();
  Frames(1);
  EXPECT_NEAR(FromTopLeft(*items[1]).x, 10, 1e-3f);
  // The hidden item takes no room, so two items of 600 plus 30 spacing come before this one.
  EXPECT_NEAR(FromTopLeft(*items[0]).x, 10 + 2 * 630, 1e-3f);
}

TEST_F(LayoutTest, FittedTextLabelTakesItsTextsSize) {
  BoxUiResources res;  // characters 20 wide at size 40
  UiContextOf(engine()).SetResources(&res);
  RectTransform* label = Box("Label", root, {10, 10});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->SetWrap(false);
  text->SetText("Day 12");
  label->gameObject()->AddComponent<ContentSizeFitter>()->SetFit(
      ContentSizeFitter::FitMode::PreferredSize, ContentSizeFitter::FitMode::PreferredSize);
  Frames(1);
  EXPECT_NEAR(label->rect().width, 120, 1e-3f);
  EXPECT_NEAR(label->rect().height, 40, 1e-3f);
  text->SetText("Day 123");
  Frames(1);
  EXPECT_NEAR(label->rect().width, 140, 1e-3f);
  // res ends with the test body, before the fixture's engine, so its pointer is taken back here.
  // EXPECT checks carry on after a failure, so this line is still reached.
  UiContextOf(engine()).SetResources(nullptr);
}

TEST_F(LayoutTest, AStillScreenIsNotLaidOutAgain) {
  RectTransform* panel = Box("Panel", root, {500, 500});
  auto* counter = panel->gameObject()->AddComponent<CountingLayout>();
  Box("Child", panel, {50, 50});
  Frames(2);
  // How many passes it takes to settle is left open; later counts are measured from this one.
  // Running 3 frames after a change shows that it costs one pass, not one per frame.
  const int settled = counter->runs;
  EXPECT_GE(settled, 1);
  Frames(30);
  EXPECT_EQ(counter->runs, settled);

  // A change of its own size, of a child's size, and a new child each lay it out once more.
  panel->SetSizeDelta({600, 500});
  Frames(3);
  EXPECT_EQ(counter->runs, settled + 1);
  panel->GetChild(0)->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({60, 60});
  Frames(3);
  EXPECT_EQ(counter->runs, settled + 2);
  Box("Second", panel, {50, 50});
  Frames(3);
  EXPECT_EQ(counter->runs, settled + 3);
  // Moving a child does not change what the group needs to know.
  Frames(1);
  static_cast<RectTransform*>(panel->GetChild(1))->SetAnchoredPosition({5, 5});
  Frames(3);
  EXPECT_EQ(counter->runs, settled + 3);
}

}  // namespace
