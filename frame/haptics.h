#pragma once

#include <cstdint>
#include <functional>

namespace Frame {

// The haptics library: the game's few pulses and the device's vibration. Every pulse is
// counted (the count is what tests read) and, where the machine has a vibration motor (a
// device set by the platform), played on it; the player's vibration switch turns them off.
class Haptics {
 public:
  enum class Pulse { SoftImpact, Success, Vibration };

  // What drives a real motor: rumble for seconds (below 0: until stopped), and stop.
  struct Device {
    std::function<void(float seconds)> rumble;
    std::function<void()> stop;
  };

  static void SetEnabled(bool enabled);
  static bool Enabled();
  static void Play(Pulse pulse);
  static void SoftImpact() { Play(Pulse::SoftImpact); }
  static void Success() { Play(Pulse::Success); }
  // A vibration of seconds, or one that lasts until Stop (seconds below 0); only while enabled.
  static void Vibrate(float seconds);
  static void Stop();
  // A vibration without end is running.
  static bool Vibrating();
  // Pulses played (while enabled) in this run.
  static int64_t Count(Pulse pulse);
  static void SetDevice(Device device);

  static constexpr float kSoftImpactSeconds = 0.02f;
  static constexpr float kSuccessSeconds = 0.08f;
};

}  // namespace Frame
