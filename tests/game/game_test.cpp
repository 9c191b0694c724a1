/*
 * Boots the game and compares its random draws: one seed repeats them, while another seed or none
 * gives different ones.
 */
#include "core/game.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/game_system.h"
#include "tests/support/running_game.h"

namespace {

class GameTest : public testsupport::RunningGameTest {
 protected:
  // Boots anew on each call, so a seeded sequence is read from its start; nullopt leaves the run
  // unseeded.
  std::vector<int32_t> DrawsOfARun(std::optional<uint64_t> seed) {
    GameOptions o;
    o.seed = seed;
    BootWith(o);
    std::vector<int32_t> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(Frame::GameSystem::Next(1000000));
    return draws;
  }
};

TEST_F(GameTest, ASeededRunDrawsEveryRandomNumberFromItsSeed) {
  const auto first = DrawsOfARun(11);
  EXPECT_EQ(DrawsOfARun(11), first) << "the same seed, the same draws";
  EXPECT_NE(DrawsOfARun(12), first);
  EXPECT_NE(DrawsOfARun(std::nullopt), DrawsOfARun(std::nullopt)) << "unseeded runs differ";
}

}  // namespace
