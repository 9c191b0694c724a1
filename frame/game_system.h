#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Frame {

// System-level services, all static.
class GameSystem {
 public:
  // Hands the bus a message with only m_type set.
  static void SendMessage(const std::string& type);

  // The device language as a name: "ChineseSimplified", "ChineseTraditional", "Chinese",
  // "English", "Japanese", ... read from LANGUAGE, LC_ALL, LC_MESSAGES, LANG (first set).
  static std::string GetSystemLanguage();
  // Replaces the device language for this engine's run (tests); nullopt reads the OS again.
  static void SetSystemLanguageOverride(std::optional<std::string> language);
  // "zh_CN.UTF-8" -> "ChineseSimplified", "de_DE" -> "German", "" / "C" -> "English".
  static std::string LanguageFromLocale(std::string_view locale);
};

}  // namespace Frame
