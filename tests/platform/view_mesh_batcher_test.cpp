/*
 * Checks how MeshBatcher turns scene parts into draws: merging, rebuilding, stillness marks and
 * mirrored winding, and in a last test, with an engine of its own, how segment counts come out of
 * a template. The batcher tests build small hierarchies in a real scene and call Draw, which takes
 * the active MeshRenderers through Begin, Add and Finish into one draw list. The renderer double
 * keeps uploaded vertices, so WorldPoints can turn that list back into world positions. Batching
 * depends on earlier frames, so the number of draws before an assertion matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/view/mesh_batcher.h"
#include "tests/support/test_support.h"

namespace plat {
namespace {

// Keeps every mesh it is given, so a test can see what a draw would show.
class MeshKeepingRenderer final : public Renderer {
 public:
  MeshId UploadMesh(const MeshData& mesh) override {
    // An empty mesh gets id 0 and is not stored. Stored meshes are numbered from 1 and a freed
    // number is not given out again, so a stale id cannot reach a newer mesh.
    if (mesh.vertices.empty()) return 0;
    meshes[++last] = mesh;
    return last;
  }
  // erase returns 1 for a stored mesh and 0 for an unknown id, so freeing the same id twice counts
  // once.
  void FreeMesh(MeshId id) override { freed += meshes.erase(id); }
  TextureId CreateTexture(int, int, const uint8_t*, bool) override { return 1; }
  bool UpdateTexture(TextureId, int, int, int, int, const uint8_t*) override { return true; }
  void FreeTexture(TextureId) override {}
  void Render(const DrawList&) override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  const RenderStats& Stats() const override { return stats; }

  std::map<MeshId, MeshData> meshes;
  MeshId last = 0;
  int freed = 0;
  RenderStats stats;
};

class MeshBatcherTest : public testsupport::EngineTest {
 protected:
  // The position is local to the parent; with a null parent the node is a scene root and the
  // position is its world position.
  GameObject* Node(const char* name, GameObject* parent, const Vec3& at) {
    GameObject* o = engine().scene().CreateObject(name, parent ? parent->transform() : nullptr);
    o->transform()->SetLocalPosition(at);
    return o;
  }
  MeshRenderer* Part(const char* name, GameObject* parent, const Vec3& at, const char* hex) {
    GameObject* o = Node(name, parent, at);
    auto* m = o->AddComponent<MeshRenderer>();
    m->shape.size = Vec3(0.2f);
    ParseHexColor(hex, m->material.baseColor);
    return m;
  }
  // One frame of drawing, as the render system does it.
  void Draw(MeshBatcher* other = nullptr) {
    // Another batcher still shares the cache, the renderer and the list, so only its frame history
    // differs from the fixture's.
    MeshBatcher& b = other ? *other : batcher;
    // Whatever an earlier frame listed is lost here, so a test that compares two frames must copy
    // its points out first.
    list.Clear();
    b.Begin();
    for (MeshRenderer* m : engine().scene().FindObjectsOfType<MeshRenderer>()) {
      // Skipping a part here is how a deactivated object disappears from its group.
      if (m->isActiveAndEnabled()) b.Add(*m, cache, gpu);
    }
    b.Finish(list, gpu);
  }
  void Draws(int n) {
    for (int i = 0; i < n; ++i) Draw();
  }
  // Every drawn vertex in the world, sorted, to compare what two ways of drawing show.
  std::vector<std::array<float, 3>> WorldPoints() const {
    // Only opaque items are covered. The lookup by at throws for an id that is not stored, so an
    // item that names a freed mesh fails the test.
    std::vector<std::array<float, 3>> out;
    for (const MeshItem& item : list.opaque) {
      for (const Vertex& v : gpu.meshes.at(item.mesh).vertices) {
        const Vec3 p(item.model * Vec4(v.position, 1.0f));
        // Rounded, since a merged mesh was moved into its anchor's space and back.
        out.push_back({std::round(p.x * 1e4f), std::round(p.y * 1e4f), std::round(p.z * 1e4f)});
      }
    }
    // Merging changes the order of items and vertices, so only sorted points can be compared for
    // equality.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Release needs a live renderer; a destructor body runs before the members are destroyed, so gpu
  // still exists here.
  ~MeshBatcherTest() override { batcher.Release(gpu); }

  MeshKeepingRenderer gpu;
  MeshCache cache;
  MeshBatcher batcher;
  DrawList list;
};

// The parts stand at world x 0.1, 0.6 and 1.1. The first frame draws all three alone, the second
// merges the two that share a colour, and the world points must be the same both times.
TEST_F(MeshBatcherTest, StillPartsSharingAMaterialBecomeOneDrawShowingTheSameGeometry) {
  // All within one cell of the world, where nothing moving holds them.
  GameObject* shelf = Node("Shelf", nullptr, {0.1f, 0.2f, 0.3f});
  Part("A", shelf, {0, 0, 0}, "#E86A92");
  Part("B", shelf, {0.5f, 0, 0}, "#E86A92");
  Part("C", shelf, {1.0f, 0, 0}, "#B79CE0");
  Draw();
  ASSERT_EQ(list.opaque.size(), 3u) << "drawn one by one until the group has settled";
  const auto alone = WorldPoints();
  Draw();
  EXPECT_EQ(list.opaque.size(), 2u) << "two roses merged, the lilac one on its own";
  EXPECT_EQ(batcher.stats().batches, 1);
  EXPECT_EQ(batcher.stats().merged, 2);
  EXPECT_EQ(WorldPoints(), alone);
}

TEST_F(MeshBatcherTest, AMovingNodeCarriesItsMergedPartsWithIt) {
  GameObject* figure = Node("Figure", nullptr, {0, 0, 0});
  GameObject* arm = Node("Arm", figure, {0.3f, 1.4f, 0});
  Part("Sleeve", arm, {0, -0.2f, 0}, "#7FD1B9");
  Part("Cuff", arm, {0, -0.4f, 0}, "#7FD1B9");
  Part("Body", figure, {0, 1, 0}, "#7FD1B9");
  float angle = 0.0f;
  // Six frames of 10 degrees leave the arm at 60 degrees. It turns before each draw, so the
  // batcher does not see it at rest between two frames.
  for (int frame = 0; frame < 6; ++frame) {
    angle += 10.0f;
    arm->transform()->SetLocalEulerAngles({angle, 0, 0});
    Draw();
  }
  // The arm swings every frame: its parts merge under it, apart from the still body.
  EXPECT_EQ(list.opaque.size(), 2u);
  // Taken before the next Draw, which clears the list.
  const auto merged = WorldPoints();
  MeshBatcher fresh;  // its first frame draws every part on its own
  Draw(&fresh);
  EXPECT_EQ(list.opaque.size(), 3u);
  EXPECT_EQ(WorldPoints(), merged) << "merged parts show where the parts are";
  // The fixture's destructor releases only its own batcher, so this local one has to give its
  // meshes back itself.
  fresh.Release(gpu);
}

TEST_F(MeshBatcherTest, APartWhoseLookChangesIsDrawnAloneInItsCurrentColour) {
  GameObject* tray = Node("Tray", nullptr, {0.1f, 0.1f, 0.1f});
  MeshRenderer* fading = Part("Fading", tray, {0, 0, 0}, "#F2C14E");
  Part("Plain", tray, {0.5f, 0, 0}, "#F2C14E");
  Draws(3);
  ASSERT_EQ(list.opaque.size(), 1u);
  for (int frame = 0; frame < 3; ++frame) {
    // Runs through 0.9, 0.8 and 0.7, so the last frame must show 0.7. A batch that kept an older
    // copy of the material would show another value.
    fading->material.opacity = 0.9f - 0.1f * static_cast<float>(frame);
    Draw();
  }
  ASSERT_EQ(list.transparent.size(), 1u);
  EXPECT_FLOAT_EQ(list.transparent[0].material.opacity, 0.7f);
  EXPECT_EQ(list.opaque.size(), 1u) << "the plain part is drawn on";
}

// Deactivating one of three equal parts must first split the group into two single draws while the
// old merged mesh stays allocated, and later give a new merged mesh and free the old one.
TEST_F(MeshBatcherTest, RemovingAPartRebuildsItsGroupAndFreesTheOldMesh) {
  GameObject* shelf = Node("Shelf", nullptr, {0.1f, 0.1f, 0.1f});
  Part("A", shelf, {0, 0, 0}, "#8C5A3C");
  Part("B", shelf, {0.3f, 0, 0}, "#8C5A3C");
  GameObject* c = Part("C", shelf, {0.6f, 0, 0}, "#8C5A3C")->gameObject();
  Draws(2);
  ASSERT_EQ(list.opaque.size(), 1u);
  const size_t trianglesOfThree = gpu.meshes.at(list.opaque[0].mesh).TriangleCount();
  c->SetActive(false);
  Draw();
  EXPECT_EQ(list.opaque.size(), 2u) << "the changed group is drawn part by part meanwhile";
  EXPECT_EQ(gpu.freed, 0);
  Draws(5);  // a group that changed waits a little longer before it is merged again
  ASSERT_EQ(list.opaque.size(), 1u);
  // Written as products to avoid a division: with T triangles in a part, two parts give 2T * 3 and
  // three parts give 3T * 2, both 6T.
  EXPECT_EQ(gpu.meshes.at(list.opaque[0].mesh).TriangleCount() * 3, trianglesOfThree * 2);
  EXPECT_EQ(gpu.freed, 1) << "the merged mesh of three";
}

TEST_F(MeshBatcherTest, OnlyWhatKeepsStillForAWhileIsMarkedStill) {
  GameObject* decor = Node("Decor", nullptr, {0.1f, 0.1f, 0.1f});
  Part("Vase", decor, {0, 0, 0}, "#FFF6EE");
  Part("Bowl", decor, {0.4f, 0, 0}, "#FFF6EE");
  GameObject* walker = Node("Walker", nullptr, {0, 0, 0});
  Part("Head", walker, {0, 1, 0}, "#FFDCC4");
  Part("Hand", walker, {0.3f, 0.5f, 0}, "#FFDCC4");
  auto stillCount = [&] {
    int n = 0;
    // The still flag adds 1 when set and 0 otherwise.
    for (const MeshItem& item : list.opaque) n += item.still;
    return n;
  };
  // Draws kStillFrames + 3 frames, because both ends of the range count. This leaves a little room
  // beyond the threshold for the group to merge and settle.
  for (uint64_t frame = 0; frame <= MeshBatcher::kStillFrames + 2; ++frame) {
    // Moves the whole walker by 0.01 a frame, so its two parts keep their places relative to each
    // other and can merge, yet never rest in the world.
    walker->transform()->SetLocalPosition({0.01f * static_cast<float>(frame), 0, 0});
    Draw();
    if (frame == 2) {
      EXPECT_EQ(stillCount(), 0) << "nothing is still at first";
    }
  }
  ASSERT_EQ(list.opaque.size(), 2u);
  EXPECT_EQ(stillCount(), 1) << "the decor is still, the walker is not";
}

// A scale of -1 on one axis reverses the winding of a triangle, so merging has to turn the index
// order back for the mirrored part.
TEST_F(MeshBatcherTest, MirroredPartsKeepTheirTrianglesFacingOut) {
  GameObject* shelf = Node("Shelf", nullptr, {0.1f, 0.1f, 0.1f});
  Part("Left", shelf, {0.2f, 0, 0}, "#C8956A");
  MeshRenderer* right = Part("Right", shelf, {1.0f, 0, 0}, "#C8956A");
  right->transform()->SetLocalScale({-1, 1, 1});
  Draws(2);
  ASSERT_EQ(list.opaque.size(), 1u);
  const MeshData& merged = gpu.meshes.at(list.opaque[0].mesh);
  // Each triangle's winding agrees with its vertex normals, as the original box's do.
  for (size_t i = 0; i + 2 < merged.indices.size(); i += 3) {
    const Vertex& a = merged.vertices[merged.indices[i]];
    const Vertex& b = merged.vertices[merged.indices[i + 1]];
    const Vertex& c = merged.vertices[merged.indices[i + 2]];
    // The cross product points to the side from which a, b, c run counterclockwise: (0,0,0),
    // (1,0,0), (0,1,0) gives +z, and swapping the last two gives -z. A triangle without area gives
    // zero and fails as well.
    const Vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::dot(facing, a.normal), 0.0f) << "triangle " << i / 3 << " faces inwards";
  }
}

TEST(MeshShapeTest, RoundedBoxesWithoutSegmentsGetAQuarterOfTheRoundDefault) {
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  std::filesystem::create_directories(dir.path() / "prefabs" / "Test");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // engine reads it.
  std::ofstream(dir.path() / "prefabs" / "Test" / "Shapes.json") << R"({"name": "Shapes",
    "children": [
      {"name": "Given", "components": [{"type": "MeshRenderer",
        "mesh": {"shape": "RoundedBox", "segments": 2}}]},
      {"name": "Unsaid", "components": [{"type": "MeshRenderer", "mesh": {"shape": "RoundedBox"}}]},
      {"name": "Round", "components": [{"type": "MeshRenderer", "mesh": {"shape": "Sphere"}}]}]})";
  EngineOptions options;
  options.assetsDir = dir.path();
  Engine engine(options);
  // Must come before Instantiate, which needs the type name to create the components in the
  // template.
  engine.components().Register<MeshRenderer>("MeshRenderer");
  GameObject* shapes = engine.resources().Instantiate("Prefabs/Test/Shapes", nullptr);
  ASSERT_NE(shapes, nullptr);
  auto segments = [&](const char* child) {
    return shapes->transform()
        ->Find(child)
        ->gameObject()
        ->GetComponent<MeshRenderer>()
        ->shape.segments;
  };
  EXPECT_EQ(segments("Given"), 2);
  EXPECT_EQ(segments("Unsaid"), MeshShape::kRoundedBoxSegments);
  // A sphere that names no segments gets the round default of 16.
  EXPECT_EQ(segments("Round"), 16);
}

}  // namespace
}  // namespace plat
