#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// The display language the player chose (or the device gave on first run).
enum class Language { None = 0, Ch = 1, En = 2 };

// What AddData adds to.
enum class DataType { Gold = 0, Level = 1, Day = 2, Gem = 3 };

const char* ToString(DataType type);

// Progress and settings, written to the save in this member order.
struct Player {
  int gold = 0;
  int gem = 0;
  int day = 1;
  int level = 1;
  std::string refreshData;
  std::string registerTime;
  int desk = 1;
  int furniture = 1;
  int decor = 1;
  std::vector<int> dayProcess;
  std::vector<int> skins;
  int key = 0;
  int skinPlate = 0;
  int skinHammer = 1;
  int skinGrind = 2;
  bool guideShop = false;
  bool guideChest = false;
  Language language = Language::None;
  bool music = true;
  bool sound = true;
  bool shake = true;
  std::string gameID = "200901";
  std::string UUID;
  std::string country;
  std::string dayTotalNums;
  std::string dayBeginNums;

  bool operator==(const Player&) const = default;
};

struct SignData {
  int loginDay = 0;
  std::string loginData;
  int signDay = 0;
  bool signToday = false;

  bool operator==(const SignData&) const = default;
};

// Members of a stored save that this version does not know (a newer version's), kept as they
// were read so that loading and saving again carries them over unchanged, after the known ones.
struct UnknownFields {
  using Members = std::vector<std::pair<std::string, nlohmann::ordered_json>>;
  Members root;
  Members player;
  Members sign;

  bool empty() const { return root.empty() && player.empty() && sign.empty(); }
  bool operator==(const UnknownFields&) const = default;
};

// The whole save tree.
struct JsonData {
  Player PlayerData;
  ::SignData SignData;  // qualified: the member takes the type's name
  UnknownFields unknown;

  bool operator==(const JsonData&) const = default;
};
