#pragma once

// Template fields of every selectable (Button, Toggle): "interactable" (default true),
// "targetGraphic" (path of the object whose graphic is tinted; default this object's),
// "normalColor", "pressedColor", "disabledColor" (tints multiplied into that graphic),
// "pressScale" (default 0.92; 1 turns the squash off), "releaseScale" (overshoot, default 1.05).

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_handler.h"

namespace plat {

class Graphic;

// Something the player presses. A press squashes the object to pressScale in the same frame
// and tints its graphic; the release springs it through releaseScale back to its own scale.
// A non-interactable selectable (its own flag or a CanvasGroup above) still absorbs taps but
// reacts to none of them, and shows the disabled tint.
class Selectable : public Component, public IPointerHandler {
 public:
  enum class State { Normal, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // The own flag and every CanvasGroup above.
  bool IsInteractable() const;
  State currentState() const;

  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);

  Color normalColor{1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressScale = 0.92f;
  float releaseScale = 1.05f;

  // The squash factor applied to the object's scale right now (1 at rest).
  float squash() const { return squash_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;

  void Deserialize(FieldReader& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // The press is on this object and the pointer over it.
  bool pressed() const { return held_ && inside_; }

 private:
  enum class Motion { Rest, Squashed, Springing };
  void SetSquashed(bool squashed);
  void ApplySquash(float s);
  void RefreshTint();

  Ref<Graphic> targetGraphic_;
  bool interactable_ = true;
  bool held_ = false;
  bool inside_ = false;
  Motion motion_ = Motion::Rest;
  float motionTime_ = 0.0f;
  float springFrom_ = 1.0f;
  float squash_ = 1.0f;
  Vec3 restScale_{1.0f};
  State shownState_ = State::Normal;
};

}  // namespace plat
