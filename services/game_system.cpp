/*
 * Builds design event names from a numbered table and reports how many days a player has been
 * around. DesignEvent looks up a row by id, makes the name through DesignEventName and lets the
 * row decide which number, if any, goes to GameAnalytics. GameDayCount compares the current time
 * with two texts in the player's save, sets the custom dimension when enough time has passed, and
 * writes the save back.
 */
#include "services/game_system.h"

#include <array>
#include <chrono>
#include <ctime>

#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/utils.h"
#include "platform/core/log.h"
#include "services/game_analytics.h"

namespace Services {

namespace {

// Picks the number sent beside the name: none, the first argument (arg) or the second (Value).
enum class Sends { Nothing, Arg, Value };

struct DesignRow {
  const char* name;
  bool appendArg;  // the name is followed by the text of arg
  Sends value;
};

// Index = id - 1.
constexpr std::array<DesignRow, 21> kDesignEvents = {{
    {"AdEvents:rewarded_video:show:", true, Sends::Nothing},
    {"AdEvents:rewarded_video:clicked:", true, Sends::Nothing},
    {"AdEvents:rewarded_video:failed_click:", true, Sends::Nothing},
    {"AdEvents:rewarded_video:reward_received:", true, Sends::Nothing},
    {"AdEvents:rewarded_video:AD_show:", true, Sends::Nothing},
    {"AdEvents:rewarded_video:AD_click:", true, Sends::Nothing},
    {"AdEvents:rewarded_video:AD_showfinish:", true, Sends::Nothing},
    {"AdEvents:interstitial:trigger:end_of_game", false, Sends::Arg},
    {"AdEvents:interstitial:AD_show:end_of_game", false, Sends::Arg},
    {"AdEvents:interstitial:AD_click:end_of_game", false, Sends::Arg},
    {"AdEvents:interstitial:AD_showfinish:end_of_game", false, Sends::Arg},
    {"ProgressEvent:complete:", true, Sends::Value},
    {"DevEvent:Storeupgrade:Furniture:", true, Sends::Value},
    {"DevEvent:Storeupgrade:Decoration:", true, Sends::Value},
    {"DevEvent:Storeupgrade:Reception:", true, Sends::Value},
    {"DevEvent:ChestSystem:chests_show", false, Sends::Value},
    {"DevEvent:ChestSystem:Keys_obtain", false, Sends::Value},
    {"DevEvent:ChestSystem:Keys_show", false, Sends::Value},
    {"DevEvent:SkinSystem:hammer:", true, Sends::Value},
    {"DevEvent:SkinSystem:tray:", true, Sends::Value},
    {"DevEvent:SkinSystem:Grindingrod:", true, Sends::Value},
}};

// The range is tested on the signed id before the subtraction, so 0 and negative ids give null
// instead of a huge index. Id 12 gives index 11, the ProgressEvent row.
const DesignRow* Row(int32_t id) {
  if (id < 1 || id > static_cast<int32_t>(kDesignEvents.size())) return nullptr;
  return &kDesignEvents[static_cast<size_t>(id - 1)];
}

std::tm LocalTm(Frame::GameSystem::Clock::time_point when) {
  const std::time_t t = Frame::GameSystem::Clock::to_time_t(when);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::string FormatTm(const std::tm& t, const char* format) {
  // The two formats used here need at most 20 bytes with the terminator. A result too long for buf
  // would make strftime return 0 and leave its content unspecified.
  char buf[64];
  std::strftime(buf, sizeof buf, format, &t);
  return buf;
}

}  // namespace

std::string GameSystem::DesignEventName(int32_t id, float arg) {
  const DesignRow* row = Row(id);
  if (!row) return {};
  if (!row->appendArg) return row->name;
  return Frame::Utils::Format("{0}{1}", row->name, arg);
}

// Id 8 with arg 3 and Value 9 sends its fixed name with 3. Id 12 with the same numbers appends 3
// to its name and sends 9. Id 1 appends 3 and sends no number.
void GameSystem::DesignEvent(int32_t id, float arg, float Value) {
  const DesignRow* row = Row(id);
  if (!row) return;
  const std::string name = DesignEventName(id, arg);
  switch (row->value) {
    case Sends::Nothing:
      GameAnalytics::NewDesignEvent(name);
      break;
    case Sends::Arg:
      GameAnalytics::NewDesignEvent(name, arg);
      break;
    case Sends::Value:
      GameAnalytics::NewDesignEvent(name, Value);
      break;
  }
}

void GameSystem::GameDayCount() {
  using namespace std::chrono;
  // A reference into the live save data, so the assignments below are what SaveJson writes.
  Player& player = GameData::Instance().jsonData.PlayerData;
  const auto now = Frame::GameSystem::Now();
  if (player.dayBeginNums.empty()) {
    player.dayBeginNums = FormatTm(LocalTm(now), "%Y-%m-%d %H:%M:%S");
    player.dayTotalNums = player.dayBeginNums;
    GameAnalytics::SetCustomDimension01("day0");
    plat::Log::Info("天数打点");
  } else {
    // A last-change text that does not parse is taken as long past, so the next start mends it.
    const auto last = Frame::GameSystem::ParseDateTime(player.dayTotalNums);
    // Returning here also skips the save.
    if (last && now - *last < hours(24)) return;
    // Only the date is kept, without the time of day, so the next 24-hour wait is counted from the
    // date and not from the hour of this start.
    player.dayTotalNums = FormatTm(LocalTm(now), "%Y-%m-%d");
    const auto begin = Frame::GameSystem::ParseDateTime(player.dayBeginNums);
    // Both steps round down: 47 h 50 min gives 47 hours, then 1 day. A begin text that does not
    // parse counts as day 0.
    const int64_t days = begin ? duration_cast<hours>(now - *begin).count() / 24 : 0;
    GameAnalytics::SetCustomDimension01("day" + std::to_string(days));
    plat::Log::Info("天数打点:day" + std::to_string(days));
  }
  GameData::Instance().SaveJson();
}

}  // namespace Services
