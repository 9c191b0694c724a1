#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_context.h"

namespace plat {

class Component;

// UI input: each frame it reads plat::Input, ray casts the UI at the pointer and sends press,
// release, click and drag to the handlers under it (Selectables, ScrollRects). Only the topmost
// hit receives the press; a pointer that moves past the drag threshold on a scroll view turns
// the press into a drag and the button under it is released without a click.
// Add it once: engine.AddSystem(std::make_shared<EventSystem>(engine)).
class EventSystem : public EngineSystem {
 public:
  explicit EventSystem(Engine& engine);

  void Update(float dt) override;

  // Hits under a screen point (pixels, origin lower-left), topmost first.
  std::vector<UiHit> RaycastAll(Vec2 screenPoint);
  void RaycastAll(Vec2 screenPoint, std::vector<UiHit>& out);
  // Whether the pointer is over any UI graphic that takes ray casts.
  bool IsPointerOverUI();

  // The object holding the current press, or null.
  GameObject* pressedObject() const;
  bool dragging() const { return dragging_; }

  // The first enabled component implementing Handler at or above the object.
  template <class Handler>
  static Component* FindHandler(GameObject* object);

 private:
  void Press(Vec2 pos);
  void Move(Vec2 pos);
  void Release(Vec2 pos);
  Component* TopHandlerAt(Vec2 pos);
  PointerEventData Event(Vec2 pos);

  Engine& engine_;
  std::vector<UiHit> hits_;
  Ref<Component> press_;
  Ref<Component> drag_;
  Vec2 pressPos_{0.0f};
  Vec2 lastPos_{0.0f};
  bool active_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  bool pressInside_ = false;
};

}  // namespace plat
