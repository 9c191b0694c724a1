/*
 * Binds each template name to its component class, so this must run before templates use those
 * names.
 */
#include "frame/frame_components.h"

#include "frame/content_adapt.h"
#include "frame/ugui_sprite_animation.h"
#include "platform/scene/templates.h"

namespace Frame {

void RegisterFrameComponents(plat::ComponentRegistry& registry) {
  registry.Register<ContentAdapt>("ContentAdapt");
  registry.Register<UGUISpriteAnimation>("UGUISpriteAnimation");
}

}  // namespace Frame
