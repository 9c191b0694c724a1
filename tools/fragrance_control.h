#pragma once

#include "platform/scene/component.h"

// One fragrance bottle of the palette step.
class FragranceControl : public plat::Component {
 public:
  OLF_COMPONENT(FragranceControl)

  // Sends the held bottle back to its slot.
  void Back();
};
