#include <gtest/gtest.h>

#include "core/game.h"
#include "platform/core/engine.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

namespace {

// Templates are read when first used; this builds every shipped one, so a broken template is
// found here rather than in the middle of a level.
TEST(ContentTest, EveryShippedTemplateBuilds) {
  testsupport::LogCapture log;
  plat::Engine engine;
  RegisterGameComponents(engine.components());
  const auto templates = engine.resources().ListTemplates();
  ASSERT_GT(templates.size(), 20u);
  try {
    engine.resources().ValidateAll();
  } catch (const plat::AssetError& e) {
    FAIL() << e.what();
  }
}

}  // namespace
