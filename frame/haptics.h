#pragma once

#include <cstdint>

namespace Frame {

// The haptics library's few pulses. A desktop has no vibration motor, so a pulse is only
// counted (the count is what tests read); the player's vibration switch turns them off.
class Haptics {
 public:
  enum class Pulse { SoftImpact, Success };

  static void SetEnabled(bool enabled);
  static bool Enabled();
  static void Play(Pulse pulse);
  static void SoftImpact() { Play(Pulse::SoftImpact); }
  static void Success() { Play(Pulse::Success); }
  // Pulses played (while enabled) in this run.
  static int64_t Count(Pulse pulse);
};

}  // namespace Frame
