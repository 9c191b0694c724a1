/*
 * Builds objects from JSON templates written to a temporary assets directory and checks both the
 * resulting tree and the errors for bad input. The fixture registers two components under the
 * names the JSON uses. Each test then writes files, instantiates them through the engine's
 * resources and inspects the scene. A missing template gives null, while one that exists but is
 * broken throws an AssetError naming its file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

using namespace plat;

namespace {

class Label : public Component {
 public:
  OLF_COMPONENT(Label)
  std::string text;
  float size = 0;
  Color color{0};
  Ref<GameObject> target;
  // Set in Awake, so a test can tell whether the reference was already resolved when the first
  // hook ran.
  bool awakeSawTarget = false;
  void Deserialize(FieldReader& f) override {
    f.Get("text", text);
    f.Get("size", size);
    f.Get("color", color);
    f.GetRef("target", target);
  }
  void Awake() override { awakeSawTarget = target.Alive(); }
};

// Reads its field without checking it, as a careless reader would.
class Careless : public Component {
 public:
  OLF_COMPONENT(Careless)
  int count = 0;
  // Both at and get throw the JSON library's own exceptions on a missing key or a wrong type. Case
  // G below expects such an exception to reach the caller as an AssetError that names the object
  // and the component.
  void Deserialize(FieldReader& f) override {
    if (const nlohmann::json* j = f.Raw("count")) count = j->at("n").get<int>();
  }
};

class TemplatesTest : public ::testing::Test {
 protected:
  // The types are registered before any template is built, because a type name in the JSON is
  // looked up among them. The engine is declared last, so it is destroyed first, while the
  // directory and the log capture still exist.
  TemplatesTest() {
    Log::SetOutputEnabled(false);
    EngineOptions o;
    o.assetsDir = dir.path();
    engine = std::make_unique<Engine>(o);
    engine->components().Register<Label>("Label");
    engine->components().Register<Careless>("Careless");
  }
  // Files go under "prefabs", but are asked for as "Prefabs/" plus the path without ".json":
  // UI/Panel.json is "Prefabs/UI/Panel".
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir.path() / "prefabs" / rel;
    // Opening an output stream does not create directories, so nested paths need this first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  std::unique_ptr<Engine> engine;
};

TEST_F(TemplatesTest, InstantiatesATreeWithComponentsAndReferences) {
  // The target path starts at the object that holds the component, so "Body/Button" on Panel means
  // Canvas/Panel/Body/Button. That button is inactive, and the reference must still find it.
  Write("UI/Panel.json", R"({
    "name": "Panel", "layer": "UI",
    "transform": {"position": [1, 2, 3]},
    "components": [{"type": "Label", "text": "hi", "size": 40, "color": "#E86A92",
                    "target": "Body/Button"}],
    "children": [{"name": "Body", "children": [{"name": "Button", "active": false}]}]
  })");
  GameObject* parent = engine->scene().CreateObject("Canvas");
  GameObject* panel = engine->resources().Instantiate("Prefabs/UI/Panel", parent->transform());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform()->parent(), parent->transform());
  EXPECT_EQ(panel->layer(), NameToLayer("UI"));
  EXPECT_EQ(panel->transform()->localPosition(), Vec3(1, 2, 3));
  auto* label = panel->GetComponent<Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "hi");
  EXPECT_FLOAT_EQ(label->size, 40);
  EXPECT_NEAR(label->color.r, 0xE8 / 255.0f, 1e-6);
  EXPECT_TRUE(label->awakeSawTarget) << "references are resolved before any hook runs";
  EXPECT_EQ(label->target.Get(), engine->scene().FindIncludingInactive("Canvas/Panel/Body/Button"));
  EXPECT_FALSE(label->target->activeSelf());
  // A second copy is independent of the first.
  GameObject* again = engine->resources().Instantiate("Prefabs/UI/Panel", parent->transform());
  EXPECT_NE(again, panel);
  EXPECT_EQ(parent->transform()->childCount(), 2);
}

TEST_F(TemplatesTest, LayersTheGameNamesAreKnownToTemplatesAndRayMasks) {
  LayerTable& layers = engine->components().layers();
  EXPECT_EQ(layers.NameToLayer("Pieces"), -1);
  ASSERT_TRUE(layers.Add(9, "Pieces"));
  EXPECT_FALSE(layers.Add(9, "Other")) << "a number is named once";
  EXPECT_FALSE(layers.Add(12, "UI")) << "a name is used once";
  EXPECT_FALSE(layers.Add(32, "Far")) << "there are 32 layers";
  // A refused Add leaves no trace: "Other" was not stored when number 9 was already taken.
  EXPECT_EQ(layers.NameToLayer("Other"), -1);
  EXPECT_EQ(NameToLayer("Pieces"), 9) << "the current engine's table";
  EXPECT_STREQ(LayerToName(9), "Pieces");
  Write("Piece.json", R"({"name": "Piece", "layer": "Pieces"})");
  GameObject* piece = engine->resources().Instantiate("Prefabs/Piece", nullptr);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->layer(), 9);
}

TEST_F(TemplatesTest, NestedTemplatesAreBuiltInPlace) {
  Write("UI/Button.json", R"({"name": "Button", "components": [{"type": "Label", "text": "ok"}]})");
  // The name beside "template" replaces the nested template's own, so the child is found as Close
  // and not as Button.
  Write("UI/Dialog.json", R"({"name": "Dialog", "children": [
      {"template": "Prefabs/UI/Button", "name": "Close"}]})");
  GameObject* d = engine->resources().Instantiate("Prefabs/UI/Dialog", nullptr);
  ASSERT_NE(d, nullptr);
  Transform* close = d->transform()->Find("Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->gameObject()->GetComponent<Label>()->text, "ok");
}

TEST_F(TemplatesTest, MissingTemplateIsNoneAndBrokenOnesNameTheirFile) {
  EXPECT_EQ(engine->resources().LoadTemplate("Prefabs/UI/Nope"), nullptr);
  // A path that climbs out of the prefab folder gets the same null as a missing template, not an
  // exception.
  EXPECT_EQ(engine->resources().LoadTemplate("Prefabs/../../etc/passwd"), nullptr);

  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  // Each expected text is only a part of the message, which must also contain the file name. In H,
  // 1e300 is valid JSON and fits a double, but a float ends near 3.4e38.
  const Case cases[] = {
      {"A.json", R"({"name": "A", "components": [{"type": "Sparkle"}]})",
       "unknown component type \"Sparkle\""},
      {"B.json", R"({"name": "B", "components": [{"type": "Label", "colour": "#fff"}]})",
       "unknown field \"colour\""},
      {"C.json", R"({"name": "C", "components": [{"type": "Label", "size": "big"}]})",
       "field \"size\": expected a number"},
      {"D.json", R"({"name": "D", "children": [)", "not valid JSON"},
      {"E.json", R"({"name": "E", "components": [{"type": "Label", "target": "Nobody"}]})",
       "no object at \"Nobody\""},
      {"F.json", R"({"name": "F", "layer": "Sky"})", "unknown layer \"Sky\""},
      {"G.json", R"({"name": "G", "components": [{"type": "Careless", "count": {"n": "x"}}]})",
       "G, component Careless: type must be number, but is string"},
      {"H.json", R"({"name": "H", "components": [{"type": "Label", "size": 1e300}]})",
       "field \"size\": expected a number a float can hold"},
      {"I.json", R"({"name": "I", "components": [{"type": "Label", "text": 7}]})",
       "field \"text\": expected a text, got 7"},
      // Found by fuzzing: a transform whose type is not a text aborted the build.
      {"J.json", R"({"name": "J", "transform": {"type": [0.5, 0.5]}})",
       "the transform's \"type\" must be a text"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.text);
    // The template name is the first letter of the file name, so "A.json" becomes "Prefabs/A". A
    // new case needs a one-letter name that is not yet used.
    const std::string path = std::string("Prefabs/") + std::string(c.file).substr(0, 1);
    try {
      engine->resources().Instantiate(path, nullptr);
      // This records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.file << " should not load";
    } catch (const AssetError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.file), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
  // A failed build leaves nothing behind in the scene.
  EXPECT_EQ(engine->scene().objectCount(), 0u);
}

TEST_F(TemplatesTest, ValidateAllStopsAtTheFirstBrokenTemplate) {
  Write("Good.json", R"({"name": "Good"})");
  // An exception here would fail the test, so this call shows that a sound template passes before
  // the broken one is added.
  engine->resources().ValidateAll();
  EXPECT_EQ(engine->scene().objectCount(), 0u) << "validation leaves no objects";
  Write("Zed.json", R"({"name": "Zed", "components": [{"type": "Nope"}]})");
  EXPECT_THROW(engine->resources().ValidateAll(), AssetError);
}

}  // namespace
