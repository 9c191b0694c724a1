/*
 * Checks the toast, a short message that rises, holds, fades and goes back to an object pool for
 * reuse. A test that shows toasts calls Boot first, which writes the template and starts an engine
 * on it, and then Show, which calls ShowPromptDialogBox and finds the resulting toast in the
 * scene. Time is stepped in 1/60 s frames against the template's durtion of 1.5 s, and Idle tells
 * how many toasts are back in the pool.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/constant.h"
#include "frame/object_pool.h"
#include "platform/anim/anim_components.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "tests/support/test_support.h"
#include "ui/prompt.h"
#include "ui/screen_components.h"

namespace {

// The toast template; `content` is left out to make a toast without its text.
std::string PromptTemplate(bool withContent) {
  // Only the reference in the Prompt entry is left out. The Content child stays, so the second
  // test meets an unset field and not a missing object.
  return std::string(R"({"name": "Prompt", "transform": {"type": "RectTransform",
      "anchoredPosition": [0, 240], "sizeDelta": [900, 150]},
    "components": [{"type": "CanvasGroup"}, {"type": "Prompt", "prompt": "Panel",
      "canvasGroup": "", "bg": "Panel", )") +
         (withContent ? R"("content": "Panel/Content", )" : "") +
         R"("distance": 180, "durtion": 1.5}],
    "children": [{"name": "Panel", "transform": {"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Image"}],
      "children": [{"name": "Content", "transform": {"type": "RectTransform"},
        "components": [{"type": "Text"}]}]}]})";
}

class PromptTest : public ::testing::Test {
 protected:
  // Kept out of the constructor because the template must be on disk before the engine starts, and
  // each test chooses its own variant.
  void Boot(bool withContent) {
    plat::Log::SetOutputEnabled(false);
    std::filesystem::create_directories(dir.path() / "prefabs" / "UI");
    std::ofstream(dir.path() / "prefabs" / "UI" / "Prompt.json") << PromptTemplate(withContent);
    plat::EngineOptions o;
    o.assetsDir = dir.path();
    engine = std::make_unique<plat::Engine>(o);
    plat::RegisterUiComponents(engine->components());
    plat::RegisterAnimComponents(engine->components());
    RegisterScreenComponents(engine->components());
    plat::InstallAnimSystems(*engine);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine->RunFrame(1.0f / 60.0f);
  }
  // The toast that shows content (or, for a toast without its text, the only one).
  Prompt* Show(const std::string& content) {
    ShowPromptDialogBox(content);
    // Inactive toasts are searched too, because one without its text is already back in the pool
    // when the call returns. The first match wins, so toasts with equal text cannot be told apart.
    for (Prompt* p : engine->scene().FindObjectsOfType<Prompt>(true)) {
      if (!p->content || p->content->text() == content) return p;
    }
    return nullptr;
  }
  size_t Idle() const { return Frame::ObjectPool::Instance()->IdleCount(Constant::Prefab_Prompt); }
  static float PanelY(Prompt* p) { return p->prompt->position().y; }

  testsupport::TempDir dir;
  testsupport::LogCapture log;
  std::unique_ptr<plat::Engine> engine;
};

TEST(PromptEaseTest, HoldsForTwoThirdsThenFadesLinearly) {
  struct Case {
    float t, expected;
  };
  // At 0.99 s, just short of two thirds of 1.5 s, the value is still 0. After 1 s the samples fit
  // (t - 1) / 0.75: 0.375 / 0.75 is 0.5 at 1.375 s, and 0.5 / 0.75 is 2/3 at the end, so it stops
  // short of 1.
  for (const Case& c :
       {Case{0.0f, 0.0f}, Case{0.99f, 0.0f}, Case{1.375f, 0.5f}, Case{1.5f, 2.0f / 3.0f}}) {
    EXPECT_NEAR(Prompt::MyEaseFun(c.t, 1.5f, 1.70158f, 0.0f), c.expected, 1e-5f) << c.t;
  }
}

TEST_F(PromptTest, AToastRisesStaysOpaqueThenFadesAndComesBackReadyForReuse) {
  Boot(true);
  Prompt* first = Show("Not enough key");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->content->text(), "Not enough key");
  // Read before a frame has run, so this is the height before the rise.
  const float startY = PanelY(first);
  Seconds(0.5f);
  Prompt* second = Show("Not enough dollar!");
  ASSERT_NE(second, first) << "a toast on screen is not handed out twice";
  EXPECT_EQ(second->pos, first->pos) << "both start from the same place";
  EXPECT_FLOAT_EQ(first->canvasGroup->alpha, 1.0f);
  EXPECT_GT(PanelY(first), startY);
  EXPECT_GT(PanelY(first), PanelY(second)) << "each toast rises on its own clock";

  Seconds(0.75f);  // 1.25 s into the first toast: past the hold
  EXPECT_LT(first->canvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(second->canvasGroup->alpha, 1.0f);
  // Now the first toast is at 1.75 s, past its end, while the second is at 1.25 s and still up, so
  // just one is idle.
  Seconds(0.5f);
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "back in the pool";
  EXPECT_EQ(Idle(), 1u);
  // Opacity and position are already restored while the toast waits in the pool, so the next use
  // does not inherit a faded, risen one.
  EXPECT_FLOAT_EQ(first->canvasGroup->alpha, 1.0f);
  EXPECT_EQ(first->prompt->anchoredPosition(), first->pos);

  second->content->SetText("");  // still on screen: not the one to find below
  Prompt* reused = Show("again");
  EXPECT_EQ(reused, first);
  EXPECT_FLOAT_EQ(reused->canvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(PanelY(reused), startY);
}

TEST_F(PromptTest, AToastWithoutItsTextGoesStraightBackToThePool) {
  Boot(false);
  Prompt* broken = Show("Not enough key");
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(log.Contains("解析错误！请重试......"));
  EXPECT_FALSE(broken->gameObject()->activeSelf());
  // No frame has run yet, so the toast was returned inside the call that showed it.
  EXPECT_EQ(Idle(), 1u);
  Seconds(2.0f);
  EXPECT_EQ(Idle(), 1u) << "returned once, not again when a fade would have ended";
}

}  // namespace
