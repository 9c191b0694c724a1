/*
 * Defines the tables and screen types declared in Constant; three paths come from the data folder,
 * the other values from defaults or literals.
 */
#include "core/constant.h"

#include "core/data_dir.h"

namespace {

ConfigPath MakePath() {
  ConfigPath p;
  const std::string dir = DefaultDataDir().string();
  p.Path_Json = dir + "/OlfactraJsonData.json";
  p.Path_ExcelFolder = dir + "/Excels/";
  p.Path_AutoClass = dir + "/Excels/Auto/";
  return p;
}

}  // namespace

// Set during static initialisation, before Boot sees its options, so a dataDir given there does
// not move these paths.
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
