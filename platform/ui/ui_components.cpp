/*
 * Connects the UI to an engine: one function maps template names to component types, the other
 * supplies an event system, resources and a draw callback. Each of those three has its own check,
 * so a repeated call adds just what is still absent.
 */
#include "platform/ui/ui_components.h"

#include <memory>

#include "platform/assets/sprite_library.h"
#include "platform/assets/text_layout.h"
#include "platform/core/engine.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/library_ui_resources.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_context.h"
#include "platform/ui/ui_renderer.h"
#include "platform/view/render_system.h"

namespace plat {

void RegisterUiComponents(ComponentRegistry& r) {
  // Registered as a transform because UI code finds it by casting an object's transform(), not by
  // looking among its other components.
  r.RegisterTransform<RectTransform>("RectTransform");
  r.Register<Canvas>("Canvas");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<ToggleGroup>("ToggleGroup");
  r.Register<ScrollRect>("ScrollRect");
  r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.Register<GridLayoutGroup>("GridLayoutGroup");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<ContentSizeFitter>("ContentSizeFitter");
  r.Register<RectMask2D>("RectMask2D");
  r.Register<LayoutElement>("LayoutElement");
}

namespace {
// Marks that the drawing hook is in, so a second InstallUi does not draw the UI twice.
struct UiDrawingInstalled {
  // Kept as an engine service, so the flag belongs to one engine and another engine still gets its
  // own drawing.
  bool done = false;
};
// The game's sprites and the system fonts, owned by the engine; both load on first use.
struct UiLibraries {
  // The order matters: members are destroyed in reverse, so resources, which is given raw pointers
  // to the other two, goes first.
  std::unique_ptr<SpriteLibrary> sprites;
  std::unique_ptr<TextLayout> text;
  std::unique_ptr<LibraryUiResources> resources;
};
}  // namespace

void InstallUi(Engine& engine) {
  if (!engine.FindSystem<EventSystem>()) engine.AddSystem(std::make_shared<EventSystem>(engine));
  UiContext& ui = UiContextOf(engine);
  // Resources set before this call win, and then neither library is created.
  if (!ui.resources()) {
    auto& libs = engine.Service<UiLibraries>();
    libs.sprites = std::make_unique<SpriteLibrary>(engine.options().assetsDir);
    libs.text = std::make_unique<TextLayout>();
    libs.resources = std::make_unique<LibraryUiResources>(libs.sprites.get(), libs.text.get());
    ui.SetResources(libs.resources.get());
  }
  RenderSystem* rs = engine.FindSystem<RenderSystem>();
  auto& installed = engine.Service<UiDrawingInstalled>();
  // Without a RenderSystem this returns before done is set, so a later call can still add the
  // drawing once there is one.
  if (!rs || installed.done) return;
  installed.done = true;
  auto drawer = std::make_shared<UiRenderer>(engine);
  // The captured shared_ptr keeps the renderer alive after this function returns, for as long as
  // the callback is held.
  rs->AddContributor(
      [drawer](DrawList& list, Renderer& renderer) { drawer->Append(list, renderer); });
}

}  // namespace plat
