// The phone's vibration motor, through the page (navigator.vibrate, where the browser has it).
#include <emscripten.h>

#include <algorithm>

#include "platform/core/haptic_motor.h"

namespace plat {
namespace {

// clang-format off
EM_JS(int, olfactra_can_vibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });
EM_JS(void, olfactra_vibrate, (int ms), { navigator.vibrate(ms); });
// clang-format on

// What a phone's browser will hold for "until stopped".
constexpr int kLongestMs = 10000;

class WebVibration final : public HapticMotor {
 public:
  void Play(float seconds) override {
    olfactra_vibrate(seconds < 0.0f
                         ? kLongestMs
                         : std::clamp(static_cast<int>(seconds * 1000.0f), 1, kLongestMs));
  }
  void Stop() override { olfactra_vibrate(0); }
};

}  // namespace

std::unique_ptr<HapticMotor> OpenHapticMotor() {
  if (!olfactra_can_vibrate()) return nullptr;
  return std::make_unique<WebVibration>();
}

}  // namespace plat
