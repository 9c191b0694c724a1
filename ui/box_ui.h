#pragma once

#include "ui/common_ui.h"

// The chest screen; for now a title and a way back to the main screen.
class BoxUI : public CommonUI {
 public:
  OLF_COMPONENT(BoxUI)
};
