/*
 * Gives senders and receivers shared string constants for s_message::m_type. The bus counts
 * pending messages by comparing whole strings, so case, blanks and spelling are all part of a
 * type.
 */
#pragma once

// The message types of the bus, exactly as sent (note the trailing blank of HideSpinAnim).
namespace Frame::MessageType {

inline constexpr const char* Init = "Init";
inline constexpr const char* ChangeLanguage = "ChangeLanguage";
inline constexpr const char* RefreshCoin = "RefreshCoin";
inline constexpr const char* CoinAdd = "CoinAdd";
// For this type and the next the text differs from the identifier: a literal "DollarArrive" would
// not match it.
inline constexpr const char* DollarArrive = "Prefabs/UI/DollarArrive";
inline constexpr const char* DollarFirstArrive = "Prefabs/UI/DollarFirstArrive";
inline constexpr const char* ChoosePerfume = "ChoosePerfume";
inline constexpr const char* MaxMaterial = "MaxMaterial";
// The blank makes 13 characters, so a literal of the 12 visible ones compares unequal.
inline constexpr const char* HideSpinAnim = "HideSpinAnim ";
inline constexpr const char* CarOver = "CarOver";
inline constexpr const char* HammerOver = "HammerOver";
inline constexpr const char* OneBroken = "OneBroken";
inline constexpr const char* YanMoHitObj = "YanMoHitObj";
inline constexpr const char* AddLiquid = "AddLiquid";
inline constexpr const char* LiquidWave = "LiquidWave";
inline constexpr const char* LiquidProcess = "LiquidProcess";
inline constexpr const char* CanSpin = "CanSpin";
inline constexpr const char* DiluentWater = "DiluentWater";
inline constexpr const char* DiluentNext = "DiluentNext";
// Identifier and text share this spelling; a literal written any other way is a different type.
inline constexpr const char* DiluentPeferct = "DiluentPeferct";
inline constexpr const char* DiluentStawBack = "DiluentStawBack";
inline constexpr const char* StrawOver = "StrawOver";
inline constexpr const char* PaletteSelect = "PaletteSelect";
inline constexpr const char* LiquidFragrance = "LiquidFragrance";
// Begins with the whole text of LiquidFragrance, yet is a separate type:
// get_message_num(LiquidFragrance) counts neither this one nor LiquidFragranceRecover.
inline constexpr const char* LiquidFragrancePause = "LiquidFragrancePause";
inline constexpr const char* LiquidFragranceRecover = "LiquidFragranceRecover";
inline constexpr const char* PaletteNext = "PaletteNext";
inline constexpr const char* PalettePeferct = "PalettePeferct";
inline constexpr const char* LiquidHight = "LiquidHight";
inline constexpr const char* BotLiquid = "BotLiquid";
inline constexpr const char* BoltEnd = "BoltEnd";
inline constexpr const char* ChooseBottle = "ChooseBottle";
inline constexpr const char* TrackEnd = "TrackEnd";
// Contains TrackEnd as its tail, but whole-string comparison keeps the two apart.
inline constexpr const char* QTETrackEnd = "QTETrackEnd";
inline constexpr const char* ClickQTE = "ClickQTE";
inline constexpr const char* QTEBadEffect = "QTEBadEffect";
inline constexpr const char* LastQTEButton = "LastQTEButton";
inline constexpr const char* CloseUnlock = "CloseUnlock";
inline constexpr const char* ChooseSkinItem = "ChooseSkinItem";
// Declared names with no sender and no receiver.
inline constexpr const char* ShowPromptDialogBox = "ShowPromptDialogBox";
inline constexpr const char* SubLiquid = "SubLiquid";
inline constexpr const char* LiquidInit = "LiquidInit";

}  // namespace Frame::MessageType
