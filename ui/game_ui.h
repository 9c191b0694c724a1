#pragma once

#include "ui/common_ui.h"

// The level screen; for now a title and a way back to the main screen.
class GameUI : public CommonUI {
 public:
  OLF_COMPONENT(GameUI)
};
