#pragma once

namespace plat {
class ComponentRegistry;
}

namespace Frame {

// Registers the framework's UI components for templates: "ContentAdapt",
// "UGUISpriteAnimation".
void RegisterFrameComponents(plat::ComponentRegistry& registry);

}  // namespace Frame
