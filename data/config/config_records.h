#pragma once

#include <string>
#include <vector>

#include "data/game_state.h"
#include "platform/core/math.h"

// One row of each configuration table. Field names and order are those of the table files
// (assets/configs/<Table>.json); the reader in config_reader.cpp lists them in the same order.

// A day of customers.
struct Day {
  int Id = 0;              // day number (1 for the first row)
  std::vector<int> Level;  // level numbers of the day, in play order
  int Reward = 0;          // base coins for finishing the day
};

// One customer's order and the steps of making it.
struct Level {
  int Count = 0;  // not read by the game
  int ClientId = 0;
  std::string ShowImg;
  int ClientPerfume = 0;
  std::string ClientWords;
  std::vector<int> Choose;  // perfume ids, one per choice button and tray place
  std::string Counter;      // drawer template under "Prefabs/Drawer/"
  int Type = 0;             // 0 ordinary, 1 perfume fixed, 2 special order
  int Reward = 0;
  std::vector<int> Unlock;  // [raw material id or -1, progress percent]
  GameState stepState = GameState::None;
  std::vector<GameState> stepStates;
  int UnlockPerfume = -1;
  std::vector<int> RawMaterials;  // palette marks
  std::vector<float> Percents;    // fill fraction of each mark
  std::vector<int> Fragrances;    // fragrance bottles, one per slot
  std::vector<int> Bodys;
  std::vector<int> Caps;
  std::vector<int> Decors;  // not read by the game
};

struct Perfume {
  int Id = 0;
  std::string Sprite;
  std::string Name;
  std::vector<int> Materials;
  plat::Color DropColor1{1.0f};  // not read by the game
  std::string Effect;
  plat::Color LiquidColor{1.0f};  // not read by the game
  float LiquidPos = 0.0f;
};

struct Fragrance {
  int ID = 0;
  std::string Name;
  std::string PathName;
  int RawMatieralID = 0;
};

struct RawMaterial {
  int Id = 0;
  std::string Name;
  std::string PathName;
  std::string Icon;
  int Depth = 1;
  int BrokenDepth = 1;
  std::string BrokenEffect;
  int ColorOrder = 0;
  plat::Color FoamColor{1.0f};
};

struct Body {
  int Id = 0;
  std::string Name;
};

struct Cap {
  int Id = 0;
  std::string Name;
};

// A customer's figure and kind.
struct People {
  int Id = 0;
  std::string Hair;
  std::string Cloth;
  std::string Name;
  std::string Top;
  std::string Bottom;
  std::string Shoes;
  int Type = 0;  // 0 ordinary, 1 VIP, 2 special
};

// A store upgrade line.
struct Shop {
  int Id = 0;
  std::string Name;
  std::vector<int> Cost;  // price of each upgrade; 0 = paid by a video
};

struct Skin {
  int Id = 0;
  int Type = 0;  // 0 plate, 1 hammer, 2 rod
  std::string Sprite;
  std::string MeshName;
  std::string MaterialName;
  std::string SkinName;  // not read by the game
};

struct Chest {
  int Id = 0;
  int Type = -1;  // -1 coins, else the skin id won
  int Count = 0;
  int Weight = 0;
  int Weight2 = 0;
  int Rarity = 0;
};

struct Translation {
  std::string CN;
  std::string EN;
};
