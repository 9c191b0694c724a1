#pragma once

#include "platform/scene/ref.h"
#include "ui/ui_base.h"

namespace plat {
class Button;
}

// A plain overlay screen whose one control is a close button back to the main screen.
// Template fields: those of UIBase, and "closeBtn" (path).
class CommonUI : public UIBase {
 public:
  OLF_COMPONENT(CommonUI)

  plat::Ref<plat::Button> closeBtn;

  // Closes the current screen and opens the main screen once the close has finished.
  virtual void ClickClose();
  plat::Button* BackButton() const override;

  void Deserialize(plat::FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void AddListeners() override;
  void RemoveListeners() override;
};
