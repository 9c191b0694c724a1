#include "core/constant.h"

#include <cstdlib>

namespace {

// The app's data folder, as the game's default data directory is chosen.
std::string AppDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/olfactra";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/olfactra";
  }
  return "olfactra";
}

ConfigPath MakePath() {
  ConfigPath p;
  const std::string dir = AppDataDir();
  p.Path_Json = dir + "/OlfactraJsonData.json";
  p.Path_ExcelFolder = dir + "/Excels/";
  p.Path_AutoClass = dir + "/Excels/Auto/";
  return p;
}

}  // namespace

const ConfigPath Constant::path = MakePath();
const ConfigLayer Constant::layer;
const ConfigTag Constant::tag;
const ConfigAnimator Constant::animator;
const ConfigSound Constant::sound;

const UIType Constant::MainUI("Prefabs/UI/MainUI");
const UIType Constant::ShopUI("Prefabs/UI/ShopUI");
const UIType Constant::GameUI("Prefabs/UI/GameUI");
const UIType Constant::EndUI("Prefabs/UI/EndUI");
const UIType Constant::SetUI("Prefabs/UI/SetUI");
const UIType Constant::SkinUI("Prefabs/UI/SkinUI");
const UIType Constant::BoxUI("Prefabs/UI/BoxUI");
