// The desktop's window host.
#include "platform/core/host.h"
#include "platform/sdl/sdl_host.h"

namespace plat {

std::unique_ptr<Host> CreateWindowHost(const WindowRequest& request, std::string& error) {
  WindowOptions options;
  options.width = request.width;
  options.height = request.height;
  options.position = request.position;
  return SdlHost::Create(options, error);
}

}  // namespace plat
