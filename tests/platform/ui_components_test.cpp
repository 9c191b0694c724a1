/*
 * Builds a whole screen from one JSON template and checks that the fields arrive in the matching
 * UI components, then reads and writes single values by name. The template tests write a file,
 * instantiate it and look up the children by path, without running a frame, so the checked values
 * have to be right as soon as Instantiate returns. The property tests need no files: they create
 * objects directly and use the returned bool to tell a known name from a refused one.
 */
#include "platform/ui/ui_components.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_properties.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

class UiTemplatesTest : public ::testing::Test {
 protected:
  UiTemplatesTest() {
    Log::SetOutputEnabled(false);
    EngineOptions o;
    o.assetsDir = dir.path();
    engine = std::make_unique<Engine>(o);
    // Makes the type names used in the templates, such as "Image" and "ScrollRect", known to the
    // engine. It has to come before Instantiate, because an unregistered type is an error.
    RegisterUiComponents(engine->components());
  }
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir.path() / "prefabs" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  std::unique_ptr<Engine> engine;
};

TEST_F(UiTemplatesTest, ScreensAreBuiltFromTemplateFields) {
  // The paths in "graphic" and "content" are read from the template's root: the toggle on Hammer
  // names "Hammer/Mark", not "Mark". Both point at children listed after the component that names
  // them, so references can be resolved only once the tree exists.
  Write("UI/SkinUI.json", R"({
    "name": "SkinUI",
    "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                  "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "sortOrder": 3, "screenMatchMode": "MatchWidthOrHeight",
                    "matchWidthOrHeight": 1},
                   {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false},
                   {"type": "ToggleGroup"}],
    "children": [
      {"name": "Back", "tag": "Guide",
       "transform": {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                     "pivot": [0.5, 0], "anchoredPosition": [0, 150], "sizeDelta": [520, 150]},
       "components": [{"type": "Image", "sprite": "Sprites/UI/Button", "imageType": "Sliced",
                       "color": "#E86A92"},
                      {"type": "Button", "pressScale": 0.9}],
       "children": [{"name": "Label", "transform": {"type": "RectTransform"},
                     "components": [{"type": "Text", "text": "BACK", "fontSize": 48,
                                     "alignment": "MiddleLeft", "raycastTarget": false}]}]},
      {"name": "Hammer", "transform": {"type": "RectTransform"},
       "components": [{"type": "Image"},
                      {"type": "Toggle", "isOn": false, "graphic": "Hammer/Mark", "group": ""}],
       "children": [{"name": "Mark", "transform": {"type": "RectTransform"},
                     "components": [{"type": "Image"}]}]},
      {"name": "Pages", "transform": {"type": "RectTransform", "sizeDelta": [600, 800]},
       "components": [{"type": "Image"}, {"type": "RectMask2D"},
                      {"type": "ScrollRect", "content": "Pages/Content", "inertia": false,
                       "movementType": "Clamped"}],
       "children": [{"name": "Content", "transform": {"type": "RectTransform"},
                     "components": [{"type": "HorizontalLayoutGroup", "padding": [10, 20, 0, 0],
                                     "spacing": 30, "childAlignment": "MiddleCenter"},
                                    {"type": "ContentSizeFitter",
                                     "horizontalFit": "PreferredSize"}]}]}
    ]
  })");
  GameObject* ui = engine->resources().Instantiate("Prefabs/UI/SkinUI", nullptr);
  ASSERT_NE(ui, nullptr);
  auto* canvas = ui->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortOrder(), 3);
  EXPECT_EQ(canvas->screenMatchMode, ScreenMatchMode::MatchWidthOrHeight);
  // A match value of 1 uses the height alone, so the scale is the window's height over the
  // reference height.
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-6f);  // 960 / 1920
  EXPECT_FALSE(ui->GetComponent<CanvasGroup>()->blocksRaycasts);

  GameObject* back = ui->transform()->Find("Back")->gameObject();
  EXPECT_EQ(back->tag(), "Guide");
  // The cast succeeds only if "type": "RectTransform" gave the object that kind of transform in
  // place of the plain one.
  auto* backRect = dynamic_cast<RectTransform*>(back->transform());
  ASSERT_NE(backRect, nullptr);
  EXPECT_EQ(backRect->sizeDelta(), Vec2(520, 150));
  // Anchors and pivot sit at the bottom middle, so the pivot is 150 above the canvas's lower edge.
  // The value is in canvas units and not halved by the scale factor.
  EXPECT_NEAR(backRect->position().y, 150, 1e-3f);
  auto* image = back->GetComponent<Image>();
  EXPECT_EQ(image->sprite(), "Sprites/UI/Button");
  EXPECT_EQ(image->type(), ImageType::Sliced);
  EXPECT_NEAR(image->color().r, 0xE8 / 255.0f, 1e-4f);
  EXPECT_EQ(back->GetComponent<Button>()->pressScale, 0.9f);
  // The template names no target graphic, so the button takes the image on its own object.
  EXPECT_EQ(back->GetComponent<Button>()->targetGraphic(), image);
  auto* label = ui->transform()->Find("Back/Label")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(label->text(), "BACK");
  EXPECT_EQ(label->fontSize(), 48);
  EXPECT_EQ(label->alignment(), TextAlign::MiddleLeft);
  EXPECT_FALSE(label->raycastTarget);

  auto* toggle = ui->transform()->Find("Hammer")->gameObject()->GetComponent<Toggle>();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(toggle->group(), ui->GetComponent<ToggleGroup>());
  // A toggle that starts off has to hide its mark at once, before any tap or frame.
  EXPECT_EQ(toggle->graphic()->crossFadeAlpha(), 0.0f);

  GameObject* pages = ui->transform()->Find("Pages")->gameObject();
  auto* scroll = pages->GetComponent<ScrollRect>();
  EXPECT_EQ(scroll->content(), pages->transform()->Find("Content"));
  EXPECT_FALSE(scroll->inertia);
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
  auto* strip = pages->transform()->Find("Content")->gameObject();
  auto* h = strip->GetComponent<HorizontalLayoutGroup>();
  // The second of the four padding numbers is the right side. The left is 10, so a swapped pair
  // would show here.
  EXPECT_EQ(h->padding().right, 20);
  EXPECT_EQ(h->spacing(), 30);
  EXPECT_EQ(h->childAlignment(), TextAlign::MiddleCenter);
  // Axis 0 is horizontal and 1 vertical. The template sets only horizontalFit, so the height is
  // left alone.
  EXPECT_TRUE(strip->GetComponent<ContentSizeFitter>()->Fits(0));
  EXPECT_FALSE(strip->GetComponent<ContentSizeFitter>()->Fits(1));
}

// The value "Radial90" is not accepted for fillMethod. The message has to contain both the file
// and the field, so that an author can find the mistake among many templates.
TEST_F(UiTemplatesTest, ABadEnumNamesTheFileAndField) {
  Write("UI/Bad.json", R"({
    "name": "Bad", "transform": {"type": "RectTransform"},
    "components": [{"type": "Image", "fillMethod": "Radial90"}]
  })");
  try {
    engine->resources().Instantiate("Prefabs/UI/Bad", nullptr);
    // Reached only when nothing was thrown. FAIL records the failure and returns from the test; it
    // throws nothing the handler below could catch.
    FAIL() << "expected an AssetError";
  } catch (const AssetError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
    EXPECT_NE(what.find("fillMethod"), std::string::npos) << what;
  }
}

class UiPropertyTest : public testsupport::EngineTest {};

// Sets values on an image, a group and a rect, each through a name and a value of matching kind. A
// dotted name such as "color.a" takes a float and writes one part; the bare name takes the whole
// vector.
TEST_F(UiPropertyTest, AnimatableValuesAreReachedByName) {
  RectTransform* rt = CreateUiObject(engine().scene(), "Bar", nullptr);
  auto* image = rt->gameObject()->AddComponent<Image>();
  auto* group = rt->gameObject()->AddComponent<CanvasGroup>();

  EXPECT_TRUE(SetUiProperty(*image, "color.a", 0.25f));
  // The other three channels keep their white default, which shows that a part is written without
  // touching its neighbours.
  EXPECT_EQ(image->color(), Color(1, 1, 1, 0.25f));
  EXPECT_TRUE(SetUiProperty(*image, "color", Vec4(0.1f, 0.2f, 0.3f, 0.4f)));
  EXPECT_EQ(image->color().g, 0.2f);
  EXPECT_TRUE(SetUiProperty(*image, "fillAmount", 0.6f));
  EXPECT_EQ(image->fillAmount(), 0.6f);
  EXPECT_TRUE(SetUiProperty(*group, "alpha", 0.3f));
  EXPECT_EQ(group->alpha, 0.3f);
  EXPECT_TRUE(SetUiProperty(*rt, "anchoredPosition", Vec2(10, 20)));
  EXPECT_TRUE(SetUiProperty(*rt, "anchoredPosition.y", 50.0f));
  // The x of 10 comes from the whole-vector write and the y of 50 from the later write to one
  // part.
  EXPECT_EQ(rt->anchoredPosition(), Vec2(10, 50));
  EXPECT_TRUE(SetUiProperty(*rt, "sizeDelta.x", 300.0f));
  // The rect follows the new size at once, with no frame in between.
  EXPECT_EQ(rt->rect().width, 300);

  float f = 0;
  EXPECT_TRUE(GetUiProperty(*rt, "anchoredPosition.x", f));
  EXPECT_EQ(f, 10);
  EXPECT_TRUE(GetUiProperty(*image, "color.b", f));
  // Blue was last set by the four-part colour write. The float is stored unchanged, so exact
  // comparison works.
  EXPECT_EQ(f, 0.3f);

  // Unknown names and the wrong kind of value are refused.
  EXPECT_FALSE(SetUiProperty(*image, "alpha", 1.0f));
  EXPECT_FALSE(SetUiProperty(*image, "anchoredPosition", Vec2(0)));
  EXPECT_FALSE(SetUiProperty(*rt, "color.a", 1.0f));
  // The size has two parts, so z names nothing.
  EXPECT_FALSE(SetUiProperty(*rt, "sizeDelta.z", 1.0f));
  EXPECT_FALSE(GetUiProperty(*group, "fillAmount", f));
}

}  // namespace
