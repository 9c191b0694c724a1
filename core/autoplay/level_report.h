#pragma once

#include <string>
#include <utility>
#include <vector>

// What the built-in player tells about one level: the level and day played, the result of the
// end screen, the balance afterwards and the game time from Start to the end screen.
struct LevelReport {
  int level = 0;
  int day = 0;
  bool sentAway = false;  // a VIP sent away: no result, the level is skipped
  int stars = 0;
  int total = 0;
  std::vector<std::pair<std::string, int>> scores;  // by category, in category order
  int coins = 0;                                    // the balance afterwards
  int earned = 0;                                   // what this level paid
  int spent = 0;                                    // spent in the store before it
  int keys = 0;
  double gameSeconds = 0.0;

  // One line of JSON, without the line end.
  std::string ToJsonLine() const;
};
