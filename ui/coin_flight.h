#pragma once

#include "platform/core/math.h"

struct BoomData;

// Flies count coins of the coin template from born (a world position on the canvas) to the
// scene's coin counter, carrying amount into the player's gold (saved at once; the counter
// counts when the first coin lands).
void FlyCoinsToCounter(const BoomData& data, int count, const plat::Vec3& born, int amount);
