/*
 * Finds where a finger could touch a UI element or scene object by trying spots over its screen
 * rectangle and returning the first that passes. For UI elements, the front hit of a UI raycast
 * must belong to the target. Scene objects must also be clear of the pictures gathered in covers_,
 * and a physics ray through the spot must meet them first. Scene questions go through the camera
 * found by Refresh and have no answer without one. The hit and cover lists are scratch storage
 * that later queries overwrite.
 */
#include "core/autoplay/screen_view.h"

#include <algorithm>
#include <array>

#include "core/scene_dump.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/view/camera.h"

namespace {

// Where in a rectangle a finger tries, as fractions of its width and height: the middle
// first, then around it.
constexpr std::array<plat::Vec2, 13> kUiSpots{{{0.5f, 0.5f},
                                               {0.5f, 0.3f},
                                               {0.5f, 0.7f},
                                               {0.3f, 0.5f},
                                               {0.7f, 0.5f},
                                               {0.3f, 0.3f},
                                               {0.7f, 0.3f},
                                               {0.3f, 0.7f},
                                               {0.7f, 0.7f},
                                               {0.5f, 0.15f},
                                               {0.5f, 0.85f},
                                               {0.15f, 0.5f},
                                               {0.85f, 0.5f}}};
// A scene object is tried on a finer grid over its outline on screen.
constexpr int kSceneGrid = 7;
// In world units from the ray's origin; a target beyond it is never met and so counts as
// unreachable.
constexpr float kRayLength = 100.0f;

}  // namespace

void ScreenView::Refresh() { camera_ = plat::Camera::main(); }

// Climbs the parent chain. A null object or a null root gives false, since the walk ends before
// comparing null.
bool IsWithin(const plat::GameObject* object, const plat::GameObject* root) {
  for (const plat::GameObject* o = object; o; o = o->parent()) {
    if (o == root) return true;
  }
  return false;
}

plat::Vec2 ScreenView::screenSize() const { return engine_.screenSize(); }

float ScreenView::canvasScale() const {
  const plat::Canvas* canvas = FindRootCanvas(engine_.scene());
  // Without a root canvas, canvas units pass through as pixels.
  return canvas ? canvas->scaleFactor() : 1.0f;
}

plat::Vec2 ScreenView::FromCanvas(plat::Vec2 canvasPoint) const {
  return canvasPoint * canvasScale();
}

bool ScreenView::Shown(const plat::GameObject* object) {
  if (!object || object->destroyPending() || !object->activeInHierarchy()) return false;
  // Each group is judged on its own alpha, not on the product: two nested groups at 0.6 both pass.
  for (const plat::GameObject* o = object; o; o = o->parent()) {
    const auto* group = o->GetComponent<plat::CanvasGroup>();
    if (group && group->isActiveAndEnabled() && group->alpha < 0.5f) return false;
    // Checked after the group's own alpha, so a group that ignores its parents can still hide the
    // object itself.
    if (group && group->ignoreParentGroups) break;
  }
  return true;
}

plat::Canvas* ScreenView::CanvasOf(const plat::GameObject* object) const {
  plat::Canvas* nearest = nullptr;
  for (const plat::GameObject* o = object; o; o = o->parent()) {
    if (auto* c = o->GetComponent<plat::Canvas>()) {
      // Overwritten on the way up, so when none is a root canvas the outermost one found is
      // returned.
      nearest = c;
      if (c->isRootCanvas()) return c;
    }
  }
  return nearest;
}

std::optional<plat::Vec2> ScreenView::UiCentre(const plat::GameObject* target) const {
  if (!target) return std::nullopt;
  auto* rt = dynamic_cast<const plat::RectTransform*>(target->transform());
  plat::Canvas* canvas = CanvasOf(target);
  if (!rt || !canvas) return std::nullopt;
  plat::Vec3 corners[4];
  rt->GetWorldCorners(corners);
  // Corners 0 and 2 are opposite, so their average is the middle: (100, 200) and (300, 260) give
  // (200, 230).
  return (canvas->WorldToScreen(corners[0]) + canvas->WorldToScreen(corners[2])) * 0.5f;
}

bool ScreenView::TopmostIs(const plat::GameObject* target, plat::Vec2 screen) {
  if (auto* events = engine_.FindSystem<plat::EventSystem>()) {
    events->RaycastAll(screen, hits_);
  } else {
    plat::UiContextOf(engine_).RaycastAll(screen, hits_);
  }
  // A hit on a child, such as a label, counts as the target. No hit at all means the target takes
  // no touch there.
  return !hits_.empty() && IsWithin(hits_.front().gameObject, target);
}

std::optional<plat::Vec2> ScreenView::UiTapPoint(const plat::Component* target) {
  return target ? UiTapPoint(target->gameObject()) : std::nullopt;
}

std::optional<plat::Vec2> ScreenView::UiTapPoint(const plat::GameObject* target) {
  if (!Shown(target)) return std::nullopt;
  // Only a button on the target itself is asked; targets without one go straight to the spots.
  if (const auto* button = target->GetComponent<plat::Button>()) {
    if (!button->isActiveAndEnabled() || !button->IsInteractable()) return std::nullopt;
  }
  auto* rt = dynamic_cast<const plat::RectTransform*>(target->transform());
  plat::Canvas* canvas = CanvasOf(target);
  if (!rt || !canvas) return std::nullopt;
  plat::Vec3 corners[4];
  rt->GetWorldCorners(corners);
  const plat::Vec2 lo = canvas->WorldToScreen(corners[0]);
  const plat::Vec2 hi = canvas->WorldToScreen(corners[2]);
  for (const plat::Vec2& f : kUiSpots) {
    // For lo (100, 200) and hi (300, 260), the spot (0.5, 0.3) lands on (200, 218).
    const plat::Vec2 p = glm::mix(lo, hi, f);
    if (OnScreen(p) && TopmostIs(target, p)) return p;
  }
  return std::nullopt;
}

void ScreenView::CollectCovers() {
  covers_.clear();
  plat::UiContext& ui = plat::UiContextOf(engine_);
  // The corners read below depend on the layout, so it is brought up to date first.
  ui.UpdateLayout();
  // A starting clip wide enough to cut nothing until a mask narrows it.
  const Cover everywhere{plat::Vec2(-1e9f), plat::Vec2(1e9f)};
  for (plat::Canvas* canvas : ui.canvases()) {
    if (!canvas->isActiveAndEnabled() || canvas->gameObject()->name() == kOwnCanvas) continue;
    if (plat::RectTransform* rt = canvas->rectTransform()) {
      CollectCovers(rt, canvas, 1.0f, everywhere);
    }
  }
}

// Walks down depth first. Alpha and clip are passed by value, so a group or mask changes them for
// its own subtree and not for its siblings.
void ScreenView::CollectCovers(const plat::RectTransform* rt, const plat::Canvas* canvas,
                               float alpha, Cover clip) {
  const plat::GameObject* go = rt->gameObject();
  if (!go->activeSelf() || go->destroyPending()) return;
  if (const plat::CanvasGroup* g = rt->canvasGroup(); g && g->isActiveAndEnabled()) {
    // Here alphas do multiply: 0.8 from above and 0.5 here make 0.4, below kSeenAlpha, while a
    // group ignoring its parents stays at 0.5 and passes.
    alpha = (g->ignoreParentGroups ? 1.0f : alpha) * g->alpha;
  }
  if (alpha < kSeenAlpha) return;
  plat::Vec3 corners[4];
  rt->GetWorldCorners(corners);
  const plat::Vec2 a = canvas->WorldToScreen(corners[0]);
  const plat::Vec2 b = canvas->WorldToScreen(corners[2]);
  // Corners are sorted before clipping, as they may come in either order. An element spanning x 50
  // to 300 in a mask from 100 to 200 keeps 100 to 200; one wholly outside ends with lo past hi and
  // is dropped below.
  const Cover own{glm::max(glm::min(a, b), clip.lo), glm::min(glm::max(a, b), clip.hi)};
  const auto* image = dynamic_cast<const plat::Image*>(rt->graphic());
  // Colour and group alpha count together: 0.7 times 0.6 is 0.42 and hides nothing. Whether the
  // picture takes touches is not asked, which is why UnderUi alone would not do.
  if (image && image->isActiveAndEnabled() && image->DrawColor().a * alpha >= kSeenAlpha &&
      own.lo.x < own.hi.x && own.lo.y < own.hi.y) {
    covers_.push_back(own);
  }
  // A mask shows its children only inside its own rectangle.
  if (rt->mask()) clip = own;
  for (const plat::GameObject* child : go->children()) {
    if (const auto* c = dynamic_cast<const plat::RectTransform*>(child->transform())) {
      CollectCovers(c, canvas, alpha, clip);
    }
  }
}

// Reads the list as the last CollectCovers left it; edges count as covered.
bool ScreenView::Covered(plat::Vec2 screen) const {
  return std::any_of(covers_.begin(), covers_.end(), [screen](const Cover& c) {
    return screen.x >= c.lo.x && screen.y >= c.lo.y && screen.x <= c.hi.x && screen.y <= c.hi.y;
  });
}

bool ScreenView::UnderUi(plat::Vec2 screen) {
  if (auto* events = engine_.FindSystem<plat::EventSystem>()) {
    events->RaycastAll(screen, hits_);
  } else {
    plat::UiContextOf(engine_).RaycastAll(screen, hits_);
  }
  return !hits_.empty();
}

bool ScreenView::OnScreen(plat::Vec2 screen, float margin) const {
  // With the default margin of 4, a screen 1080 wide accepts x from 4 to 1076.
  const plat::Vec2 size = screenSize();
  return screen.x >= margin && screen.y >= margin && screen.x <= size.x - margin &&
         screen.y <= size.y - margin;
}

std::optional<plat::Vec2> ScreenView::Project(const plat::Vec3& world) const {
  const plat::Camera* camera = camera_.Get();
  if (!camera) return std::nullopt;
  const plat::Vec3 p = camera->WorldToScreenPoint(world);
  // Depth at or below zero means on or behind the camera plane, where x and y name no visible
  // place.
  if (p.z <= 0.0f) return std::nullopt;
  return plat::Vec2(p.x, p.y);
}

std::optional<plat::Vec2> ScreenView::SceneCentre(const plat::GameObject* object) const {
  if (!object) return std::nullopt;
  // Starts inside out, so the first collider sets both ends.
  plat::Vec3 lo(1e9f), hi(-1e9f);
  bool any = false;
  for (const plat::Collider* c : object->GetComponentsInChildren<plat::Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
    const plat::Bounds b = c->bounds();
    lo = glm::min(lo, b.min());
    hi = glm::max(hi, b.max());
    any = true;
  }
  // This is the middle of the joint box, not the average of the parts: colliders spanning x 0 to 1
  // and 1 to 5 give 2.5.
  return Project(any ? (lo + hi) * 0.5f : object->transform()->position());
}

bool ScreenView::CameraSeesFirst(const plat::GameObject* target, plat::Vec2 screen,
                                 int pickLayers) const {
  const plat::Camera* camera = camera_.Get();
  if (!camera) return false;
  const plat::Ray ray = camera->ScreenPointToRay(screen);
  // Solid bodies hide what is behind them; triggers are invisible volumes, except those on the
  // target's own layers: things of its kind, which stand for their bodies, and volumes a tap
  // aimed at it would meet first.
  for (const plat::RaycastHit& hit : plat::PhysicsWorld::Of(engine_).RaycastAll(
           ray.origin, ray.direction, kRayLength, plat::kAllLayers, true)) {
    const plat::Collider* c = hit.collider.Get();
    if (!c) continue;
    if (IsWithin(hit.gameObject(), target)) return true;
    // With pickLayers 8, a trigger on layer 3 blocks the view, and one on layer 5 (bit 32) is
    // passed through.
    if (!c->isTrigger() || (pickLayers & (1 << c->gameObject()->layer())) != 0) return false;
  }
  // A ray that never meets the target is a miss, even with nothing in the way.
  return false;
}

std::optional<plat::Vec2> ScreenView::SceneTapPoint(const plat::GameObject* target) {
  if (!Shown(target)) return std::nullopt;
  std::vector<plat::Collider*> colliders;
  target->GetComponentsInChildren(colliders);
  plat::Vec2 lo(1e9f), hi(-1e9f);
  bool any = false;
  int pickLayers = 0;
  for (const plat::Collider* c : colliders) {
    if (!c->isActiveAndEnabled()) continue;
    // Triggers count here, unlike in SceneCentre, so an object made only of triggers can still be
    // tapped.
    pickLayers |= 1 << c->gameObject()->layer();
    const plat::Bounds b = c->bounds();
    for (int k = 0; k < 8; ++k) {
      // The bits of k choose min or max per axis: k = 5 takes max x, min y and max z.
      const plat::Vec3 corner(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                              k & 4 ? b.max().z : b.min().z);
      // Corners behind the camera are left out, and the rest form the outline.
      if (auto p = Project(corner)) {
        lo = glm::min(lo, *p);
        hi = glm::max(hi, *p);
        any = true;
      }
    }
  }
  if (!any) return std::nullopt;
  // The middle first, then the grid from the middle outwards.
  std::vector<plat::Vec2> spots;
  for (int i = 0; i < kSceneGrid; ++i) {
    for (int j = 0; j < kSceneGrid; ++j) {
      // Cell centres, so the outline's very edge is not tried: index 0 gives about 0.07, and index
      // 3 gives exactly 0.5.
      spots.emplace_back((i + 0.5f) / kSceneGrid, (j + 0.5f) / kSceneGrid);
    }
  }
  // Equally distant spots keep their grid order, so ties are always tried in the same sequence.
  std::stable_sort(spots.begin(), spots.end(), [](plat::Vec2 a, plat::Vec2 b) {
    return glm::length(a - plat::Vec2(0.5f)) < glm::length(b - plat::Vec2(0.5f));
  });
  // Gathered once for up to 49 spots, rather than walking the whole UI for each.
  CollectCovers();
  for (const plat::Vec2& f : spots) {
    const plat::Vec2 p = glm::mix(lo, hi, f);
    // Stops at the first failed test, leaving the physics ray for spots that passed the others.
    if (OnScreen(p) && !Covered(p) && !UnderUi(p) && CameraSeesFirst(target, p, pickLayers))
      return p;
  }
  return std::nullopt;
}
