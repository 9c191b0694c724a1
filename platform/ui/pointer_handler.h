#pragma once

#include "platform/core/math.h"

namespace plat {

// What the event system tells a handler. Positions are screen pixels, origin lower-left.
struct PointerEventData {
  Vec2 position{0.0f};
  Vec2 pressPosition{0.0f};
  Vec2 delta{0.0f};  // since the previous event of this press
};

// Press, release and click, sent to the nearest handler at or above the topmost hit.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) {}
  // At release, or when the press turns into a drag (no click follows then).
  virtual void OnPointerUp(const PointerEventData& e) {}
  // Released over the object that was pressed.
  virtual void OnPointerClick(const PointerEventData& e) {}
  // A held press moved off its object or back onto it.
  virtual void OnPointerExit(const PointerEventData& e) {}
  virtual void OnPointerEnter(const PointerEventData& e) {}
};

// Drags, sent to the nearest handler at or above the topmost hit once the pointer has moved
// past the drag threshold.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // At the press, before any drag: a moving scroll view stops under the finger.
  virtual void OnInitializePotentialDrag(const PointerEventData& e) {}
  virtual void OnBeginDrag(const PointerEventData& e) {}
  virtual void OnDrag(const PointerEventData& e) {}
  virtual void OnEndDrag(const PointerEventData& e) {}
};

}  // namespace plat
