#pragma once

#include "ui/common_ui.h"

// The level end screen; for now a title and a way back to the main screen.
class EndUI : public CommonUI {
 public:
  OLF_COMPONENT(EndUI)
};
