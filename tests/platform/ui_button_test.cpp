/*
 * Sends queued presses and releases through the event system to buttons and toggles on one canvas,
 * and checks clicks, colours, scale and on/off state. Make places a control at a canvas point and
 * Tap presses and releases at such a point, so tests can use the same coordinates for both. Input
 * takes effect only while frames run, so each gesture is followed by Frames before its result is
 * read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// A 540x960 window over a 1080x1920 canvas: one screen pixel is two canvas units.
class ButtonTest : public testsupport::EngineTest {
 protected:
  ButtonTest() {
    engine().AddSystem(std::make_shared<EventSystem>(engine()));
    root = CreateUiObject(engine().scene(), "Canvas", nullptr);
    root->gameObject()->AddComponent<Canvas>();
  }
  // A 520x150 button centred at the canvas point (x, y).
  template <class T = Button>
  T* Make(const char* name, Vec2 at, Transform* parent = nullptr) {
    RectTransform* rt = CreateUiObject(engine().scene(), name, parent ? parent : root);
    // With both anchors at the parent's lower left corner, the anchored position counts from
    // there. This also works under the overlay below, because that fills the whole canvas.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta({520, 150});
    // Gives the control a graphic that taps can hit and that the button can tint.
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<T>();
  }
  // Input is queued in window pixels, so the canvas point (540, 400) becomes (270, 200).
  static Vec2 Screen(Vec2 canvas) { return canvas * 0.5f; }
  void Tap(Vec2 canvas) {
    engine().input().QueuePress(Screen(canvas));
    engine().input().QueueRelease(Screen(canvas));
    Frames(2);
  }
  RectTransform* root;
};

TEST_F(ButtonTest, ATapClicksOnceAndAReleaseElsewhereDoesNot) {
  // Covers x 280 to 800 and y 325 to 475, so the points (540, 900) and (100, 1500) used below both
  // miss it.
  Button* start = Make("Start", {540, 400});
  int clicks = 0;
  start->onClick.AddListener([&] { ++clicks; });
  Tap({540, 400});
  EXPECT_EQ(clicks, 1);
  Frames(5);
  EXPECT_EQ(clicks, 1);

  // Pressed on the button, released off it: no click.
  engine().input().QueuePress(Screen({540, 400}));
  engine().input().QueueRelease(Screen({540, 900}));
  Frames(2);
  EXPECT_EQ(clicks, 1);
  // Pressed elsewhere, released on it: no click either.
  engine().input().QueuePress(Screen({100, 1500}));
  engine().input().QueueRelease(Screen({540, 400}));
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledButtonsAndPassThroughGroupsTakeNoTaps) {
  Button* button = Make("Shop", {540, 400});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  button->SetInteractable(false);
  Tap({540, 400});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
  button->SetInteractable(true);

  // A group that is not interactable disables every button below it.
  auto* group = root->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({540, 400});
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  Tap({540, 400});
  EXPECT_EQ(clicks, 1);

  // A paused screen over the button: its group stops blocking, so taps reach the button.
  RectTransform* overlay = CreateUiObject(engine().scene(), "Settings", root);
  // Anchors at opposite corners with a zero size delta stretch the overlay over the whole canvas.
  overlay->SetAnchors({0, 0}, {1, 1});
  overlay->SetSizeDelta({0, 0});
  overlay->gameObject()->AddComponent<Image>();
  Button* close = Make("Close", {540, 400}, overlay);
  int closes = 0;
  close->onClick.AddListener([&] { ++closes; });
  // Close lies exactly over Shop and is drawn later, so it takes the tap alone.
  Tap({540, 400});
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(clicks, 1);
  // The group covers Close as well, so both the overlay and its button drop out of the hit test.
  overlay->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap({540, 400});
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, APressSquashesInTheSameFrameAndTheReleaseSprings) {
  Button* button = Make("Next", {540, 400});
  button->transform()->SetLocalScale(Vec3(2.0f));  // the squash works on top of its own scale
  auto* image = button->gameObject()->GetComponent<Image>();
  engine().input().QueuePress(Screen({540, 400}));
  Frames(1);
  // One frame is enough for the full squash: 2 * 0.92 = 1.84.
  EXPECT_NEAR(button->transform()->localScale().x, 2 * 0.92f, 1e-5f);
  EXPECT_EQ(image->tint(), button->pressedColor);

  engine().input().QueueRelease(Screen({540, 400}));
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // Dividing by the button's own scale of 2 leaves the spring's factor. The peak is sampled once
    // a frame and may fall between samples, hence the tolerance of 0.01.
    peak = std::max(peak, button->transform()->localScale().x / 2);
  }
  EXPECT_NEAR(peak, 1.05f, 0.01f);
  // The spring has to end exactly on the original scale, or repeated presses would make the button
  // drift.
  EXPECT_EQ(button->transform()->localScale(), Vec3(2.0f));
  EXPECT_EQ(image->tint(), button->normalColor);
}

TEST_F(ButtonTest, ToggleFlipsAndATabGroupKeepsOneOn) {
  auto* tabs = root->gameObject()->AddComponent<ToggleGroup>();
  Toggle* plate = Make<Toggle>("Plate", {200, 1500});
  Toggle* hammer = Make<Toggle>("Hammer", {540, 1500});
  RectTransform* mark = CreateUiObject(engine().scene(), "Mark", hammer->transform());
  hammer->SetGraphic(mark->gameObject()->AddComponent<Image>());
  // Toggles start on. Turning this one off before it joins leaves the group with just Plate on.
  hammer->SetIsOn(false);
  plate->SetGroup(tabs);
  hammer->SetGroup(tabs);
  EXPECT_EQ(mark->gameObject()->GetComponent<Image>()->crossFadeAlpha(), 0.0f);

  std::vector<std::string> changes;
  // The listeners are added after the set-up, so changes made by SetIsOn and SetGroup are not in
  // the list.
  plate->onValueChanged.AddListener(
      [&](bool on) { changes.push_back(on ? "plate on" : "plate off"); });
  hammer->onValueChanged.AddListener(
      [&](bool on) { changes.push_back(on ? "hammer on" : "hammer off"); });
  Tap({540, 1500});
  EXPECT_TRUE(hammer->isOn());
  EXPECT_FALSE(plate->isOn());
  // The order matters: the old tab reports off before the new one reports on.
  EXPECT_EQ(changes, (std::vector<std::string>{"plate off", "hammer on"}));
  EXPECT_EQ(mark->gameObject()->GetComponent<Image>()->crossFadeAlpha(), 1.0f);
  // The tab that is on stays on when tapped.
  Tap({540, 1500});
  EXPECT_TRUE(hammer->isOn());
  EXPECT_EQ(changes.size(), 2u);

  // Without a group a toggle simply flips.
  Toggle* sound = Make<Toggle>("Sound", {540, 800});
  Tap({540, 800});
  EXPECT_FALSE(sound->isOn());
  Tap({540, 800});
  EXPECT_TRUE(sound->isOn());
}

}  // namespace
