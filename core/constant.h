/*
 * Gathers the strings and a few numbers that the rest of the game refers to by constant: file and
 * template paths, layers, tags, animator names, sounds, screens, message types and object names.
 * The plain structs carry their texts as default member values, and Constant exposes one const
 * instance of each. The tables and screen types are defined in constant.cpp, while the message and
 * template names are complete here. The text of Message_Language is also written out in
 * Game::ApplyLanguageOption, so both must change together.
 */
#pragma once

#include <string>

#include "core/ui_type.h"

// Entries ending in a slash are folders, to which a name is appended directly: Path_Perfume plus
// "Rose" gives "Sprites/Perfume/Rose". The three fields without a default stay empty in a
// ConfigPath built anywhere but in MakePath.
struct ConfigPath {
  std::string Path_Json;
  // With XDG_DATA_HOME unset and HOME=/home/me, MakePath sets this to
  // /home/me/.local/share/olfactra/Excels/, and Path_AutoClass to the Auto/ folder inside it.
  std::string Path_ExcelFolder;
  std::string Path_Config = "Assets/Resources/Configs/";
  std::string Path_AutoClass;
  std::string Path_Perfume = "Sprites/Perfume/";
  std::string Path_Shadow = "Sprites/Shadow/";
  std::string Path_Body = "Sprites/Body/";
  std::string Path_Cap = "Sprites/Cap/";
  // A complete template path, unlike the sprite folders above, so nothing is appended.
  std::string Path_QTE = "Prefabs/UI/QTEButton";
};

// RegisterGameComponents gives four of these their numbers: Player 8, Broken 9, Fragrance 10 and
// vessels 11. It does not add UI or Default itself, so a new game layer needs an entry there as
// well as a field here.
struct ConfigLayer {
  std::string Layer_UI = "UI";
  std::string Layer_Default = "Default";
  std::string Layer_Player = "Player";
  std::string Layer_Broken = "Broken";
  std::string Layer_Fragrance = "Fragrance";
  // Starts in lower case, unlike the other layer names, so use the field rather than retyping the
  // text.
  std::string Layer_Vessels = "vessels";
};

struct ConfigTag {
  std::string Tag_Untagged = "Untagged";
  std::string Tag_Choose = "Choose";
  std::string Tag_Flying = "Flying";
};

struct ConfigAnimator {
  std::string Animator_UIEnter = "OnEnter";
  std::string Animator_UIExit = "OnExit";
};

// The text cannot be worked out from the field name: Sound_Around holds "idle", and
// QuickTransitions1 holds "quick transitions (1)" with its blanks and brackets.
struct ConfigSound {
  std::string Sound_Bg = "bg";
  std::string Sound_Button = "click_ui";
  std::string Sound_Around = "idle";
  std::string Sound_Gold = "money_flying";
  std::string Sound_End = "result";
  std::string Sound_Star1 = "Star01";
  std::string Sound_Star2 = "Star02";
  std::string Sound_Star3 = "Star03";
  std::string Main01Music = "Music 01main";
  std::string Main02Game = "Music 02game";
  std::string BottlingCompleted = "Bottling completed";
  std::string Coins = "Coins";
  std::string DrippingLiquid = "Dripping liquid";
  std::string FallOnThePlate01 = "fall on the plate 01";
  std::string FallOnThePlate02 = "fall on the plate 02";
  std::string Grind = "Grind";
  std::string Grunt_talk_fem_1B_1 = "Grunt_talk_fem_1B_1";
  std::string Grunt_talk_fem_1B_2 = "Grunt_talk_fem_1B_2";
  std::string Hammer_dodo01 = "hammer_dodo01";
  std::string Hammer_dodo02 = "hammer_dodo02";
  std::string Hammer_dodo03 = "hammer_dodo03";
  std::string Hammer_knock01 = "hammer_knock01";
  std::string Hammer_knock02 = "hammer_knock02";
  std::string Negative = "Negative";
  std::string Pour = "Pour";
  std::string QuickTransitions1 = "quick transitions (1)";
  std::string QuickTransitions2 = "quick transitions (2)";
  std::string Select_Click = "Select_Click";
  std::string SparyPerfume01 = "Spary perfume01";
  std::string SparyPerfume02 = "Spary perfume02";
  std::string SparyPerfume03 = "Spary perfume03";
  std::string TurnTo = "Turn to";
  std::string Bling = "bling";
};

// The game's name tables; read-only after first use.
class Constant {
 public:
  // The tables after path are defined const with no initialiser, so a plain number added to one of
  // their structs needs a default value or constant.cpp will not compile.
  static const ConfigPath path;
  static const ConfigLayer layer;
  static const ConfigTag tag;
  static const ConfigAnimator animator;
  static const ConfigSound sound;

  // Compile-time constants need no definition in constant.cpp and can be read at any moment, even
  // during static initialisation.
  static constexpr int shopLv = 3;
  static constexpr int chestLv = 5;
  static constexpr int QTECount = 2;

  // Like the tables above, these are built in constant.cpp. A static initialiser in another source
  // file must not read them, because the order of initialisation between source files is not
  // fixed.
  static const UIType MainUI;
  static const UIType ShopUI;
  static const UIType GameUI;
  static const UIType EndUI;
  static const UIType SetUI;
  static const UIType SkinUI;
  static const UIType BoxUI;

  // Message types of the bus.
  static inline const std::string Message_Language = "ChangeLanguage";
  // Being inline, each name is one object shared by all files that include this header. Keep the
  // texts distinct, since two equal ones could not be told apart by comparison.
  static inline const std::string Message_Prompt = "ShowPromptDialogBox";
  static inline const std::string Message_RefreshCoin = "RefreshCoin";
  static inline const std::string Message_YanMoHitObj = "YanMoHitObj";
  static inline const std::string Message_AddLiquid = "AddLiquid";
  static inline const std::string Message_SubLiquid = "SubLiquid";
  static inline const std::string Message_LiquidWave = "LiquidWave";
  static inline const std::string Message_LiquidHight = "LiquidHight";
  static inline const std::string Message_MaxMaterial = "MaxMaterial";
  static inline const std::string Message_OneBroken = "OneBroken";
  // The text is "ChoosePerfume"; plain "Choose" is the tag in ConfigTag.
  static inline const std::string Message_Choose = "ChoosePerfume";
  static inline const std::string Message_CanSpin = "CanSpin";
  static inline const std::string Message_LiquidInit = "LiquidInit";
  static inline const std::string Message_CoinAdd = "CoinAdd";
  static inline const std::string Message_LiquidProcess = "LiquidProcess";
  static inline const std::string Message_DiluentWater = "DiluentWater";
  static inline const std::string Message_DiluentNext = "DiluentNext";
  static inline const std::string Message_DiluentPeferct = "DiluentPeferct";
  static inline const std::string Message_DiluentStawBack = "DiluentStawBack";
  static inline const std::string Message_BotLiquid = "BotLiquid";
  static inline const std::string Message_BoltEnd = "BoltEnd";
  static inline const std::string Message_Init = "Init";
  static inline const std::string Message_CloseUnlock = "CloseUnlock";
  static inline const std::string Message_ChooseSkinItem = "ChooseSkinItem";
  // The blank counts in a string comparison, so "HideSpinAnim" typed without it does not equal
  // this constant.
  static inline const std::string Message_HideSpinAnim = "HideSpinAnim ";  // ends in a blank
  static inline const std::string Message_TrackEnd = "TrackEnd";
  static inline const std::string Message_ChooseBottle = "ChooseBottle";
  static inline const std::string Message_CarOver = "CarOver";
  static inline const std::string Message_HammerOver = "HammerOver";
  static inline const std::string Message_StrawOver = "StrawOver";
  // This text is also the beginning of the Pause and Recover messages below, so compare whole
  // strings, never prefixes.
  static inline const std::string Message_LiquidFragrance = "LiquidFragrance";
  static inline const std::string Message_LiquidFragrancePause = "LiquidFragrancePause";
  static inline const std::string Message_LiquidFragranceRecover = "LiquidFragranceRecover";
  // A held fragrance bottle has run dry (its name in m_string): the level screen says so.
  static inline const std::string Message_FragranceEmpty = "FragranceEmpty";
  static inline const std::string Message_PaletteNext = "PaletteNext";
  static inline const std::string Message_PaletteSelect = "PaletteSelect";
  static inline const std::string Message_PalettePeferct = "PalettePeferct";
  static inline const std::string Message_ClickQTE = "ClickQTE";
  static inline const std::string Message_LastQTEButton = "LastQTEButton";
  static inline const std::string Message_QTETrackEnd = "QTETrackEnd";
  static inline const std::string Message_QTEBadEffect = "QTEBadEffect";

  // Object templates and scene object names.
  static inline const std::string Prefab_Prompt = "Prefabs/UI/Prompt";
  static inline const std::string Prefab_ShopPage = "Prefabs/UI/ShopPage";
  static inline const std::string Prefab_Coin = "Prefabs/UI/Dollar";
  static inline const std::string Prefab_Heart = "Prefabs/UI/Heart";
  static inline const std::string Prefab_People = "Prefabs/UI/People";
  static inline const std::string PAGRE_PATH = "Prefabs/UI/DarkImg";
  static inline const std::string SKIN_ITEMS_PATH = "Prefabs/UI/SkinItems";
  static inline const std::string SKIN_ITEM_PATH = "Prefabs/UI/SkinItem";
  // From here on the values are bare object names, not template paths.
  static inline const std::string Name_UiParent = "UIPanel";
  static inline const std::string Name_Canvas = "Canvas";
  static inline const std::string Name_UICamera = "UICamera";
  static inline const std::string Name_FlyParent = "FlyParent";
};
