/*
 * Runs a check that loads and builds templates from a temporary assets folder, and asks that it
 * finds a damaged one whether it is driven in small steps or finished in one call. The fixture
 * writes thirteen good templates and registers the one component type they use, so a fault can
 * come only from what a test adds or overwrites. A check is started on the engine's resources,
 * then stepped until done or finished; a fault arrives as an AssetError thrown from either call.
 * Other tests drop checks halfway, while their reader may still be at work.
 */
#include "platform/scene/content_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

// One numeric field is enough to give a template a value that is wrong by type or by range.
class Badge : public Component {
 public:
  OLF_COMPONENT(Badge)
  float size = 0;
  void Deserialize(FieldReader& f) override { f.Get("size", size); }
};

class ContentCheckTest : public ::testing::Test {
 protected:
  // Twelve templates that each nest Shared as a child, plus Shared itself, make the 13 that the
  // tests count.
  ContentCheckTest() {
    Log::SetOutputEnabled(false);
    EngineOptions o;
    o.assetsDir = dir.path();
    engine = std::make_unique<Engine>(o);
    engine->components().Register<Badge>("Badge");
    for (int i = 0; i < 12; ++i) {
      Write("Good/G" + std::to_string(i) + ".json",
            R"({"name": "G", "components": [{"type": "Badge", "size": 2}],)"
            R"( "children": [{"name": "Child", "template": "Shared"}]})");
    }
    Write("Shared.json", R"({"name": "Shared"})");
  }
  // An existing file is overwritten whole, which is how a test damages a good template and later
  // mends it.
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir.path() / "prefabs" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // Steps as frames would until the check is done (the reader may lag behind, as on a busy
  // machine); the text of the fault, if one was found.
  std::string StepToTheEnd(ContentCheck& check) {
    try {
      while (!check.done()) {
        // Each step has a budget of 200 microseconds; the yield after it gives the reader a chance
        // to run when a step found nothing ready.
        check.Step(std::chrono::microseconds(200));
        std::this_thread::yield();
      }
    } catch (const AssetError& e) {
      return e.what();
    }
    return "";
  }
  // Declared before the engine, so the folder outlives it on destruction.
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  std::unique_ptr<Engine> engine;
};

TEST_F(ContentCheckTest, EveryTemplateIsBuiltOnceAndNothingIsLeftInTheScene) {
  ContentCheck check;
  check.Start(engine->resources());
  EXPECT_EQ(StepToTheEnd(check), "");
  EXPECT_TRUE(check.done());
  // 12 + 1: Shared is counted once although twelve others nest it.
  EXPECT_EQ(check.checked(), 13u);
  EXPECT_EQ(engine->scene().objectCount(), 0u);
  check.Finish();  // nothing left to do
  EXPECT_EQ(check.checked(), 13u);
}

TEST_F(ContentCheckTest, ADamagedTemplateIsFoundInStepsAndByFinish) {
  struct Case {
    const char* file;
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"Late/Zed.json", R"({"name": "Zed", "components": [{"type": "Badge", "size": "big"}]})",
       "field \"size\": expected a number"},
      {"Late/Zed.json", R"({"name": "Zed", "children": [{"name": "C", "template": "Nowhere"}]})",
       "no template \"Nowhere\""},
      {"Late/Zed.json", R"({"name": "Zed", "components": [{"type": "Badge", "size": 1e39}]})",
       "a float can hold"},
      {"Good/G3.json", R"({"name": "G", "children": [)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.file, c.text);
    // Both ways of driving the check must report the same fault, each from a fresh check.
    for (bool finish : {false, true}) {
      ContentCheck check;
      check.Start(engine->resources());
      std::string what;
      if (finish) {
        try {
          check.Finish();
        } catch (const AssetError& e) {
          what = e.what();
        }
      } else {
        what = StepToTheEnd(check);
      }
      // The message must name the damaged file as well as the reason.
      EXPECT_NE(what.find(std::filesystem::path(c.file).filename().string()), std::string::npos)
          << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
    // The next case must meet one fault only. G3 belongs to the fixture's good set, so it is
    // written anew after the removal.
    std::filesystem::remove(dir.path() / "prefabs" / c.file);
    if (std::string(c.file) == "Good/G3.json") {
      Write(c.file, R"({"name": "G"})");
    }
  }
}

TEST_F(ContentCheckTest, AGameThatEndsEarlyLeavesTheReaderBehindSafely) {
  // Each check ends with its reader blocked on a full queue or still reading.
  for (int i = 0; i < 20; ++i) {
    ContentCheck check;
    check.Start(engine->resources());
    // Even rounds are dropped right after Start, odd ones after one short step, so destruction
    // meets the reader at different points.
    if (i % 2) check.Step(std::chrono::microseconds(50));
  }
  // Twenty abandoned checks must leave the resources fit for a full run.
  ContentCheck fresh;
  fresh.Start(engine->resources());
  EXPECT_EQ(StepToTheEnd(fresh), "");
  EXPECT_EQ(fresh.checked(), 13u);
  ContentCheck never;
  never.Finish();  // never started: nothing to wait for
  EXPECT_FALSE(never.started());
}

}  // namespace
