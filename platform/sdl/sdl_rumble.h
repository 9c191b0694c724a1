#pragma once

#include <memory>

struct _SDL_Haptic;

namespace plat {

// A vibration motor SDL can drive (a game controller's, a laptop's), when the machine has one.
class SdlRumble {
 public:
  // The first haptic device that can rumble, or null when there is none.
  static std::unique_ptr<SdlRumble> Open();
  ~SdlRumble();
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  // Rumbles for seconds; below 0, until Stop.
  void Play(float seconds);
  void Stop();

  static constexpr float kStrength = 0.6f;

 private:
  explicit SdlRumble(_SDL_Haptic* device) : device_(device) {}
  _SDL_Haptic* device_;
};

}  // namespace plat
