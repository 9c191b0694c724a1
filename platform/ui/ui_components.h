#pragma once

namespace plat {

class ComponentRegistry;
class Engine;

// Registers every UI type under its class name for templates: "RectTransform" (as a
// transform), "Canvas", "Image", "Text", "Button", "Toggle", "ToggleGroup", "ScrollRect",
// "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "CanvasGroup",
// "ContentSizeFitter", "LayoutElement", "RectMask2D". The canvas scaler's settings are fields of
// "Canvas".
void RegisterUiComponents(ComponentRegistry& registry);

// Gives the engine its UI: the input system; the drawing when the engine has a RenderSystem;
// and, unless resources were set already, the game's sprites (<assets>/sprites) and the system
// fonts, both loaded on first use. Safe to call again; a second call adds nothing.
void InstallUi(Engine& engine);

}  // namespace plat
