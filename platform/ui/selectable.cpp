/*
 * Gives a control its press feedback: pointer events set the held state, tint the target graphic
 * and squash the object's scale. Letting go starts a spring that Update plays, past the resting
 * size to releaseScale and back to 1. Each scale is a factor on restScale_, taken when a press
 * begins at rest. Update also compares the current state with the one last shown, so the tint
 * follows changes made elsewhere.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace plat {
namespace {

// The release: up to the overshoot quickly, then settle.
constexpr float kOvershootTime = 0.08f;
constexpr float kSettleTime = 0.14f;

// Fast at first: halfway through the time it has covered 0.75 of the way.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
float EaseInOut(float t) { return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t); }

}  // namespace

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  if (!on) {
    // Drops a press in progress, so the control springs back without waiting for the pointer to
    // lift.
    held_ = false;
    SetSquashed(false);
  }
  RefreshTint();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt) continue;  // a plain holder has no group
    if (CanvasGroup* g = rt->canvasGroup()) {
      if (!g->interactable) return false;
      // This group has already had its say; only the groups above it are ignored.
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  return pressed() ? State::Pressed : State::Normal;
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.Get(); }

void Selectable::SetTargetGraphic(Graphic* g) {
  // White is the neutral tint, so the old graphic does not keep a pressed or disabled color.
  if (Graphic* old = targetGraphic_.Get()) old->SetTint(Color(1.0f));
  targetGraphic_ = g;
  RefreshTint();
}

void Selectable::RefreshTint() {
  shownState_ = currentState();
  Graphic* g = targetGraphic_.Get();
  if (!g) return;
  switch (shownState_) {
    case State::Normal:
      g->SetTint(normalColor);
      break;
    case State::Pressed:
      g->SetTint(pressedColor);
      break;
    case State::Disabled:
      g->SetTint(disabledColor);
      break;
  }
}

void Selectable::ApplySquash(float s) {
  squash_ = s;
  if (Transform* t = transform()) t->SetLocalScale(restScale_ * s);
}

void Selectable::SetSquashed(bool squashed) {
  if (squashed) {
    if (pressScale == 1.0f) return;
    // Read only at rest: during a spring the scale is already multiplied, and saving it would make
    // the object drift in size with repeated presses.
    if (motion_ == Motion::Rest) restScale_ = transform()->localScale();
    motion_ = Motion::Squashed;
    ApplySquash(pressScale);
  } else if (motion_ == Motion::Squashed) {
    motion_ = Motion::Springing;
    motionTime_ = 0.0f;
    // Starts from the squash now shown, so the release has no jump. A second release finds another
    // motion and does nothing.
    springFrom_ = squash_;
  }
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  held_ = true;
  inside_ = true;
  SetSquashed(true);
  RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  held_ = false;
  SetSquashed(false);
  RefreshTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  // held_ survives the exit, so sliding back in with the pointer still down presses again.
  if (!held_) return;
  inside_ = false;
  SetSquashed(false);
  RefreshTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  if (!held_ || !IsInteractable()) return;
  inside_ = true;
  SetSquashed(true);
  RefreshTint();
}

void Selectable::Update() {
  // A CanvasGroup above can change without telling this object, so the state is checked every
  // frame.
  if (currentState() != shownState_) RefreshTint();
  if (motion_ != Motion::Springing) return;
  motionTime_ += engine().time().unscaledDeltaTime;
  if (motionTime_ < kOvershootTime) {
    const float k = EaseOut(motionTime_ / kOvershootTime);
    // From 0.9 with a releaseScale of 1.1, 0.04 s in gives k = 0.75 and a factor of 1.05.
    ApplySquash(springFrom_ + (releaseScale - springFrom_) * k);
  } else if (motionTime_ < kOvershootTime + kSettleTime) {
    const float k = EaseInOut((motionTime_ - kOvershootTime) / kSettleTime);
    ApplySquash(releaseScale + (1.0f - releaseScale) * k);
  } else {
    // Ends on exactly 1, whatever the last frame's length.
    ApplySquash(1.0f);
    motion_ = Motion::Rest;
  }
}

void Selectable::Awake() {
  // A graphic that is already set takes precedence over the one found on this object.
  if (!targetGraphic_) targetGraphic_ = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
  held_ = false;
  inside_ = false;
  // The spring relies on Update, so the resting scale is restored at once instead of leaving the
  // object stuck partway.
  if (motion_ != Motion::Rest) {
    ApplySquash(1.0f);
    motion_ = Motion::Rest;
  }
}

void Selectable::Deserialize(FieldReader& f) {
  f.Get("interactable", interactable_);
  f.GetRef("targetGraphic", targetGraphic_);
  f.Get("normalColor", normalColor);
  f.Get("pressedColor", pressedColor);
  f.Get("disabledColor", disabledColor);
  f.Get("pressScale", pressScale);
  f.Get("releaseScale", releaseScale);
}

}  // namespace plat
