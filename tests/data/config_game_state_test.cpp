/*
 * Pins the texts of the game steps in both directions, from value to name and back, and their
 * order as numbers.
 */
#include <gtest/gtest.h>

#include "data/game_state.h"

TEST(GameStateTest, NamesRoundTripInTheOrderOfTheSteps) {
  const char* names[] = {"None",   "Enter",   "Talk",    "Palette", "Choose", "Broken", "Grind",
                         "Liquid", "Bottle1", "Canning", "Bottle2", "QTE",    "Score",  "End"};
  for (int i = 0; i < kGameStateCount; ++i) {
    const auto s = static_cast<GameState>(i);
    EXPECT_STREQ(ToString(s), names[i]);
    // Starts at End, so a parse that reports success without writing fails for each name before
    // the last.
    GameState parsed = GameState::End;
    ASSERT_TRUE(GameStateFromString(names[i], parsed)) << names[i];
    EXPECT_EQ(parsed, s);
  }
  EXPECT_EQ(static_cast<int>(GameState::QTE), 11);
}

TEST(GameStateTest, OtherTextsAreRejectedAndLeaveTheValue) {
  // Matching is exact: lower case, a leading space and a step's number are refused.
  for (const char* text : {"palette", "Bottle3", "", " Grind", "3"}) {
    GameState s = GameState::Grind;
    EXPECT_FALSE(GameStateFromString(text, s)) << '"' << text << '"';
    EXPECT_EQ(s, GameState::Grind);
  }
  EXPECT_STREQ(ToString(static_cast<GameState>(99)), "?");
}
