#pragma once

// Template fields: "content" (path of the moving RectTransform), "viewport" (path of the visible
// window; default this object), "horizontal" (default true), "vertical" (default false),
// "movementType" ("Elastic" (default), "Clamped", "Unrestricted"), "elasticity" (seconds to
// spring back, default 0.1), "inertia" (default true), "decelerationRate" (velocity kept per
// second, default 0.135).

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace plat {

class Canvas;

// A scroll view: dragging moves the content under the viewport, a released drag keeps going and
// slows down, and content pulled past an end stretches like rubber and springs back inside.
// A drag that starts on a button inside the content cancels that button's press. Positions are
// in the viewport's space; the content is expected to be a child of the viewport.
class ScrollRect : public Component, public IDragHandler {
 public:
  OLF_COMPONENT(ScrollRect)

  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* rt) { content_ = rt; }
  // The viewport, this object's rect when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* rt) { viewport_ = rt; }

  bool horizontal = true;
  bool vertical = false;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vec2(0.0f); }
  bool dragging() const { return dragging_; }

  // 0 with the content's start at the viewport's start, 1 with its end at the viewport's end.
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

  // Raised with the normalised position when the content moved.
  UiEvent<Vec2> onValueChanged;
  UiEvent<> onBeginDrag;
  UiEvent<> onEndDrag;

  void OnInitializePotentialDrag(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  void Deserialize(FieldReader& fields) override;
  void OnDisable() override;
  void LateUpdate() override;

  // The spring's damping step (as a game engine's SmoothDamp): moves current towards target
  // over about smoothTime seconds, updating the velocity.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float deltaTime);
  // How far content dragged `over` units past an end actually moves.
  static float RubberDelta(float over, float viewSize);

 private:
  bool PointerInViewport(Vec2 screen, Vec2& local) const;
  void UpdateBounds();
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  void SetNormalizedPosition(float value, int axis);
  float NormalizedPosition(int axis);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  UiRect viewBounds_;
  UiRect contentBounds_;
  Vec2 pointerStart_{0.0f};
  Vec2 contentStart_{0.0f};
  Vec2 velocity_{0.0f};
  Vec2 prevPosition_{0.0f};
  UiRect prevView_, prevContent_;
  bool dragging_ = false;
};

}  // namespace plat
