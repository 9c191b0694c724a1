/*
 * Holds an on/off value and shows it by fading a graphic to alpha 1 or 0. Clicks and both public
 * setters go through Set, which updates the value and graphic, lets the group switch its other
 * toggles off, and raises onValueChanged last. Group membership follows the enabled state through
 * OnEnable and OnDisable.
 */
#include "platform/ui/toggle.h"

#include "platform/scene/templates.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace plat {

Graphic* Toggle::graphic() const { return graphic_.Get(); }

void Toggle::SetGraphic(Graphic* g) {
  // An off toggle has faded its graphic to 0, so the one being let go is shown again instead of
  // staying invisible.
  if (Graphic* old = graphic_.Get()) old->SetCrossFadeAlpha(1.0f);
  graphic_ = g;
  ShowGraphic();
}

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = g;
  if (g && isActiveAndEnabled()) {
    g->Register(this);
    // A toggle that joins while on wins over the one already on.
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetCrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  if (on) {
    // The group answers with SetIsOn(false) on the others, which skips this branch, so the calls
    // do not circle back.
    if (ToggleGroup* g = group_.Get(); g && isActiveAndEnabled()) g->NotifyToggleOn(this);
  }
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  ToggleGroup* g = group_.Get();
  if (isOn_ && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::Deserialize(FieldReader& f) {
  Selectable::Deserialize(f);
  f.Get("isOn", isOn_);
  f.GetRef("graphic", graphic_);
  f.GetRef("group", group_);
}

}  // namespace plat
