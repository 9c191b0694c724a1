#pragma once

#include <random>

// The random source of the customers' choices (animation variants, icons, idle waits) for
// the current run; seeded from the run's seed when one was given.
std::mt19937& CustomerRandom();
