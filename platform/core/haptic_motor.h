#pragma once

#include <memory>

namespace plat {

// A vibration motor: a game controller's or a laptop's on the desktop, the phone's in the
// browser.
class HapticMotor {
 public:
  virtual ~HapticMotor() = default;
  // Vibrates for seconds; below 0, until Stop.
  virtual void Play(float seconds) = 0;
  virtual void Stop() = 0;
};

// The machine's motor, or null when it has none.
std::unique_ptr<HapticMotor> OpenHapticMotor();

}  // namespace plat
