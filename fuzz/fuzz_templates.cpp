// Any text as an object template, built with every component the game knows under an inactive
// holder, as the start-up check builds them: an AssetError or a tree, nothing else.
#include <cstdint>
#include <string_view>

#include "core/game.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"

namespace {

plat::Engine& TheEngine() {
  static plat::Engine* engine = [] {
    plat::Log::SetOutputEnabled(false);
    auto* e = new plat::Engine();  // lives for the whole run
    RegisterGameComponents(e->components());
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Engine& engine = TheEngine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto t = plat::Resources::ParseTemplateText("Prefabs/Fuzz", "fuzz.json", text);
    engine.resources().CheckTemplate(*t);
  } catch (const plat::AssetError&) {
  }
  if (engine.scene().objectCount() != 0) __builtin_trap();  // nothing may be left behind
  return 0;
}
