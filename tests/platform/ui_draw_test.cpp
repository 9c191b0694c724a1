/*
 * Checks the vertices and batches that UiRenderer produces for a scene's canvases, using a
 * renderer that draws nothing. The fixture makes one canvas; a test adds boxes or text under it,
 * calls Draw to run a frame and collect the list, and reads positions, colours and batch limits. A
 * box takes six vertices, so the tests step through the list in sixes. Some tests swap in real
 * fonts and sprites, and put the fixture's resources back before those locals go away.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/sprite_library.h"
#include "platform/assets/text_layout.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/box_ui_resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/library_ui_resources.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_context.h"
#include "platform/ui/ui_renderer.h"
#include "platform/view/render_system.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// A 540x960 window drawn at 1080x1920 (high DPI): one canvas unit is one drawable pixel.
class DrawTest : public testsupport::EngineTest {
 protected:
  DrawTest() : drawer(engine()) {
    UiContextOf(engine()).SetResources(&res);
    Sprite s;
    s.path = "Sprites/UI/Panel";
    s.size = {100, 100};
    res.AddSprite(s);
    root = CreateUiObject(engine().scene(), "Canvas", nullptr);
    root->gameObject()->AddComponent<Canvas>();
  }
  // The members are destroyed before the base fixture's engine, so the UI context must let go of
  // res here or it would be left with a dangling pointer.
  ~DrawTest() override { UiContextOf(engine()).SetResources(nullptr); }
  // An image covering canvas x0..x1, y0..y1 (y up), under parent.
  Image* Box(const char* name, Transform* parent, Vec2 lo, Vec2 hi, const char* sprite = "") {
    // A null parent means the fixture's canvas.
    RectTransform* rt = CreateUiObject(engine().scene(), name, parent ? parent : root);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    // Gives null both for a null parent and for a plain Transform, and the origin is then zero.
    auto* p = dynamic_cast<RectTransform*>(parent);
    const Vec2 origin = p ? Vec2(p->position()) + p->rect().min() : Vec2(0.0f);
    // With anchors and pivot at the lower-left, the anchored position is the offset from the
    // parent's lower-left corner. A box at (100, 700) in a parent that starts at (40, 660) gets
    // (60, 40).
    rt->SetAnchoredPosition(lo - origin);
    rt->SetSizeDelta(hi - lo);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetSprite(sprite);
    return image;
  }
  // Returns the fixture's one list, which the next call clears and refills, so values needed later
  // must be copied out first.
  const UiList& Draw(Vec2 drawable = {1080, 1920}) {
    Frames(1);
    list.Clear();
    drawer.Append(list, gpu, drawable);
    return list;
  }
  BoxUiResources res;
  NullRenderer gpu;
  UiRenderer drawer;
  UiList list;
  RectTransform* root;
};

TEST_F(DrawTest, VerticesAreDrawablePixelsFromTheTopLeft) {
  Box("Panel", nullptr, {100, 1720}, {300, 1820});
  for (float k : {1.0f, 2.0f}) {  // drawable = window x2, then x4
    const UiList& ui = Draw(Vec2(1080, 1920) * k);
    ASSERT_EQ(ui.vertices.size(), 6u);
    // Vertex 0 is the bottom-left corner and vertex 2 the top-right. Canvas y points up and
    // drawable y down: 1920 - 1720 = 200 for the bottom edge and 1920 - 1820 = 100 for the top,
    // both times k.
    const UiVertex& bl = ui.vertices[0];
    const UiVertex& tr = ui.vertices[2];
    EXPECT_NEAR(bl.position.x, 100 * k, 1e-3f);
    EXPECT_NEAR(bl.position.y, 200 * k, 1e-3f);
    EXPECT_NEAR(tr.position.x, 300 * k, 1e-3f);
    EXPECT_NEAR(tr.position.y, 100 * k, 1e-3f);
  }
}

TEST_F(DrawTest, ConsecutiveItemsWithOneTextureShareABatch) {
  Box("A", nullptr, {0, 0}, {10, 10}, "Sprites/UI/Panel");
  Box("B", nullptr, {20, 0}, {30, 10}, "Sprites/UI/Panel");
  Box("Plain", nullptr, {40, 0}, {50, 10});
  Box("C", nullptr, {60, 0}, {70, 10}, "Sprites/UI/Panel");
  const UiList& ui = Draw();
  // A and B merge into one batch of 12 vertices. Plain has no texture and ends it, and C cannot
  // rejoin the first batch without being drawn ahead of Plain.
  ASSERT_EQ(ui.batches.size(), 3u);
  EXPECT_NE(ui.batches[0].texture, 0u);
  EXPECT_EQ(ui.batches[0].vertexCount, 12u);
  EXPECT_EQ(ui.batches[1].texture, 0u);
  EXPECT_EQ(ui.batches[1].firstVertex, 12u);
  EXPECT_EQ(ui.batches[2].texture, ui.batches[0].texture);
  EXPECT_EQ(ui.vertices.size(), 24u);
  for (const UiBatch& b : ui.batches) EXPECT_FALSE(b.clip);
}

TEST_F(DrawTest, AMaskClipsItsBranchWithAScissorAndSkipsWhatIsOutside) {
  Image* view = Box("Viewport", nullptr, {40, 660}, {1040, 1260});
  view->gameObject()->AddComponent<RectMask2D>();
  Box("Inside", view->transform(), {100, 700}, {300, 900});
  // Half spans x 900 to 1200 and the mask ends at 1040, so it keeps all six vertices and the
  // scissor does the cutting. Outside starts at 1100 and is dropped before it makes any.
  Box("Half", view->transform(), {900, 700}, {1200, 900});
  Box("Outside", view->transform(), {1100, 700}, {1300, 900});
  Box("After", nullptr, {0, 0}, {10, 10});
  const UiList& ui = Draw();
  ASSERT_EQ(ui.batches.size(), 3u);
  EXPECT_FALSE(ui.batches[0].clip);  // the viewport's own image
  const UiBatch& clipped = ui.batches[1];
  EXPECT_TRUE(clipped.clip);
  EXPECT_EQ(clipped.vertexCount, 12u);  // Inside and Half; Outside is culled
  EXPECT_EQ(clipped.scissor.x, 40);
  EXPECT_EQ(clipped.scissor.y, 1920 - 1260);
  // 1040 - 40 = 1000 wide and 1260 - 660 = 600 high; at this drawable size a canvas unit is one
  // pixel.
  EXPECT_EQ(clipped.scissor.width, 1000);
  EXPECT_EQ(clipped.scissor.height, 600);
  EXPECT_FALSE(ui.batches[2].clip);
  EXPECT_EQ(drawer.culledGraphics(), 1);
}

TEST_F(DrawTest, VertexColoursCarryGroupAlphaAndTints) {
  Image* panel = Box("Panel", nullptr, {0, 0}, {500, 500});
  panel->SetColor({1, 0.5f, 0.25f, 0.8f});
  panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* inner = Box("Inner", panel->transform(), {0, 0}, {100, 100});
  inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* button = inner->gameObject()->AddComponent<Button>();
  button->SetInteractable(false);
  const UiList& ui = Draw();
  ASSERT_EQ(ui.vertices.size(), 12u);
  // The image's own alpha times its group's: 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(ui.vertices[0].color.a, 0.4f, 1e-5f);
  EXPECT_NEAR(ui.vertices[0].color.g, 0.5f, 1e-5f);
  const Color d = button->disabledColor;
  EXPECT_NEAR(ui.vertices[6].color.r, d.r, 1e-5f);
  // Group alphas multiply down the tree, 0.5 * 0.5 = 0.25. The panel's own 0.8 does not reach its
  // child, and the disabled button's tint supplies d.
  EXPECT_NEAR(ui.vertices[6].color.a, d.a * 0.25f, 1e-5f);

  // A group faded out draws nothing of its branch.
  panel->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
  EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(DrawTest, DrawOrderIsCanvasOrderThenTreeOrder) {
  RectTransform* top = CreateUiObject(engine().scene(), "Top", nullptr);
  top->gameObject()->AddComponent<Canvas>()->SetSortOrder(5);
  Box("Toast", top, {0, 0}, {1, 1});
  Image* panel = Box("Panel", nullptr, {10, 0}, {11, 1});
  Box("Child", panel->transform(), {20, 0}, {21, 1});
  Image* sibling = Box("Sibling", nullptr, {30, 0}, {31, 1});
  // Each box has its own left edge, so the x of every sixth vertex identifies the box and the list
  // reads as the draw order.
  auto order = [&] {
    std::vector<int> xs;
    const UiList& ui = Draw();
    for (size_t i = 0; i < ui.vertices.size(); i += 6) {
      xs.push_back(static_cast<int>(ui.vertices[i].position.x));
    }
    return xs;
  };
  // Toast, at x 0, comes last although its canvas was visited with a box before the others
  // existed: the sort order of 5 puts that canvas on top.
  EXPECT_EQ(order(), (std::vector<int>{10, 20, 30, 0}));
  sibling->transform()->SetAsFirstSibling();
  // Moving Sibling to the front changes the order within its own canvas only; Toast stays last.
  EXPECT_EQ(order(), (std::vector<int>{30, 10, 20, 0}));
}

TEST_F(DrawTest, UiBelowAPlainHolderStillDrawsAndIsHit) {
  // The layer of flying icons is a plain object at the canvas's origin.
  GameObject* fly = engine().scene().CreateObject("FlyParent", root);
  // The holder has no rect of its own, so its position is set outright to put it at the canvas's
  // origin.
  fly->transform()->SetPosition(Vec3(0.0f));
  fly->transform()->SetAsFirstSibling();
  Image* coin = Box("Coin", fly->transform(), {0, 0}, {1, 1});
  coin->rectTransform()->SetAnchoredPosition({100, 100});
  const UiList& ui = Draw();
  ASSERT_EQ(ui.vertices.size(), 6u);
  EXPECT_NEAR(ui.vertices[0].position.x, 100, 1e-3f);
  std::vector<UiHit> hits;
  // The ray takes window pixels, each two canvas units wide, so the middle of the coin at 100.5 is
  // halved to 50.25.
  UiContextOf(engine()).RaycastAll(Vec2(100.5f, 100.5f) * 0.5f, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, coin->gameObject());
}

TEST_F(DrawTest, TextIsLaidOutOnlyWhenItsLookChanges) {
  RectTransform* rt = CreateUiObject(engine().scene(), "Day", root);
  rt->SetSizeDelta({400, 80});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetText("Day 3");
  Draw();
  EXPECT_EQ(text->layoutCount(), 1);
  EXPECT_EQ(text->layout().glyphs.size(), 4u);  // the space has no glyph
  // Repeated frames, a new colour, a new position and setting the same text again must all reuse
  // the first layout.
  for (int i = 0; i < 10; ++i) Draw();
  text->SetColor({1, 0, 0, 1});
  rt->SetAnchoredPosition({50, 50});
  text->SetText("Day 3");
  Draw();
  EXPECT_EQ(text->layoutCount(), 1);

  text->SetText("Day 4");
  Draw();
  EXPECT_EQ(text->layoutCount(), 2);
  // A new size lays the text out again even though the words are the same, since the rect decides
  // how they are placed.
  rt->SetSizeDelta({500, 80});
  Draw();
  EXPECT_EQ(text->layoutCount(), 3);
  Draw({2160, 3840});  // a sharper drawable: glyphs are made again at the new scale
  EXPECT_EQ(text->layoutCount(), 4);
}

// Counts the texture updates it is sent; draws nothing.
class CountingRenderer final : public Renderer {
 public:
  MeshId UploadMesh(const MeshData& m) override { return inner.UploadMesh(m); }
  void FreeMesh(MeshId id) override { inner.FreeMesh(id); }
  TextureId CreateTexture(int w, int h, const uint8_t* rgba, bool linear) override {
    return inner.CreateTexture(w, h, rgba, linear);
  }
  // Only updates to an existing texture are counted; creating one is passed on without counting.
  bool UpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* rgba) override {
    ++updates;
    return inner.UpdateTexture(id, x, y, w, h, rgba);
  }
  void FreeTexture(TextureId id) override { inner.FreeTexture(id); }
  void Render(const DrawList& list) override { inner.Render(list); }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
    return inner.ReadPixels(rgba, w, h);
  }
  const RenderStats& Stats() const override { return inner.Stats(); }
  NullRenderer inner;
  int updates = 0;
};

// A text laid out after the glyph page was first sent in a frame has its new glyphs sent in
// the same frame, so it never shows with letters missing.
TEST_F(DrawTest, GlyphsOfATextShownLaterInTheFrameAreSentInThatFrame) {
  TextLayout fonts;
  if (!fonts.HasFonts()) GTEST_SKIP() << "no system fonts";
  LibraryUiResources real(nullptr, &fonts);
  UiContextOf(engine()).SetResources(&real);
  auto label = [&](const char* name, const char* words, float y) {
    RectTransform* rt = CreateUiObject(engine().scene(), name, root);
    rt->SetAnchoredPosition({0, y});
    rt->SetSizeDelta({600, 100});
    rt->gameObject()->AddComponent<Text>()->SetText(words);
    return rt->gameObject();
  };
  label("Title", "Unlocking", 0);
  GameObject* percent = label("Percent", "30%", 200);
  // While hidden, the label is not laid out, so its digits and percent sign are not yet on the
  // glyph page.
  percent->SetActive(false);
  CountingRenderer counting;
  auto draw = [&] {
    Frames(1);
    list.Clear();
    drawer.Append(list, counting, {1080, 1920});
  };
  // The title is drawn twice so that its own glyphs are settled before the second label appears.
  draw();
  draw();
  percent->SetActive(true);  // drawn after the title, with glyphs the page lacks
  draw();
  const int sentWithIt = counting.updates;
  EXPECT_GE(sentWithIt, 1);
  // Nothing new is shown in this frame, so a higher count after it would mean glyphs had been held
  // over from the one before.
  draw();
  EXPECT_EQ(counting.updates, sentWithIt) << "its glyphs were left for the next frame";
  // The context must stop pointing at real before real and fonts are destroyed at the end of the
  // test.
  UiContextOf(engine()).SetResources(&res);
}

TEST_F(DrawTest, InstalledUiDrawsIntoTheRenderSystemsList) {
  auto rs = std::make_shared<RenderSystem>(std::make_unique<NullRenderer>(), true);
  engine().AddSystem(rs);
  // Clearing the fixture's resources first makes the check below show that InstallUi supplies its
  // own.
  UiContextOf(engine()).SetResources(nullptr);
  InstallUi(engine());
  EXPECT_NE(UiContextOf(engine()).resources(), nullptr);  // the game's sprites and fonts
  InstallUi(engine());                                    // a second call adds nothing
  Box("Panel", nullptr, {0, 0}, {100, 100});
  Frames(1);
  // One box gives six vertices. Had the second InstallUi added another drawer, the box would
  // appear twice, as twelve.
  EXPECT_EQ(rs->lastList().ui.vertices.size(), 6u);
}

TEST_F(DrawTest, TheGamesFontsAndSpritesDraw) {
  TextLayout fonts;
  if (!fonts.HasFonts()) GTEST_SKIP() << "no system fonts";
  testsupport::TempDir cache;
  SpriteLibrary sprites(OLFACTRA_ASSETS_DIR, cache.path());
  const std::vector<std::string> paths = sprites.Paths();
  ASSERT_FALSE(paths.empty());
  LibraryUiResources real(&sprites, &fonts);
  UiContextOf(engine()).SetResources(&real);

  Image* picture = Box("Picture", nullptr, {0, 0}, {200, 200}, paths.front().c_str());
  picture->SetNativeSize();
  // The native size is the size the library records for the sprite, so the 200 by 200 given to Box
  // is replaced.
  EXPECT_EQ(picture->rectTransform()->rect().size(), sprites.Find(paths.front())->size);
  RectTransform* rt = CreateUiObject(engine().scene(), "Title", root);
  rt->SetSizeDelta({600, 100});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetText("Olfactra 香水");
  Vec2 preferred;
  ASSERT_TRUE(text->GetPreferredSize(preferred));
  EXPECT_GT(preferred.x, 100);

  const UiList& ui = Draw();
  ASSERT_EQ(ui.batches.size(), 2u);
  // Asking for the pages with the same renderer that Draw used lets the texture ids be compared
  // directly.
  EXPECT_EQ(ui.batches[0].texture, sprites.PageTexture(gpu, sprites.Find(paths.front())->page));
  EXPECT_EQ(ui.batches[1].texture, fonts.PageTexture(gpu, 0));
  // Eight Latin letters and two Chinese characters make ten; the space adds none.
  EXPECT_GE(text->layout().glyphs.size(), 10u);  // Latin and Chinese glyphs alike
  UiContextOf(engine()).SetResources(&res);
}

}  // namespace
