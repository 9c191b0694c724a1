/*
 * Finds the first haptic device that can rumble and drives it, holding SDL's haptic subsystem from
 * a successful Open until the destructor closes the device.
 */
#include "platform/sdl/sdl_rumble.h"

#include <SDL.h>

namespace plat {

std::unique_ptr<SdlRumble> SdlRumble::Open() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (!device) continue;
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      return std::unique_ptr<SdlRumble>(new SdlRumble(device));
    }
    SDL_HapticClose(device);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return nullptr;
}

SdlRumble::~SdlRumble() {
  SDL_HapticRumbleStop(device_);
  SDL_HapticClose(device_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlRumble::Play(float seconds) {
  // SDL counts in milliseconds, so 0.25 seconds becomes 250, and a negative length becomes SDL's
  // endless effect.
  const Uint32 ms = seconds < 0.0f ? SDL_HAPTIC_INFINITY : static_cast<Uint32>(seconds * 1000.0f);
  SDL_HapticRumblePlay(device_, kStrength, ms);
}

void SdlRumble::Stop() { SDL_HapticRumbleStop(device_); }

}  // namespace plat
