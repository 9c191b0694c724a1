// Any text as a --script file: read into commands or refused with a ScriptError naming its
// line, nothing else.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const ScriptRunner r = ScriptRunner::Parse(text, "fuzz.txt");
    for (const auto& c : r.commands()) {
      if (c.line < 1 || !std::isfinite(c.seconds) || c.seconds < 0 || !std::isfinite(c.x) ||
          !std::isfinite(c.y)) {
        std::abort();
      }
    }
  } catch (const ScriptError& e) {
    if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();
  }
  return 0;
}
