/*
 * Chains two scale tweens, so the shrink starts once the growth has finished.
 */
#include "tools/coin_pulse.h"

#include "platform/anim/tweens.h"

plat::Sequence PlayCoinPulse(plat::Transform* icon) {
  return plat::Tweens::Sequence()
      .Append(plat::Tweens::Scale(icon, 1.8f, 0.1f))
      .Append(plat::Tweens::Scale(icon, 1.0f, 0.15f));
}
