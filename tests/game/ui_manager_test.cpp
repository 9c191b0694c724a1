/*
 * Checks the stack of screens kept by UIManager: opening, reusing, pausing and closing them, and
 * the handlers at the end of an entry or exit. The fixture writes small screen templates to a
 * temporary folder, starts an engine on it and lets the start-up frame of GameManager run. Tests
 * then open and close screens by UIType, step frames and read the counters in ProbeScreen. At 1/60
 * s a frame a 0.2 s clip lasts 12 frames, so 6 frames land halfway and 16 or 20 land past its end.
 */
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/game.h"
#include "core/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_components.h"
#include "tests/support/test_support.h"
#include "ui/screen_components.h"

namespace {

// A screen that counts how often it was shown and hidden; its close button closes the
// current screen, as the real screens' close buttons do.
class ProbeScreen : public UIBase {
 public:
  OLF_COMPONENT(ProbeScreen)
  plat::Ref<plat::Button> closeBtn;
  int shown = 0;
  int hidden = 0;
  int closes = 0;

  void Deserialize(plat::FieldReader& fields) override {
    UIBase::Deserialize(fields);
    fields.GetRef("closeBtn", closeBtn);
  }
  void OnEnable() override {
    ++shown;
    // Paired with the removal in OnDisable. A screen is hidden and shown again, not rebuilt, so
    // without the removal a second visit would add a second listener and one tap would close
    // twice.
    AddListeners();
  }
  void OnDisable() override {
    ++hidden;
    RemoveListeners();
  }

 protected:
  void AddListeners() override {
    if (closeBtn)
      closeBtn->onClick.AddListener([this] {
        // Counted before CloseUI, so the tap is on record whatever the close does.
        ++closes;
        UIManager::Instance()->CloseUI();
      });
  }
  void RemoveListeners() override {
    if (closeBtn) closeBtn->onClick.RemoveAllListeners();
  }
};

// A full-screen screen with a 0.2 s entry and exit and a close button in the middle.
std::string ScreenTemplate(const std::string& name, bool animated) {
  // One component entry with its trailing comma, so leaving it out still gives a valid list.
  const std::string animator = R"({"type": "Animator", "controller": {"states": [
      {"name": "OnEnter", "clip": {"length": 0.2, "curves": [{"path": "", "property": "localScale",
        "keys": [[0, [0.9, 0.9, 1]], [0.2, [1, 1, 1]]]}]}},
      {"name": "OnExit", "clip": {"length": 0.2, "curves": [{"path": "", "property": "localScale",
        "keys": [[0, [1, 1, 1]], [0.2, [0.9, 0.9, 1]]]}]}}]}},)";
  return R"({"name": ")" + name + R"(", "transform": {"type": "RectTransform",
      "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "CanvasGroup"}, )" +
         (animated ? animator : "") + R"({"type": "ProbeScreen", "closeBtn": "Close"}],
    "children": [{"name": "Close", "transform": {"type": "RectTransform", "sizeDelta": [400, 200]},
      "components": [{"type": "Image"}, {"type": "Button"}]}]})";
}

class UIManagerTest : public ::testing::Test {
 protected:
  UIManagerTest() {
    plat::Log::SetOutputEnabled(false);
    std::filesystem::create_directories(dir.path() / "prefabs" / "UI");
    // The real tables are linked in because start-up loads them, while the screens are the small
    // ones written below.
    std::filesystem::create_directory_symlink(
        std::filesystem::path(OLFACTRA_ASSETS_DIR) / "configs", dir.path() / "configs");
    for (const char* name : {"A", "B"}) Write(name, ScreenTemplate(name, true));
    Write("Plain", ScreenTemplate("Plain", false));
    plat::EngineOptions o;
    o.assetsDir = dir.path();
    engine = std::make_unique<plat::Engine>(o);
    engine->Service<plat::PrefsStore>().OpenInMemory();
    RegisterGameComponents(engine->components());
    RegisterScreenComponents(engine->components());
    // The templates name this type, so it must be registered before a screen is opened.
    engine->components().Register<ProbeScreen>("ProbeScreen");
    plat::InstallUi(*engine);
    // Canvas and panel must exist before the frame below, in which start-up looks the panel up by
    // name. The panel spans the canvas, so a full-screen template inside it covers the window
    // centre that the taps aim at.
    auto* canvas = plat::CreateUiObject(engine->scene(), "Canvas", nullptr);
    canvas->gameObject()->AddComponent<plat::Canvas>();
    plat::RectTransform* panel = plat::CreateUiObject(engine->scene(), "UIPanel", canvas);
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    engine->scene().CreateObject("GameManager")->AddComponent<GameManager>();
    Frames(1);  // the start-up object finds "UIPanel" and loads the tables and the save
    ui = UIManager::Instance();
  }
  ~UIManagerTest() override { plat::Log::SetOutputEnabled(false); }

  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is closed at the end of the statement, before the
    // engine reads it.
    std::ofstream(dir.path() / "prefabs" / "UI" / (name + ".json")) << text;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(1.0f / 60.0f);
  }
  // A tap in the middle of a 540x960 window.
  void TapCentre() {
    // A tap uses two frames, about 0.03 s, so a second tap right after the first still falls
    // inside a 0.2 s exit.
    engine->input().QueuePress({270, 480});
    engine->input().QueueRelease({270, 480});
    Frames(2);
  }
  // Null when nothing was opened, and also when the screen is not a ProbeScreen.
  ProbeScreen* Open(const UIType& type) { return dynamic_cast<ProbeScreen*>(ui->OpenUI(type)); }
  size_t StackSize() const { return ui->panelStack.size(); }

  // Members are destroyed in reverse order, so the engine goes before the log capture and the
  // folder it was started on.
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  std::unique_ptr<plat::Engine> engine;
  UIManager* ui = nullptr;
  // The manager finds and logs a screen by the last part of this path, here A.
  const UIType a{"Prefabs/UI/A"};
  const UIType b{"Prefabs/UI/B"};
  const UIType plain{"Prefabs/UI/Plain"};
};

TEST_F(UIManagerTest, OpeningTheCurrentScreenAgainChangesNothingAndASecondVisitReusesIt) {
  ProbeScreen* first = Open(a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent()->gameObject()->name(), "UIPanel");
  EXPECT_EQ(first->shown, 1);
  // Opening the screen that is already on top gives null, not that screen, so the result cannot be
  // used to get hold of it.
  EXPECT_EQ(Open(a), nullptr);
  EXPECT_TRUE(log.Contains("UI已经打开:A"));
  EXPECT_EQ(StackSize(), 1u);
  EXPECT_EQ(first->shown, 1);

  // The closed screen is returned at once but stays active until its exit has played, hence the 20
  // frames.
  ASSERT_EQ(ui->CloseUI(), first);
  Frames(20);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(Open(a), first) << "the hidden screen is entered again, not made anew";
  EXPECT_EQ(first->shown, 2);
  // The argument true includes inactive objects, so a hidden duplicate would be counted too.
  EXPECT_EQ(engine->scene().FindObjectsOfType<ProbeScreen>(true).size(), 1u);
}

TEST_F(UIManagerTest, TheNextScreenOpensFromTheExitHandlerOnceTheExitHasPlayed) {
  ProbeScreen* first = Open(a);
  Frames(20);
  ASSERT_TRUE(ui->CloseUIThen([this] { Open(b); }));
  // The screen leaves the stack at once although it is still visible, so during an exit the stack
  // and the display differ.
  EXPECT_EQ(StackSize(), 0u);
  Frames(6);  // half of the 0.2 s exit
  EXPECT_EQ(ui->Find("B"), nullptr) << "B must wait for A's exit";
  EXPECT_TRUE(first->gameObject()->activeSelf());
  // 16 frames since the close, about 0.27 s: the exit is over and the handler has opened B.
  Frames(10);
  auto* second = dynamic_cast<ProbeScreen*>(ui->Find("B"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->shown, 1);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 0) << "a hidden screen goes to the back";
  ASSERT_EQ(StackSize(), 1u);
  EXPECT_EQ(ui->CurrentUI()->Name, "B");
}

TEST_F(UIManagerTest, AScreenOverAnotherPausesItAndClosingResumesItBeforeTheExit) {
  ProbeScreen* under = Open(a);
  ProbeScreen* over = Open(b);
  Frames(20);
  EXPECT_TRUE(under->gameObject()->activeSelf()) << "a paused screen stays visible";
  EXPECT_FALSE(under->canvasGroup->blocksRaycasts);
  EXPECT_GT(over->transform()->GetSiblingIndex(), under->transform()->GetSiblingIndex());

  ASSERT_EQ(ui->CloseUI(), over);
  // No frame has run since CloseUI, so the lower screen is resumed within the call and does not
  // wait for the exit.
  EXPECT_TRUE(under->canvasGroup->blocksRaycasts);
  EXPECT_TRUE(over->gameObject()->activeSelf()) << "the exit has only begun";
  Frames(20);
  EXPECT_FALSE(over->gameObject()->activeSelf());
  EXPECT_EQ(ui->CurrentUI()->Name, "A");
}

TEST_F(UIManagerTest, AnEnterHandlerRunsOnceAtTheEndOfTheEntry) {
  ProbeScreen* screen = Open(a);
  int entered = 0;
  // Added after Open but before a frame has run, so it is in time for the end of this entry.
  screen->enterHander.Add(this, [&] { ++entered; });
  Frames(6);
  EXPECT_EQ(entered, 0);
  Frames(10);
  EXPECT_EQ(entered, 1);
  ui->CloseUI();
  Frames(20);
  Open(a);
  Frames(20);
  // The second entry has also played to its end, so a handler serves one entry and must be added
  // again for the next.
  EXPECT_EQ(entered, 1);
}

TEST_F(UIManagerTest, ASecondTapOnACloseButtonDuringTheExitClosesNothingMore) {
  ProbeScreen* under = Open(a);
  ProbeScreen* over = Open(b);
  Frames(20);
  TapCentre();  // closes B; both close buttons lie under the pointer
  EXPECT_EQ(over->closes, 1);
  ASSERT_TRUE(over->gameObject()->activeSelf()) << "the tap must land during the exit";
  TapCentre();
  EXPECT_EQ(over->closes, 1);
  EXPECT_EQ(under->closes, 0) << "the tap must not reach the screen underneath";
  EXPECT_EQ(StackSize(), 1u);
  Frames(20);
  EXPECT_TRUE(under->gameObject()->activeSelf());

  TapCentre();  // now the screen underneath is on top and takes the tap
  EXPECT_EQ(under->closes, 1);
  EXPECT_EQ(StackSize(), 0u);
  // Cleared so that the message checked below can only come from the closes on an empty stack.
  log.Clear();
  EXPECT_EQ(ui->CloseUI(), nullptr);
  EXPECT_FALSE(ui->CloseUIThen([] { FAIL() << "nothing was closed"; }));
  EXPECT_TRUE(log.Contains("未发现UI"));
}

TEST_F(UIManagerTest, MissingTemplatesDestroyedScreensAndScreensWithoutAnAnimator) {
  EXPECT_EQ(ui->OpenUI(UIType("Prefabs/UI/Nope")), nullptr);
  EXPECT_TRUE(log.Contains("预设读取失败:Prefabs/UI/Nope"));
  EXPECT_EQ(StackSize(), 0u);

  ProbeScreen* first = Open(a);
  engine->scene().DestroyImmediate(first->gameObject());
  // The close fails, yet the stale entry must leave the stack. If it stayed, the next Open(a)
  // would take A for the current screen and return null.
  EXPECT_EQ(ui->CloseUI(), nullptr);
  EXPECT_TRUE(log.Contains("未找到UI:A"));
  ProbeScreen* remade = Open(a);
  ASSERT_NE(remade, nullptr);
  EXPECT_EQ(ui->Find("A"), remade);

  // Without an animator a screen comes and goes at once and never runs its handlers.
  ProbeScreen* bare = Open(plain);
  ASSERT_NE(bare, nullptr);
  bool ran = false;
  bare->exitHander.Add(this, [&] { ran = true; });
  ui->CloseUI();
  // No frame has run since CloseUI: with no exit to play, the screen is hidden inside the call.
  EXPECT_FALSE(bare->gameObject()->activeSelf());
  Frames(20);
  EXPECT_FALSE(ran);

  // A is still open here, so Clear has a stack entry as well as known screens to drop.
  ui->Clear();
  EXPECT_TRUE(ui->panels.empty());
  EXPECT_EQ(StackSize(), 0u);
}

}  // namespace
