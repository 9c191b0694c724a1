/*
 * Keeps the customers' Mersenne Twister as an engine service; a seed of 0 counts as none and draws
 * from random_device.
 */
#include "core/customer_random.h"

#include "platform/core/engine.h"

namespace {

struct CustomerRng {
  CustomerRng() {
    const uint64_t seed = plat::Engine::Current().options().seed;
    rng.seed(seed != 0 ? static_cast<uint32_t>(seed) : std::random_device{}());
  }
  std::mt19937 rng;
};

}  // namespace

std::mt19937& CustomerRandom() { return plat::Engine::Current().Service<CustomerRng>().rng; }
