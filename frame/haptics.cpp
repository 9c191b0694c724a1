/*
 * Gates, counts and forwards pulses to whatever motor SetDevice installed. State belongs to the
 * current engine, so counts and the switch start afresh with a new one. Without a device the calls
 * still count and track state.
 */
#include "frame/haptics.h"

#include <array>
#include <utility>

#include "platform/core/engine.h"

namespace Frame {
namespace {
struct HapticsState {
  bool enabled = true;
  bool endless = false;
  // Indexed by the Pulse value, so a new enumerator needs a larger array.
  std::array<int64_t, 3> counts{};
  Haptics::Device device;
};
HapticsState& State() { return plat::Engine::Current().Service<HapticsState>(); }

void Rumble(HapticsState& s, float seconds) {
  if (s.device.rumble) s.device.rumble(seconds);
}
}  // namespace

void Haptics::SetEnabled(bool enabled) {
  HapticsState& s = State();
  s.enabled = enabled;
  // Switched off in the middle of a vibration: it stops now, not when it would have ended.
  if (!enabled) {
    s.endless = false;
    if (s.device.stop) s.device.stop();
  }
}

bool Haptics::Enabled() { return State().enabled; }

void Haptics::Play(Pulse pulse) {
  HapticsState& s = State();
  if (!s.enabled) return;
  // Counted before the motor is tried, so the count doesn't depend on a device.
  ++s.counts[static_cast<size_t>(pulse)];
  Rumble(s, pulse == Pulse::Success ? kSuccessSeconds : kSoftImpactSeconds);
}

void Haptics::Vibrate(float seconds) {
  HapticsState& s = State();
  if (!s.enabled) return;
  ++s.counts[static_cast<size_t>(Pulse::Vibration)];
  // The latest call decides: Vibrate(-1) sets the flag, and a following Vibrate(0.5) clears it.
  s.endless = seconds < 0.0f;
  Rumble(s, seconds);
}

void Haptics::Stop() {
  HapticsState& s = State();
  s.endless = false;
  if (s.device.stop) s.device.stop();
}

bool Haptics::Vibrating() { return State().endless; }

int64_t Haptics::Count(Pulse pulse) { return State().counts[static_cast<size_t>(pulse)]; }

void Haptics::SetDevice(Device device) { State().device = std::move(device); }

}  // namespace Frame
