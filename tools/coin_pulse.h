#pragma once

#include "platform/anim/sequence.h"

namespace plat {
class Transform;
}

// The landing pulse of a coin icon: up to 1.8 over 0.1 s, back to 1 over 0.15 s.
plat::Sequence PlayCoinPulse(plat::Transform* icon);
