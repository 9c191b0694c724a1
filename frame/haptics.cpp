/*
 * Keeps one switch and one tally per pulse in the current engine's service store, so both belong
 * to that engine.
 */
#include "frame/haptics.h"

#include <array>

#include "platform/core/engine.h"

namespace Frame {
namespace {
struct HapticsState {
  bool enabled = true;
  // Indexed by the Pulse value, so it needs one slot per enumerator.
  std::array<int64_t, 2> counts{};
};
HapticsState& State() { return plat::Engine::Current().Service<HapticsState>(); }
}  // namespace

void Haptics::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Haptics::Enabled() { return State().enabled; }
void Haptics::Play(Pulse pulse) {
  HapticsState& s = State();
  if (s.enabled) ++s.counts[static_cast<size_t>(pulse)];
}
int64_t Haptics::Count(Pulse pulse) { return State().counts[static_cast<size_t>(pulse)]; }

}  // namespace Frame
