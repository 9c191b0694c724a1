/*
 * Checks where ScreenView finds a point that a tap can use, for UI buttons and for objects in the
 * scene. The fixture sets up a camera, a canvas and one target box, and each table row changes
 * that picture through its set function and says whether a point should exist. A found point is
 * then tested by a second route, the event system for buttons and a physics ray for scene objects.
 * The rows share one engine, so each round first clears what the round before it left behind.
 */
#include "core/autoplay/screen_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/view/camera.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// A camera at the origin looking down -Z at a box, and a canvas of UI over it; the screen is
// 540x960 pixels, the canvas 1080x1920 units.
class ScreenViewTest : public testsupport::EngineTest {
 public:
  // The event system and the physics world are added before any object is made. The target is a
  // unit box centred five units in front of the camera, solid and on layer 0, and the scene test
  // returns it to that state for each row.
  ScreenViewTest() {
    events = std::make_shared<EventSystem>(engine());
    engine().AddSystem(events);
    world = std::make_shared<PhysicsWorld>(engine());
    engine().AddSystem(world);
    engine().scene().CreateObject("Camera")->AddComponent<Camera>();
    canvas = CreateUiObject(engine().scene(), "Canvas", nullptr);
    canvas->gameObject()->AddComponent<Canvas>();
    target = Box("Target", Vec3(0.0f, 0.0f, -5.0f), Vec3(1.0f), 0, false);
  }
  GameObject* Box(const char* name, Vec3 at, Vec3 size, int layer, bool trigger) {
    GameObject* o = engine().scene().CreateObject(name);
    o->transform()->SetPosition(at);
    o->SetLayer(layer);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }
  // An image in canvas units: its lower-left corner and size.
  Image* Picture(const char* name, Transform* parent, Vec2 lowerLeft, Vec2 size) {
    // Anchors and pivot all sit at the lower-left corner, so the anchored position is that corner
    // measured from the parent's and the size delta is the full size.
    RectTransform* rt = CreateUiObject(engine().scene(), name, parent);
    rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt->SetPivot({0.0f, 0.0f});
    rt->SetAnchoredPosition(lowerLeft);
    rt->SetSizeDelta(size);
    return rt->gameObject()->AddComponent<Image>();
  }
  std::shared_ptr<EventSystem> events;
  std::shared_ptr<PhysicsWorld> world;
  RectTransform* canvas = nullptr;
  GameObject* target = nullptr;
};

TEST_F(ScreenViewTest, AButtonIsTappedOnlyWhereItIsTheTopmostTouchTarget) {
  struct Case {
    const char* name;
    std::function<void(ScreenViewTest&, Image* button)> set;
    bool reachable;
  };
  const Case cases[] = {
      {"shown and interactable", [](ScreenViewTest&, Image*) {}, true},
      {"not interactable",
       [](ScreenViewTest&, Image* b) {
         b->gameObject()->GetComponent<Button>()->SetInteractable(false);
       },
       false},
      {"hidden", [](ScreenViewTest&, Image* b) { b->gameObject()->SetActive(false); }, false},
      {"faded out",
       [](ScreenViewTest&, Image* b) {
         // A button this faint counts as hidden, although it is still active and interactable.
         b->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.1f;
       },
       false},
      {"under a panel that takes touches",
       [](ScreenViewTest& t, Image*) {
         t.Picture("Panel", t.canvas, {0, 0}, {1080, 1920});
       },
       false},
      {"under a picture that lets touches through",
       [](ScreenViewTest& t, Image*) {
         t.Picture("Glow", t.canvas, {0, 0}, {1080, 1920})->raycastTarget = false;
       },
       true},
      {"half under a panel",
       [](ScreenViewTest& t, Image*) {
         // The panel ends at x = 540 and the button runs from 340 to 740, so its right half stays
         // free.
         t.Picture("Panel", t.canvas, {0, 0}, {540, 1920});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop runs over a copy, so destroying a child cannot disturb the iteration.
    for (GameObject* child : std::vector<GameObject*>(canvas->gameObject()->children())) {
      engine().scene().Destroy(child);
    }
    Frames(1);
    Image* button = Picture("Button", canvas, {340, 860}, {400, 200});
    button->gameObject()->AddComponent<Button>();
    c.set(*this, button);
    ScreenView view(engine());
    // The view is made and refreshed after the row's change, so it describes the changed screen.
    view.Refresh();
    const auto at = view.UiTapPoint(button->gameObject());
    ASSERT_EQ(at.has_value(), c.reachable);
    if (!at) continue;
    // Inside the button's rectangle (pixels are half the canvas units), and the touch lands on it.
    EXPECT_GE(at->x, 170.0f);
    EXPECT_LE(at->x, 370.0f);
    EXPECT_GE(at->y, 430.0f);
    EXPECT_LE(at->y, 530.0f);
    // The event system is asked independently, and the button must be the front hit at that point.
    const auto hits = events->RaycastAll(*at);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, button->gameObject());
  }
}

TEST_F(ScreenViewTest, ASceneObjectIsTappedOnlyWhereTheCameraSeesIt) {
  const int pickable = NameToLayer("Fragrance");
  struct Case {
    const char* name;
    std::function<void(ScreenViewTest&)> set;
    bool reachable;
  };
  const Case cases[] = {
      {"in plain sight", [](ScreenViewTest&) {}, true},
      {"behind a solid body",
       [](ScreenViewTest& t) {
         // The wall stands at z = -3, between the camera at the origin and the target at z = -5,
         // and is wide enough to cover it.
         t.Box("Wall", {0, 0, -3}, {10, 10, 0.1f}, 0, false);
       },
       false},
      {"behind an invisible trigger volume",
       [](ScreenViewTest& t) {
         // A trigger on a different layer from the target's does not hide it.
         t.Box("Volume", {0, 0, -3}, {10, 10, 0.1f}, NameToLayer("Broken"), true);
       },
       true},
      {"behind another pickable thing of its kind",
       [pickable](ScreenViewTest& t) {
         // Target and blocker are now both triggers on the same layer, and here the nearer one
         // does hide the target.
         t.target->GetComponent<BoxCollider>()->SetIsTrigger(true);
         t.target->SetLayer(pickable);
         t.Box("Other", {0, 0, -3}, {10, 10, 0.1f}, pickable, true);
       },
       false},
      {"under an opaque picture that takes no touches",
       [](ScreenViewTest& t) {
         // For a scene object it counts whether the picture covers it, not whether it takes
         // touches. A button under such a picture can still be tapped, as the other test shows.
         t.Picture("Card", t.canvas, {0, 0}, {1080, 1920})->raycastTarget = false;
       },
       false},
      {"under a faint picture",
       [](ScreenViewTest& t) {
         Image* glow = t.Picture("Glow", t.canvas, {0, 0}, {1080, 1920});
         glow->raycastTarget = false;
         // At an alpha of 0.2 the picture no longer counts as covering the target.
         glow->SetColor({1, 1, 1, 0.2f});
       },
       true},
      {"half under a card",
       [](ScreenViewTest& t) {
         t.Picture("Card", t.canvas, {0, 0}, {540, 1920});
       },
       true},
      {"off screen",
       [](ScreenViewTest& t) {
         // Forty units to the side at a depth of five is about 83 degrees off the camera's axis.
         t.target->transform()->SetPosition({40, 0, -5});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (GameObject* o : std::vector<GameObject*>(engine().scene().roots())) {
      if (o->name() != "Camera" && o->name() != "Canvas" && o != target)
        engine().scene().Destroy(o);
    }
    for (GameObject* child : std::vector<GameObject*>(canvas->gameObject()->children())) {
      engine().scene().Destroy(child);
    }
    // Earlier rows may have changed the target's layer, trigger flag or position, so all three are
    // put back.
    target->SetLayer(0);
    target->GetComponent<BoxCollider>()->SetIsTrigger(false);
    target->transform()->SetPosition({0, 0, -5});
    Frames(1);
    c.set(*this);
    // A second frame lets the row's own changes take hold before the view looks at them.
    Frames(1);
    ScreenView view(engine());
    view.Refresh();
    const auto at = view.SceneTapPoint(target);
    ASSERT_EQ(at.has_value(), c.reachable);
    if (!at) continue;
    EXPECT_FALSE(view.UnderUi(*at));
    RaycastHit hit;
    // The mask holds only the target's own layer, for example 1 << 0 = 1.
    ASSERT_TRUE(world->RaycastFromScreen(*Camera::main(), *at, 100.0f, 1 << target->layer(), hit));
    EXPECT_EQ(hit.gameObject(), target) << "a tap there reaches the object";
    if (std::string(c.name) == "half under a card") {
      // The card covers pixels 0 to 270, and the target's centre projects onto that edge, so the
      // point has to move right of the centre.
      EXPECT_GT(at->x, 270.0f) << "the point lies beside the card";
    }
  }
}

}  // namespace
