/*
 * Ties the component names used in templates to the C++ classes built for them, covering screens,
 * their item parts, the toast and the spray button. The strings are the link to template data, so
 * renaming a class must leave its string alone unless the templates change too.
 */
#include "ui/screen_components.h"

#include "platform/scene/templates.h"
#include "ui/box_ui.h"
#include "ui/common_ui.h"
#include "ui/consent_ui.h"
#include "ui/end_ui.h"
#include "ui/game_ui.h"
#include "ui/main_ui.h"
#include "ui/prompt.h"
#include "ui/qte_button.h"
#include "ui/set_ui.h"
#include "ui/shop_ui.h"
#include "ui/skin_ui.h"
#include "ui/ui_base.h"
#include "ui/ui_text.h"
#include "ui/unlock_panel.h"

void RegisterScreenComponents(plat::ComponentRegistry& registry) {
  registry.Register<UIBase>("UIBase");
  registry.Register<MainUI>("MainUI");
  registry.Register<SetUI>("SetUI");
  registry.Register<ConsentUI>("ConsentUI");
  registry.Register<CommonUI>("CommonUI");
  registry.Register<ShopUI>("ShopUI");
  registry.Register<SkinUI>("SkinUI");
  registry.Register<SkinItem>("SkinItem");
  registry.Register<BoxUI>("BoxUI");
  registry.Register<UnlockPanel>("UnlockPanel");
  registry.Register<GameUI>("GameUI");
  registry.Register<QTEButton>("QTEButton");
  registry.Register<EndUI>("EndUI");
  registry.Register<Prompt>("Prompt");
  // The template name carries no namespace, unlike the class.
  registry.Register<Frame::UIText>("UIText");
}
