#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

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

// A copy of the shipped content with the value of the first "key" in one file replaced.
void DamageCopy(const std::filesystem::path& assets, const std::string& file,
                const std::string& key, const std::string& value) {
  std::filesystem::copy(OLFACTRA_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  const auto path = assets / file;
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  const size_t at = text.find("\"" + key + "\"");
  ASSERT_NE(at, std::string::npos) << file << " has no " << key;
  const size_t colon = text.find(':', at);
  size_t end = colon + 1;
  while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  if (text[end] == '"') {
    end = text.find('"', end + 1) + 1;
  } else {
    end = text.find_first_of(",}]\n", end);
  }
  text.replace(colon + 1, end - colon - 1, " " + value);
  std::ofstream(path) << text;
}

// Values the JSON reader takes but no reader of ours expects: each stops the start with one
// line naming the file and exit status 3, never a crash.
TEST(ContentTest, ValuesNoReaderExpectsStopTheStartWithOneLine) {
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  struct Case {
    const char* file;
    const char* key;
    std::string value;
    const char* says;
  };
  const Case cases[] = {
      {"configs/Level.json", "Reward", "18446744073709551615", "too large"},
      {"configs/Level.json", "Reward", deep, "nest deeper than"},
      {"configs/Perfume.json", "LiquidPos", "1e300", "a float can hold"},
      {"configs/Chest.json", "Weight", "-4294967296", "too large"},
      {"prefabs/UI/MainUI.json", "name", deep, "nest deeper than"},
      {"scene/shop.json", "name", deep, "nest deeper than"},
      {"anim/Plate.json", "name", "5", "must be a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.key + " " + c.value.substr(0, 24));
    testsupport::TempDir dir;
    DamageCopy(dir.path() / "assets", c.file, c.key, c.value);
    const auto r = testsupport::RunProgram(
        std::string(OLFACTRA_BINARY) + " --headless --frames 5 --data-dir " +
        (dir.path() / "data").string() + " --assets " + (dir.path() / "assets").string());
    EXPECT_EQ(r.status, 3) << r.output;
    const std::string name = std::filesystem::path(c.file).filename().string();
    EXPECT_NE(r.output.find(name), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("json.exception"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

// Templates and pictures the tables name are looked for at the start, not when first needed.
TEST(ContentTest, ATableNamingContentThatIsNotThereStopsTheStart) {
  struct Case {
    const char* file;
    const char* key;
    const char* value;
    const char* says;
  };
  const Case cases[] = {
      {"configs/Level.json", "Counter", "\"Drawer_77\"", "there is no Prefabs/Drawer/Drawer_77"},
      {"configs/People.json", "Shoes", "\"Shoe_Skates\"", "there is no Prefabs/Shoe/Shoe_Skates"},
      {"configs/Body.json", "Name", "\"../../configs/Day\"", "there is no Prefabs/Body/../"},
      {"configs/RawMaterial.json", "Icon", "\"Nothing\"", "there is no Sprites/Min/Nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    testsupport::TempDir dir;
    DamageCopy(dir.path() / "assets", c.file, c.key, c.value);
    const auto r = testsupport::RunProgram(
        std::string(OLFACTRA_BINARY) + " --headless --frames 3 --data-dir " +
        (dir.path() / "data").string() + " --assets " + (dir.path() / "assets").string());
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find(std::filesystem::path(c.file).filename().string() +
                            ": row 0, field \"" + c.key + "\""),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

// A template the start does not use (the end screen's) is checked in the background over the
// first frames, and at the latest when Start is tapped: no level starts that could not end.
TEST(ContentTest, ADamagedTemplateStopsTheGameBeforeTheFirstLevel) {
  testsupport::TempDir dir;
  DamageCopy(dir.path() / "assets", "prefabs/UI/EndUI.json", "name", "5");
  std::ofstream(dir.path() / "start.txt")
      << "wait 0.05\ntap Canvas/UIPanel/MainUI/Bottom/StartBtn\nwait 30\n";
  const auto data = dir.path() / "data";
  const auto r = testsupport::RunProgram(
      std::string(OLFACTRA_BINARY) + " --headless --script " + (dir.path() / "start.txt").string() +
      " --data-dir " + data.string() + " --assets " + (dir.path() / "assets").string());
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("EndUI.json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"name\" must be a text"), std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  std::ifstream events(data / "analytics.jsonl");
  const std::string log((std::istreambuf_iterator<char>(events)), {});
  EXPECT_EQ(log.find("\"Start\""), std::string::npos) << "no level was started:\n" << log;
}

}  // namespace
