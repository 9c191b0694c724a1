#pragma once

#include <string_view>

// The steps of a level, in the order they are played.
enum class GameState {
  None = 0,
  Enter,
  Talk,
  Palette,
  Choose,
  Broken,
  Grind,
  Liquid,
  Bottle1,
  Canning,
  Bottle2,
  QTE,
  Score,
  End
};

inline constexpr int kGameStateCount = static_cast<int>(GameState::End) + 1;

// The state's name as written in tables and scene data ("Palette"); "?" outside the enumeration.
const char* ToString(GameState state);

// Reads a state from its exact name; false (and `out` untouched) for any other text.
bool GameStateFromString(std::string_view name, GameState& out);
