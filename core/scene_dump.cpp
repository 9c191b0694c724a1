/*
 * Turns live scene objects into JSON and resolves an object path to a screen point. DumpScene
 * starts at the roots and DumpObject recurses through the children, both leaving out internal
 * objects and those waiting for destruction. TapPoint takes the canvas route for UI objects and
 * the main camera for the rest, and reports failure through an optional text instead of throwing.
 */
#include "core/scene_dump.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/view/camera.h"

namespace {

// Searching backwards from position 0 tests the prefix alone: "__probe" matches, "a__b" does not.
bool Internal(const plat::GameObject& o) { return o.name().rfind("__", 0) == 0; }

}  // namespace

plat::Canvas* FindRootCanvas(const plat::Scene& scene) {
  for (plat::Canvas* c : scene.FindObjectsOfType<plat::Canvas>()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) return c;
  }
  return nullptr;
}

nlohmann::json DumpObject(const plat::GameObject& o) {
  nlohmann::json node;
  node["name"] = o.name();
  node["path"] = o.Path();
  node["active"] = o.activeInHierarchy();
  const auto* button = o.GetComponent<plat::Button>();
  // False as well when the object has no button at all, so the key is present on each node.
  node["button"] = button && button->isActiveAndEnabled() && button->IsInteractable();
  if (const auto* rt = dynamic_cast<const plat::RectTransform*>(o.transform())) {
    plat::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Takes the bounds over all four corners, so a rotated rect still gives its lower left and a
    // size that is not negative. Corners from (10, 20) to (110, 60) become [10, 20, 100, 40].
    plat::Vec2 lo(corners[0]), hi(corners[0]);
    for (const plat::Vec3& c : corners) {
      lo = glm::min(lo, plat::Vec2(c));
      hi = glm::max(hi, plat::Vec2(c));
    }
    node["rect"] = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  if (const auto* text = o.GetComponent<plat::Text>()) node["text"] = text->text();
  nlohmann::json children = nlohmann::json::array();
  for (const plat::GameObject* child : o.children()) {
    // A skipped child takes its whole subtree with it. The object passed in is not tested itself;
    // callers do that.
    if (!child->destroyPending() && !Internal(*child)) children.push_back(DumpObject(*child));
  }
  node["children"] = std::move(children);
  return node;
}

nlohmann::json DumpScene(const plat::Scene& scene) {
  nlohmann::json roots = nlohmann::json::array();
  for (const plat::GameObject* r : scene.roots()) {
    if (!r->destroyPending() && !Internal(*r)) roots.push_back(DumpObject(*r));
  }
  return roots;
}

std::optional<plat::Vec2> TapPoint(plat::Engine& engine, const std::string& path,
                                   std::string* why) {
  auto fail = [why](std::string text) -> std::optional<plat::Vec2> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  plat::GameObject* o = engine.scene().Find(path);
  if (!o) return fail("no active object at \"" + path + "\"");
  if (auto* rt = dynamic_cast<plat::RectTransform*>(o->transform())) {
    plat::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre even when the rect
    // is rotated.
    const plat::Vec2 middle = (plat::Vec2(corners[0]) + plat::Vec2(corners[2])) * 0.5f;
    plat::Canvas* canvas = FindRootCanvas(engine.scene());
    return canvas ? canvas->CanvasToScreen(middle) : middle;
  }
  plat::Camera* cam = plat::Camera::main();
  if (!cam) return fail("no main camera to see \"" + path + "\"");
  plat::Vec3 at = o->transform()->position();
  if (auto* collider = o->GetComponentInChildren<plat::Collider>()) at = collider->bounds().center;
  const plat::Vec3 p = cam->WorldToScreenPoint(at);
  // Depth is tested before x and y are used, since a projection from behind the camera gives no
  // usable point.
  if (p.z <= 0.0f) return fail("\"" + path + "\" is behind the camera");
  return plat::Vec2(p.x, p.y);
}
