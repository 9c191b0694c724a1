/*
 * Passes a click on to onClick while enabled and interactable.
 */
#include "platform/ui/button.h"

namespace plat {

void Button::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace plat
