#pragma once

#include <cstdint>
#include <string>

namespace Services {

// The analytics side of the game's system utilities: the design events and the player's
// age in days. Frame::GameSystem holds the rest; these live here because they reach the
// analytics service and the save, which sit above the frame layer.
class GameSystem {
 public:
  // Sends the design event of id (1..21) with arg appended or sent as the value as the
  // event requires; any other id sends nothing.
  static void DesignEvent(int32_t id, float arg, float Value);
  // The event name of id with arg, or "" for an unknown id (what DesignEvent sends).
  static std::string DesignEventName(int32_t id, float arg);
  // Updates custom dimension 01 to "day<N>", N whole days since the first start, at most
  // once a calendar day; the first start sets "day0". Writes the save when it changed.
  static void GameDayCount();
};

}  // namespace Services
