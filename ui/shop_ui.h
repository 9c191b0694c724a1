#pragma once

#include "ui/common_ui.h"

// The store upgrade screen; for now a title and a way back to the main screen.
class ShopUI : public CommonUI {
 public:
  OLF_COMPONENT(ShopUI)
};
