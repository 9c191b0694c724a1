/*
 * Sends each log line down one write path, first to the capture sink and then to stderr, with the
 * switches kept in one state object shared by the whole process.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {

struct LogState {
  // OLFACTRA_LOG=1 keeps the output on even after the game switches it off.
  bool forced = std::getenv("OLFACTRA_LOG") != nullptr;
  bool enabled = true;
  Log::Sink capture;
};

LogState& State() {
  // Built on the first call, so code that logs during static initialisation finds it ready, and
  // the environment is read only once.
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.capture) s.capture(level, std::string(text));
  if (s.enabled || s.forced) {
    // A string_view need not end in a null, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
  }
}

void Log::SetOutputEnabled(bool enabled) { State().enabled = enabled; }
bool Log::OutputEnabled() { return State().enabled || State().forced; }

Log::Sink Log::SetCapture(Sink sink) {
  Sink old = std::move(State().capture);
  State().capture = std::move(sink);
  return old;
}

}  // namespace plat
