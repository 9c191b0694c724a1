// The desktop's window host and vibration motor.
#include "platform/core/haptic_motor.h"
#include "platform/core/host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_rumble.h"

namespace plat {

// Only the size and position are carried over from the request; anything else in the window
// options keeps its default. On a null result, error says why.
std::unique_ptr<Host> CreateWindowHost(const WindowRequest& request, std::string& error) {
  WindowOptions options;
  options.width = request.width;
  options.height = request.height;
  options.position = request.position;
  return SdlHost::Create(options, error);
}

std::unique_ptr<HapticMotor> OpenHapticMotor() { return SdlRumble::Open(); }

}  // namespace plat
