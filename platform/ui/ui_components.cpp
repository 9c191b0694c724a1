#include "platform/ui/ui_components.h"

#include <memory>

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
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_renderer.h"
#include "platform/view/render_system.h"

namespace plat {

void RegisterUiComponents(ComponentRegistry& r) {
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
  bool done = false;
};
}  // namespace

void InstallUi(Engine& engine) {
  if (!engine.FindSystem<EventSystem>()) engine.AddSystem(std::make_shared<EventSystem>(engine));
  RenderSystem* rs = engine.FindSystem<RenderSystem>();
  auto& installed = engine.Service<UiDrawingInstalled>();
  if (!rs || installed.done) return;
  installed.done = true;
  auto drawer = std::make_shared<UiRenderer>(engine);
  rs->AddContributor(
      [drawer](DrawList& list, Renderer& renderer) { drawer->Append(list, renderer); });
}

}  // namespace plat
