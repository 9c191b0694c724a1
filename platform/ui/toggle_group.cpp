/*
 * Tracks the toggles that register themselves, without owning them, and switches the rest off when
 * one reports that it is on. It does so through SetIsOn, so each toggle that changes raises its
 * own onValueChanged.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/scene/templates.h"
#include "platform/ui/toggle.h"

namespace plat {

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  // A copy: a handler may move toggles between groups.
  const std::vector<Toggle*> list = toggles_;
  for (Toggle* t : list) {
    if (t != on && t->isOn()) t->SetIsOn(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
  const std::vector<Toggle*> list = toggles_;
  // allowSwitchOff is not consulted, as it limits clicks only; toggles already off raise nothing.
  for (Toggle* t : list) t->SetIsOn(false);
}

void ToggleGroup::Deserialize(FieldReader& f) { f.Get("allowSwitchOff", allowSwitchOff); }

}  // namespace plat
