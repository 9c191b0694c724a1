/*
 * Turns the mouse state of each frame into handler calls. Press picks the press and drag targets
 * from the topmost hit and keeps them until release, so later events go to them wherever the
 * pointer is. Move decides when a press becomes a drag, and Release finishes with up, click and
 * end of drag.
 */
#include "platform/ui/event_system.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace plat {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

template <class Handler>
Component* EventSystem::FindHandler(GameObject* object) {
  // The nearest object wins, and a disabled handler is passed over in favour of one further up.
  for (GameObject* o = object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    }
  }
  return nullptr;
}

// The template body lives in this file, so a handler type used elsewhere needs its own line here.
template Component* EventSystem::FindHandler<IPointerHandler>(GameObject*);
template Component* EventSystem::FindHandler<IDragHandler>(GameObject*);

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<UiHit>& out) {
  UiContextOf(engine_).RaycastAll(screenPoint, out);
}

std::vector<UiHit> EventSystem::RaycastAll(Vec2 screenPoint) {
  std::vector<UiHit> out;
  RaycastAll(screenPoint, out);
  return out;
}

bool EventSystem::IsPointerOverUI() {
  return UiContextOf(engine_).IsPointOverUI(engine_.input().mousePosition());
}

GameObject* EventSystem::pressedObject() const {
  Component* c = press_.Get();
  return c ? c->gameObject() : nullptr;
}

PointerEventData EventSystem::Event(Vec2 pos) {
  PointerEventData e;
  e.position = pos;
  e.pressPosition = pressPos_;
  e.delta = pos - lastPos_;
  return e;
}

Component* EventSystem::TopHandlerAt(Vec2 pos) {
  RaycastAll(pos, hits_);
  // Only the front hit counts: if nothing at or above it handles pointers, the result is null even
  // when a lower hit has a handler.
  return hits_.empty() ? nullptr : FindHandler<IPointerHandler>(hits_.front().gameObject);
}

void EventSystem::Update(float) {
  Input& in = engine_.input();
  const Vec2 pos = in.mousePosition();
  if (in.GetMouseButtonDown()) {
    Press(pos);
  } else if (active_ && in.GetMouseButton()) {
    Move(pos);
  } else if (active_ && in.GetMouseButtonUp()) {
    Release(pos);
  } else if (active_ && !in.GetMouseButton()) {
    active_ = false;  // the press ended without a release we saw
    dragging_ = false;
  }
}

void EventSystem::Press(Vec2 pos) {
  RaycastAll(pos, hits_);
  GameObject* top = hits_.empty() ? nullptr : hits_.front().gameObject;
  press_ = FindHandler<IPointerHandler>(top);
  drag_ = FindHandler<IDragHandler>(top);
  pressPos_ = pos;
  // Set before Event is called, so the press reports a delta of zero.
  lastPos_ = pos;
  active_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressInside_ = true;
  const PointerEventData e = Event(pos);
  if (auto* h = dynamic_cast<IPointerHandler*>(press_.Get())) h->OnPointerDown(e);
  if (auto* d = dynamic_cast<IDragHandler*>(drag_.Get())) d->OnInitializePotentialDrag(e);
}

void EventSystem::Move(Vec2 pos) {
  if (pos == lastPos_) return;
  const PointerEventData e = Event(pos);
  auto* drag = dynamic_cast<IDragHandler*>(drag_.Get());
  if (drag && !dragging_) {
    const Vec2 d = pos - pressPos_;
    const float threshold = UiContextOf(engine_).dragThreshold;
    // Comparing squares avoids a root: with a threshold of 10, a move of (6, 8) gives 100 and
    // starts the drag.
    if (d.x * d.x + d.y * d.y >= threshold * threshold) {
      dragging_ = true;
      // The press becomes a drag: a different handler that was pressed lets go, unclicked.
      if (press_.Get() && press_.Get() != drag_.Get()) {
        if (auto* h = dynamic_cast<IPointerHandler*>(press_.Get())) h->OnPointerUp(e);
        press_.Reset();
      }
      // This also covers one component that is both pressed and dragged: it keeps the press and
      // still gets OnPointerUp, but no click.
      eligibleForClick_ = false;
      drag->OnBeginDrag(e);
    }
  }
  if (dragging_ && drag) drag->OnDrag(e);
  if (auto* h = dynamic_cast<IPointerHandler*>(press_.Get())) {
    // Another object covering the pressed one counts as leaving it, just as moving off its edge
    // does.
    const bool inside = TopHandlerAt(pos) == press_.Get();
    if (inside != pressInside_) {
      pressInside_ = inside;
      if (inside) {
        h->OnPointerEnter(e);
      } else {
        h->OnPointerExit(e);
      }
    }
  }
  lastPos_ = pos;
}

void EventSystem::Release(Vec2 pos) {
  // Handles movement since the last frame first, so a final jump past the threshold becomes a drag
  // rather than a click.
  Move(pos);
  const PointerEventData e = Event(pos);
  Component* pressed = press_.Get();
  if (auto* h = dynamic_cast<IPointerHandler*>(pressed)) {
    h->OnPointerUp(e);
    // The hit test is repeated at the release point, so sliding off the pressed handler cancels
    // the click.
    if (eligibleForClick_ && TopHandlerAt(pos) == pressed) h->OnPointerClick(e);
  }
  if (auto* d = dynamic_cast<IDragHandler*>(drag_.Get()); d && dragging_) d->OnEndDrag(e);
  press_.Reset();
  drag_.Reset();
  active_ = false;
  dragging_ = false;
}

}  // namespace plat
