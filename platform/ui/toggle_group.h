#pragma once

// Template fields: "allowSwitchOff" (default false).

#include <vector>

#include "platform/scene/component.h"

namespace plat {

class Toggle;

// Keeps at most one of its toggles on (tabs). Without allowSwitchOff, tapping the toggle that
// is on leaves it on.
class ToggleGroup : public Component {
 public:
  OLF_COMPONENT(ToggleGroup)
  bool allowSwitchOff = false;

  void Register(Toggle* t);
  void Unregister(Toggle* t);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* on);
  bool AnyTogglesOn() const;
  void SetAllTogglesOff();
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void Deserialize(FieldReader& fields) override;

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace plat
