#pragma once

namespace plat {
class ComponentRegistry;
}

// Makes every screen component known to templates: "UIBase", "MainUI", "SetUI", "CommonUI",
// "ShopUI", "SkinUI", "BoxUI", "GameUI", "EndUI", "Prompt" and "UIText".
void RegisterScreenComponents(plat::ComponentRegistry& registry);
