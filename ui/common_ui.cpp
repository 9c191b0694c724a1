/*
 * Ties the close button to the return to the main screen, adding the listener on enable and
 * clearing it on disable so handlers do not stack up.
 */
#include "ui/common_ui.h"

#include "core/constant.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "ui/ui_manager.h"

void CommonUI::Deserialize(plat::FieldReader& fields) {
  UIBase::Deserialize(fields);
  fields.GetRef("closeBtn", closeBtn);
}

void CommonUI::OnEnable() { AddListeners(); }
void CommonUI::OnDisable() { RemoveListeners(); }

void CommonUI::AddListeners() {
  if (plat::Button* b = closeBtn.Get()) b->onClick.AddListener([this] { ClickClose(); });
}

void CommonUI::RemoveListeners() {
  if (plat::Button* b = closeBtn.Get()) b->onClick.RemoveAllListeners();
}

void CommonUI::ClickClose() {
  // The callback captures nothing, so it does not need this screen when it runs.
  UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::MainUI); });
  PlayClick();
}

plat::Button* CommonUI::BackButton() const { return closeBtn.Get(); }
