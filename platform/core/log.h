#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plat {

enum class LogLevel { Info, Warning, Error };

// The game's log. Output to stderr can be switched off (the game does so at start),
// while a capture hook still sees every line, so tests can check what was logged.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static void SetOutputEnabled(bool enabled);
  static bool OutputEnabled();

  // Installs a capture sink; returns the one it replaced. Pass nullptr to remove it.
  static Sink SetCapture(Sink sink);
};

const char* ToString(LogLevel level);

}  // namespace plat
