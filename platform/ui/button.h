#pragma once

// Template fields: those of Selectable.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace plat {

// A tap target: onClick runs once for a press released over the button, when interactable.
class Button : public Selectable {
 public:
  OLF_COMPONENT(Button)
  UiEvent<> onClick;
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace plat
