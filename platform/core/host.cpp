/*
 * Each call builds a new null renderer and gives the caller ownership.
 */
#include "platform/core/host.h"

#include "platform/render/renderer.h"

namespace plat {

std::unique_ptr<Renderer> HeadlessHost::TakeRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace plat
