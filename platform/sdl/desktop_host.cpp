// The desktop's window host.
#include "platform/core/host.h"
#include "platform/sdl/sdl_host.h"

namespace plat {

std::unique_ptr<Host> CreateWindowHost(int width, int height, std::string& error) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  return SdlHost::Create(options, error);
}

}  // namespace plat
