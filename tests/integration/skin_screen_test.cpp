// The skin screen of the real game, tapped and dragged through the pointer: tabs, pages of
// six, owned and locked skins, and wearing a skin on the display model and the working tool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_control.h"
#include "core/skin_library.h"
#include "data/game_data.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/view/mesh_renderer.h"
#include "tests/integration/between_levels_fixture.h"
#include "ui/skin_ui.h"

namespace {

// Opens the skin screen with a chosen set of owned skins and reads it back through the scene. The
// helpers look objects up anew on each call, because a change of tab replaces the pages and cells,
// and a kept pointer would go stale.
class SkinScreenTest : public BetweenLevelsTest {
 protected:
  // Boots with these skins owned and, optionally, more container skins in the table (copies
  // of the first, so that a kind has more than one page).
  void OpenSkins(const std::vector<int>& owned, int extraPlates = 0) {
    BootWith([&](Player& p) { p.skins = owned; });
    // The rows are added after the boot but before the screen opens, since its pages are built
    // from this table.
    auto& rows = GameData::Instance().skins.array;
    for (int i = 0; i < extraPlates; ++i) {
      Skin copy = rows[0];
      // The Id is the row's own index: the size is read before the push, so a table of n rows
      // gives the copy Id n. The copy is a separate value, so growing the array cannot disturb it.
      copy.Id = static_cast<int>(rows.size());
      rows.push_back(copy);
    }
    Tap("MainUI/Bottom/SkinBtn");
    Seconds(1.0f);
    ASSERT_EQ(TopScreen(), "SkinUI");
    ui = dynamic_cast<SkinUI*>(UIManager::Instance()->Find("SkinUI"));
    ASSERT_NE(ui, nullptr);
  }
  plat::Transform* Content() { return Find("SkinUI/Panel/View/Content")->transform(); }
  // The cells of every page, in order.
  std::vector<SkinItem*> Cells() {
    std::vector<SkinItem*> cells;
    plat::Transform* content = Content();
    for (int p = 0; p < content->childCount(); ++p) {
      plat::Transform* page = content->GetChild(p);
      for (int c = 0; c < page->childCount(); ++c) {
        // Children of a page that are not skin cells are passed over.
        if (auto* item = page->GetChild(c)->gameObject()->GetComponent<SkinItem>()) {
          cells.push_back(item);
        }
      }
    }
    return cells;
  }
  // Finds cells of the current tab only; a skin of another kind gives null.
  SkinItem* CellOf(int skinId) {
    for (SkinItem* c : Cells()) {
      if (c->skin.Id == skinId) return c;
    }
    return nullptr;
  }
  void TapCell(int skinId) {
    SkinItem* cell = CellOf(skinId);
    ASSERT_NE(cell, nullptr) << "skin " << skinId;
    // The tap is only queued here. The time that follows lets the game take it in and react.
    ASSERT_TRUE(testsupport::QueueTapOn(game->engine(), cell->gameObject()));
    Seconds(0.1f);
  }
  // With two pages this is 0 on the first and 1 on the second.
  float Scroll() {
    return Find("SkinUI/Panel/View")
        ->GetComponent<plat::ScrollRect>()
        ->horizontalNormalizedPosition();
  }
  std::string WornMesh(plat::Transform* holder) {
    // Exactly one child is required. An old model left hanging beside the new one gives an empty
    // name, so the comparison fails instead of passing on whichever comes first.
    return holder && holder->childCount() == 1 ? holder->GetChild(0)->gameObject()->name() : "";
  }
  // Counts pages from 0, while currentPage on the screen counts from 1: page 2 is dot 1.
  bool DotLit(int page) {
    plat::Transform* dots = Find("SkinUI/Panel/Pages")->transform();
    return dots->GetChild(page)->GetChild(0)->gameObject()->activeSelf();
  }
  SkinUI* ui = nullptr;
};

// Expected cells are counted from the skin table itself, so new skins need no change here as long
// as no kind grows past one page of six.
TEST_F(SkinScreenTest, EachTabShowsItsKindsSkinsOwnedWithPicturesAndOthersLocked) {
  ASSERT_NO_FATAL_FAILURE(OpenSkins({0, 1, 2, 4, 7}));
  struct Case {
    const char* tab;
    int kind;
    const char* title;
  };
  // The container tab comes last, so that the tap after the loop falls on the tab already open.
  for (const Case& c :
       {Case{"Hammer", 1, "HAMMER"}, Case{"Rod", 2, "GRINDER"}, Case{"Plate", 0, "CONTAINER"}}) {
    Tap(std::string("SkinUI/Tabs/") + c.tab);
    Seconds(0.1f);
    EXPECT_EQ(TextOf("SkinUI/Title/Text"), c.title);
    EXPECT_EQ(GameControl::Instance()->SkinState(), static_cast<SkinState>(c.kind));
    const std::vector<SkinItem*> cells = Cells();
    int ofKind = 0;
    for (const Skin& s : GameData::Instance().skins.array) ofKind += s.Type == c.kind;
    ASSERT_EQ(static_cast<int>(cells.size()), ofKind) << c.tab;
    for (SkinItem* cell : cells) {
      EXPECT_EQ(cell->skin.Type, c.kind);
      // Repeats the owned list given to OpenSkins: skin 7 must show its picture, skin 8 its lock.
      // The two lists have to change together.
      const bool owned = cell->skin.Id <= 2 || cell->skin.Id == 4 || cell->skin.Id == 7;
      EXPECT_EQ(cell->itemImg->gameObject()->activeSelf(), owned) << "skin " << cell->skin.Id;
      EXPECT_EQ(cell->lockImg->gameObject()->activeSelf(), !owned) << "skin " << cell->skin.Id;
    }
    EXPECT_FALSE(Shown("SkinUI/Panel/LeftBtn")) << "one page: no arrows";
    EXPECT_FALSE(Shown("SkinUI/Panel/RightBtn"));
  }
  // The current tab again: nothing is rebuilt.
  SkinItem* before = Cells()[0];
  Tap("SkinUI/Tabs/Plate");
  Seconds(0.1f);
  EXPECT_EQ(Cells()[0], before);
}

// Follows one choice all the way: the player's data, the save, the display model, the working
// hammer, and then the hammer again once a level has started.
TEST_F(SkinScreenTest, ASkinWonIsWornByTheDisplayModelAtOnceAndByTheToolInTheNextLevel) {
  ASSERT_NO_FATAL_FAILURE(OpenSkins({0, 1, 2, 7}));
  GameControl* gc = GameControl::Instance();
  Tap("SkinUI/Tabs/Hammer");
  Seconds(0.1f);
  TapCell(8);  // locked: nothing happens
  // Skin 1 is the hammer's starting skin, so the tap on the locked cell has changed nothing.
  EXPECT_EQ(player().skinHammer, 1);
  EXPECT_FALSE(ui->fistChoose->gameObject()->activeSelf());
  TapCell(7);
  EXPECT_EQ(player().skinHammer, 7);
  EXPECT_EQ(Saved().skinHammer, 7) << "saved at once";
  EXPECT_EQ(WornMesh(gc->HammerMesh.Get()), "Hammer_Round") << "the display model";
  EXPECT_EQ(WornMesh(gc->HammerMeshSkin.Get()), "Hammer_Round") << "and the working hammer";
  plat::Transform* mark = ui->fistChoose->transform();
  EXPECT_TRUE(mark->gameObject()->activeSelf());
  EXPECT_EQ(mark->parent(), CellOf(7)->transform()) << "the mark sits on the chosen cell";
  EXPECT_EQ(mark->GetSiblingIndex(), 1);

  Tap("SkinUI/CloseBtn");
  Seconds(1.0f);
  ASSERT_EQ(TopScreen(), "MainUI");
  EXPECT_FALSE(gc->SkinCamera->activeSelf()) << "the skin camera is off again";
  Tap("MainUI/Bottom/StartBtn");
  Seconds(1.0f);
  ASSERT_EQ(TopScreen(), "GameUI");
  EXPECT_EQ(WornMesh(gc->HammerMeshSkin.Get()), "Hammer_Round");
  SkinPart* head = nullptr;
  for (SkinPart* p : gc->HammerMeshSkin->gameObject()->GetComponentsInChildren<SkinPart>(true)) {
    if (p->slot == "body") head = p;
  }
  ASSERT_NE(head, nullptr);
  // The model's name alone would not show a wrong material, so the body's colour is compared with
  // that of the material skin 7 names.
  EXPECT_EQ(head->gameObject()->GetComponent<plat::MeshRenderer>()->material.baseColor,
            gc->GetMat(1, "Hammer_Candy")->Look("body")->baseColor);
}

// The table has four container skins of its own; three copies make seven, which fill one page of
// six and leave one cell on the second.
TEST_F(SkinScreenTest, SevenSkinsMakeTwoPagesTurnedByArrowsAndByDragging) {
  ASSERT_NO_FATAL_FAILURE(OpenSkins({0, 1, 2}, /*extraPlates=*/3));
  Seconds(0.5f);
  ASSERT_EQ(Content()->childCount(), 2);
  EXPECT_EQ(Content()->GetChild(0)->childCount(), 6);
  EXPECT_EQ(Content()->GetChild(1)->childCount(), 1);
  EXPECT_EQ(Find("SkinUI/Panel/Pages")->transform()->childCount(), 2);
  EXPECT_FALSE(Shown("SkinUI/Panel/LeftBtn"));
  EXPECT_TRUE(Shown("SkinUI/Panel/RightBtn"));
  EXPECT_TRUE(DotLit(0));

  Tap("SkinUI/Panel/RightBtn");
  Seconds(0.3f);
  EXPECT_EQ(ui->currentPage, 2);
  EXPECT_FLOAT_EQ(Scroll(), 1.0f);
  EXPECT_TRUE(Shown("SkinUI/Panel/LeftBtn"));
  EXPECT_FALSE(Shown("SkinUI/Panel/RightBtn"));
  EXPECT_FALSE(DotLit(0));
  EXPECT_TRUE(DotLit(1));

  // A short drag to the right goes back a page and snaps onto it.
  plat::GameObject* canvasObject = game->engine().scene().Find("Canvas");
  auto* canvas = canvasObject->GetComponent<plat::Canvas>();
  auto* view = dynamic_cast<plat::RectTransform*>(Find("SkinUI/Panel/View")->transform());
  plat::Vec3 corners[4];
  view->GetWorldCorners(corners);
  // Corners 0 and 2 lie opposite each other, so their average is the middle of the view. The
  // pointer works in screen positions, hence the conversion from the canvas.
  const plat::Vec2 mid = canvas->CanvasToScreen(
      {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  game->engine().input().QueuePress(mid);
  Seconds(0.05f);
  // Five steps of 12 make 60 in all, with time passing after each, so the view sees a drag in
  // progress and not a single jump.
  for (int k = 1; k <= 5; ++k) {
    game->engine().input().QueueMove(mid + plat::Vec2(12.0f * k, 0.0f));
    Seconds(0.02f);
  }
  game->engine().input().QueueRelease();
  Seconds(0.4f);
  EXPECT_EQ(ui->currentPage, 1);
  EXPECT_FLOAT_EQ(Scroll(), 0.0f);
  EXPECT_FALSE(Shown("SkinUI/Panel/LeftBtn"));
  EXPECT_TRUE(Shown("SkinUI/Panel/RightBtn"));
}

TEST_F(SkinScreenTest, QuickTabChangesBuildOnePageSetAndOnePageNeverDividesByZero) {
  ASSERT_NO_FATAL_FAILURE(OpenSkins({0, 1, 2}));
  // No time passes between the two calls, so the second arrives while the first build is still
  // pending. Only the grinder's pages, kind 2, may come out.
  ui->OnClickHammer(true);
  ui->OnClickRod(true);  // within the build's 0.01 s
  Seconds(0.2f);
  EXPECT_EQ(Content()->childCount(), 1) << "one page, not two";
  EXPECT_EQ(Find("SkinUI/Panel/Pages")->transform()->childCount(), 1);
  for (SkinItem* cell : Cells()) EXPECT_EQ(cell->skin.Type, 2);

  // With one page, dividing by the number of pages less one would be 0 / 0 and give NaN, which is
  // why that is checked before the value.
  ui->LoadOnePage(1, 1);
  Seconds(0.3f);
  EXPECT_FALSE(std::isnan(Scroll()));
  EXPECT_FLOAT_EQ(Scroll(), 0.0f);
  // Cleared so that the message, "wrong page number", can only come from the next call.
  log.Clear();
  ui->LoadOnePage(1, 2);
  EXPECT_TRUE(log.Contains("页码错误"));

  ui->LoadContent(false);
  ui->gameObject()->SetActive(false);  // hidden before the build
  Seconds(0.2f);
  EXPECT_EQ(Content()->childCount(), 0) << "a hidden screen builds no pages";
}

// Samples the grid's top padding twice: while it is still sliding in, and after it has come to
// rest.
TEST_F(SkinScreenTest, TheGridSlidesInToItsOwnMarginOnNineBySixteenAndLowerOnTallerScreens) {
  struct Case {
    int height;
    float below;
  };
  // The offset grows with how much narrower the screen is than 9:16. At 540 by 960 the ratio is
  // 0.5625 and the offset 0; at 540 by 1170 it is about 0.4615, so 0.5625 / 0.4615 - 1 = 0.21875,
  // times 10 / 0.06 is about 36.5, and the padding should end near 60.5.
  for (const Case& c :
       {Case{960, 0.0f}, Case{1170, (0.5625f / (540.0f / 1170.0f) - 1.0f) * 10.0f / 0.06f}}) {
    // Named with its class because BetweenLevelsTest has a BootWith of its own that takes a change
    // to the player, while this one takes the game's options.
    RunningGameTest::BootWith([&] {
      GameOptions o;
      o.windowHeight = c.height;
      return o;
    }());
    Seconds(1.5f);
    Tap("MainUI/Bottom/SkinBtn");
    Seconds(0.45f);
    auto* grid = Content()->GetChild(0)->gameObject()->GetComponent<plat::GridLayoutGroup>();
    EXPECT_GT(grid->padding().top, 100.0f) << "on its way in";
    Seconds(1.0f);
    EXPECT_NEAR(grid->padding().top, 24.0f + c.below, 0.5f) << "screen height " << c.height;
  }
}

}  // namespace
