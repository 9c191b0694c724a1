#include "platform/audio/room_reverb.h"

namespace plat::synth {

RoomReverb::Side::Side(size_t spread, float feedback, float damping) {
  for (size_t len : {1116u, 1188u, 1277u, 1356u})
    combs_.emplace_back(len + spread, feedback, damping);
  for (size_t len : {556u, 441u}) allpasses_.emplace_back(len + spread);
}

// The right side's delays are a little longer, so the two sides never ring in step.
RoomReverb::RoomReverb(float feedback, float damping)
    : left_(0, feedback, damping), right_(23, feedback, damping) {}

}  // namespace plat::synth
