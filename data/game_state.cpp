/*
 * Converts between GameState values and their exact names through one table, so both directions
 * agree.
 */
#include "data/game_state.h"

#include <array>

namespace {

// Indexed by the enum's value, so the names must follow the order of GameState.
constexpr std::array<const char*, kGameStateCount> kNames = {
    "None",   "Enter",   "Talk",    "Palette", "Choose", "Broken", "Grind",
    "Liquid", "Bottle1", "Canning", "Bottle2", "QTE",    "Score",  "End"};

}  // namespace

const char* ToString(GameState state) {
  const int i = static_cast<int>(state);
  return i >= 0 && i < kGameStateCount ? kNames[i] : "?";
}

bool GameStateFromString(std::string_view name, GameState& out) {
  for (int i = 0; i < kGameStateCount; ++i) {
    if (name == kNames[i]) {
      out = static_cast<GameState>(i);
      return true;
    }
  }
  return false;
}
