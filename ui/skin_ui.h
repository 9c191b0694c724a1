#pragma once

#include "ui/common_ui.h"

// The tool skin screen; for now a title and a way back to the main screen.
class SkinUI : public CommonUI {
 public:
  OLF_COMPONENT(SkinUI)
};
