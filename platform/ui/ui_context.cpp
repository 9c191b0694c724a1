/*
 * Keeps the canvases and layout groups of an engine, brings their layout up to date and finds the
 * graphics under a screen point. Canvas changes only set orderDirty_, and the next canvases() call
 * rebuilds the sorted list. Canvases and groups are held as raw pointers, so they must be removed
 * before they are destroyed.
 */
#include "platform/ui/ui_context.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace plat {

const std::string& UiHit::tag() const {
  // The result is a reference, so the fallback has to outlive the call.
  static const std::string kNone;
  return gameObject ? gameObject->tag() : kNone;
}

UiContext& UiContextOf(Engine& engine) { return engine.Service<UiContext>(); }

void UiContext::SetResources(UiResources* resources) {
  resources_ = resources;
  ++resourcesVersion_;
}

void UiContext::AddCanvas(Canvas* canvas) {
  for (const auto& e : entries_) {
    // Adding a canvas again keeps its first sequence number, and with it its place among equal
    // sort orders.
    if (e.canvas == canvas) return;
  }
  entries_.push_back({canvas, nextSeq_++});
  orderDirty_ = true;
}

void UiContext::RemoveCanvas(Canvas* canvas) {
  std::erase_if(entries_, [canvas](const CanvasEntry& e) { return e.canvas == canvas; });
  // sorted_ still holds the removed pointer until canvases() rebuilds it.
  orderDirty_ = true;
}

const std::vector<Canvas*>& UiContext::canvases() {
  if (orderDirty_) {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const CanvasEntry& a, const CanvasEntry& b) {
                       if (a.canvas->sortOrder() != b.canvas->sortOrder()) {
                         return a.canvas->sortOrder() < b.canvas->sortOrder();
                       }
                       return a.seq < b.seq;
                     });
    sorted_.clear();
    for (const auto& e : entries_) sorted_.push_back(e.canvas);
    orderDirty_ = false;
  }
  return sorted_;
}

void UiContext::AddLayoutGroup(LayoutGroup* group) {
  if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.push_back(group);
}

void UiContext::RemoveLayoutGroup(LayoutGroup* group) { std::erase(groups_, group); }

void UiContext::UpdateLayout() {
  // Groups check their children before the canvases lay out, so what they notice can be handled in
  // the same call.
  for (LayoutGroup* g : groups_) g->WatchChildren();
  for (Canvas* c : canvases()) c->UpdateLayout();
}

void UiContext::UpdateLayoutOncePerFrame(int frame) {
  // Only this entry point is limited by frame; RaycastAll calls UpdateLayout directly and so sees
  // changes made later in the frame.
  if (frame == lastLayoutFrame_) return;
  lastLayoutFrame_ = frame;
  UpdateLayout();
}

namespace {

void CollectChildHits(GameObject& parent, const Vec3& world, Canvas* canvas, bool blocked,
                      std::vector<UiHit>& out);

// Collects hits in draw order (parents before children, siblings in order).
void CollectHits(RectTransform* rt, const Vec3& world, Canvas* canvas, bool blocked,
                 std::vector<UiHit>& out) {
  GameObject* go = rt->gameObject();
  if (!go->activeSelf() || go->destroyPending()) return;
  if (CanvasGroup* g = rt->canvasGroup()) {
    // A group can undo its parent's setting but not its own. Under a parent with blocksRaycasts
    // off, blocked arrives true; a child group with ignoreParentGroups and blocksRaycasts both on
    // makes it false, and its graphics can be hit again.
    blocked = (g->ignoreParentGroups ? false : blocked) || !g->blocksRaycasts;
  }
  Graphic* graphic = rt->graphic();
  const bool wantsSelf = graphic && graphic->raycastTarget && !blocked;
  const bool masks = rt->mask() != nullptr;
  bool inside = false;
  if (wantsSelf || masks) inside = rt->rect().Contains(Vec2(rt->InverseTransformPoint(world)));
  if (wantsSelf && inside) out.push_back({go, graphic, canvas});
  // A mask cuts off its whole subtree. Without one, children are still tested when the point is
  // outside their parent.
  if (masks && !inside) return;
  CollectChildHits(*go, world, canvas, blocked, out);
}

void CollectChildHits(GameObject& parent, const Vec3& world, Canvas* canvas, bool blocked,
                      std::vector<UiHit>& out) {
  for (GameObject* child : parent.children()) {
    if (auto* c = dynamic_cast<RectTransform*>(child->transform())) {
      CollectHits(c, world, canvas, blocked, out);
    } else if (child->activeSelf() && !child->destroyPending()) {
      CollectChildHits(*child, world, canvas, blocked, out);  // a plain holder
    }
  }
}

}  // namespace

void UiContext::RaycastAll(Vec2 screenPoint, std::vector<UiHit>& out) {
  UpdateLayout();
  out.clear();
  const auto& list = canvases();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Canvas* canvas = *it;
    RectTransform* rt = canvas->rectTransform();
    if (!rt || !canvas->isActiveAndEnabled()) continue;
    const size_t start = out.size();
    CollectHits(rt, canvas->ScreenToWorld(screenPoint), canvas, false, out);
    // Only this canvas's part is reversed. If the front canvas gave A and this one collected B
    // then C in draw order, the list becomes A, C, B.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
  }
}

bool UiContext::IsPointOverUI(Vec2 screenPoint) {
  // scratch_ is a member so that its storage is reused between calls.
  RaycastAll(screenPoint, scratch_);
  return !scratch_.empty();
}

}  // namespace plat
