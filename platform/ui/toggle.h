#pragma once

// Template fields, besides Selectable's: "isOn" (default true), "graphic" (path of the object
// whose graphic shows while on, such as a check mark), "group" (path of an object with a
// ToggleGroup).

#include "platform/scene/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace plat {

class Graphic;
class ToggleGroup;

// An on/off switch (settings switches, tabs). A tap flips it and raises onValueChanged.
class Toggle : public Selectable {
 public:
  OLF_COMPONENT(Toggle)

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  UiEvent<bool> onValueChanged;

  Graphic* graphic() const;
  void SetGraphic(Graphic* g);
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(const PointerEventData& e) override;
  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = true;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
};

}  // namespace plat
