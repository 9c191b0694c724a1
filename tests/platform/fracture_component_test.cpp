/*
 * Breaks scene objects into fragments and checks what the pieces inherit: volume, mass, layer,
 * material, name, depth and seed. Demolish cuts a piece's mesh, marks the piece for destruction
 * and returns new objects that hang under a shared manager. Initialize and Prepare do parts of
 * that work ahead of time. Destruction takes effect in two stages: an object is pending at once
 * and freed by the next frame, so several tests look both before and after Frames. The last test
 * reads the component from template files with an engine of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/fracture/convex_split.h"
#include "platform/fracture/fracture.h"
#include "platform/fracture/fracture_components.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/render_system.h"
#include "tests/support/test_support.h"

namespace {

using namespace plat;

// Fragments are moved by physics, so the world is added before a test makes its first piece.
class FractureTest : public testsupport::EngineTest {
 protected:
  static constexpr int kPieceLayer = 9;
  FractureTest() { engine().AddSystem(std::make_shared<PhysicsWorld>(engine())); }

  // The uneven scale is deliberate: volumes, centres and bounds come out wrong if a cut or a
  // fragment ignores it. The fragment count is left at its default, which the tests below expect
  // to be 4.
  Fracture* Piece(const char* name, uint64_t seed, Vec3 pos = Vec3(0, 2, 0)) {
    GameObject* o = engine().scene().CreateObject(name);
    o->SetLayer(kPieceLayer);
    o->transform()->SetPosition(pos);
    o->transform()->SetLocalScale(Vec3(2.0f, 1.0f, 1.0f));
    auto* view = o->AddComponent<MeshRenderer>();
    view->shape.shape = "Sphere";
    view->shape.radius = 0.5f;
    view->material.baseColor = Color(0.8f, 0.2f, 0.4f, 1.0f);
    o->AddComponent<Rigidbody>()->SetMass(2.0f);
    auto* f = o->AddComponent<Fracture>();
    f->seed = seed;
    return f;
  }
  // The mesh is in local units; a scale of (2, 1, 1) doubles its volume, hence the product of the
  // three factors.
  static float WorldVolume(GameObject* o) {
    const Vec3 s = o->transform()->lossyScale();
    return MeshVolume(*o->GetComponent<Fracture>()->mesh()) * s.x * s.y * s.z;
  }
};

TEST_F(FractureTest, DemolishReplacesThePieceByBodiesOnItsLayer) {
  Fracture* piece = Piece("Mat_Rose_zi", 3);
  // Measured on a faceted sphere rather than by the formula, since facets enclose less than the
  // true ball. The factor 2 is the scale 2 x 1 x 1.
  const float volume = MeshVolume(mesh_gen::Sphere(0.5f, 8, 16)) * 2.0f;
  const Vec3 centre = piece->transform()->position();
  // A Ref can still be asked after its object is freed, which a plain pointer cannot.
  Ref<GameObject> original = piece->gameObject();
  const std::vector<GameObject*> parts = piece->Demolish();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_TRUE(original->destroyPending());

  FractureManager* manager = FractureManager::Find(engine());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->name(), "FragmentRoot");
  float sum = 0.0f, mass = 0.0f;
  Vec3 weighted(0.0f);
  for (size_t i = 0; i < parts.size(); ++i) {
    GameObject* p = parts[i];
    // The suffix counts from 1 while the index counts from 0.
    EXPECT_EQ(p->name(), "Mat_Rose_zi_" + std::to_string(i + 1));
    EXPECT_EQ(p->layer(), kPieceLayer);
    EXPECT_EQ(p->transform()->parent(), manager->transform());
    ASSERT_NE(p->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(p->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(p->GetComponent<MeshCollider>()->points().empty());
    const MeshRenderer* view = p->GetComponent<MeshRenderer>();
    ASSERT_TRUE(view->custom);
    EXPECT_EQ(view->material.baseColor, Color(0.8f, 0.2f, 0.4f, 1.0f));
    const Fracture* f = p->GetComponent<Fracture>();
    EXPECT_TRUE(f->initialized());
    EXPECT_EQ(f->currentDepth(), 1);
    EXPECT_GT(f->boundsSize(), 0.0f);
    // The size is a diagonal, so no fragment may exceed that of the box around the whole, sqrt(4 +
    // 1 + 1) = 2.45.
    EXPECT_LT(f->boundsSize(), glm::length(Vec3(2, 1, 1)) + 1e-4f);
    EXPECT_NEAR(glm::length(MeshCentroid(*f->mesh())), 0.0f, 1e-4f);  // body sits on its mass
    const float v = WorldVolume(p);
    sum += v;
    // Centres weighted by volume average to the centre of the whole, provided that the fragments
    // were placed where they were cut.
    weighted += p->transform()->position() * v;
    mass += p->GetComponent<Rigidbody>()->mass();
  }
  // The tolerance is a thousandth of the volume: no part of the sphere may be lost or counted
  // twice.
  EXPECT_NEAR(sum, volume, 1e-3f * volume);
  EXPECT_NEAR(glm::length(weighted / sum - centre), 0.0f, 1e-3f);
  // The whole weighed 2, and the fragments divide that between them.
  EXPECT_NEAR(mass, 2.0f, 1e-4f);

  // Thirty frames free the replaced piece and give gravity time to show.
  Frames(30);
  EXPECT_FALSE(original.Alive());
  for (GameObject* p : parts) EXPECT_LT(p->transform()->position().y, 2.0f);  // they fall
}

TEST_F(FractureTest, DepthGrowsByOneAndNamesKeepTheLineage) {
  Fracture* piece = Piece("Lemon", 5);
  // The piece is at depth 0, its fragments at 1 and theirs at 2, where the limit stops a further
  // split.
  piece->maxDepth = 2;
  std::vector<GameObject*> first = piece->Demolish();
  ASSERT_FALSE(first.empty());
  Fracture* child = first[1]->GetComponent<Fracture>();
  std::vector<GameObject*> second = child->Demolish();
  ASSERT_EQ(second.size(), 4u);
  // first[1] is Lemon_2, and its own first fragment adds _1 to that.
  EXPECT_EQ(second[0]->name(), "Lemon_2_1");
  Fracture* grandchild = second[0]->GetComponent<Fracture>();
  EXPECT_EQ(grandchild->currentDepth(), 2);
  EXPECT_LT(grandchild->boundsSize(), child->boundsSize());
  EXPECT_TRUE(grandchild->Demolish().empty());  // at its depth limit
  // A refused Demolish must leave the piece in the scene, not just return an empty list.
  EXPECT_FALSE(grandchild->gameObject()->destroyPending());
}

TEST_F(FractureTest, GonePiecesAreNotDemolishedAgain) {
  Fracture* piece = Piece("Bean", 1);
  ASSERT_FALSE(piece->Demolish().empty());
  EXPECT_TRUE(piece->Demolish().empty());  // same frame, already replaced
  Fracture* other = Piece("Bean2", 1);
  // A piece destroyed by other means is pending too, and may not leave fragments behind.
  engine().scene().Destroy(other->gameObject());
  EXPECT_TRUE(other->Demolish().empty());
  // Bean and Bean2 are still counted while pending. The frame frees these two, and Bean's
  // fragments stay.
  const size_t objects = engine().scene().objectCount();
  Frames(1);
  EXPECT_EQ(engine().scene().objectCount(), objects - 2);
}

TEST_F(FractureTest, SameSeedGivesTheSameFragments) {
  // A and B share a seed but stand in different places, so the cut may not depend on the position.
  const auto a = Piece("A", 11, Vec3(-3, 2, 0))->Demolish();
  const auto b = Piece("B", 11, Vec3(3, 2, 0))->Demolish();
  const auto c = Piece("C", 12, Vec3(0, 2, 3))->Demolish();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    const MeshData& ma = *a[i]->GetComponent<Fracture>()->mesh();
    const MeshData& mb = *b[i]->GetComponent<Fracture>()->mesh();
    ASSERT_EQ(ma.vertices.size(), mb.vertices.size());
    for (size_t v = 0; v < ma.vertices.size(); ++v) {
      // Compared exactly, not within a tolerance: the same seed must repeat the same arithmetic.
      EXPECT_EQ(ma.vertices[v].position, mb.vertices[v].position);
    }
    // Fragments get equal seeds as well, so that a second split of A and B would also match.
    EXPECT_EQ(a[i]->GetComponent<Fracture>()->seed, b[i]->GetComponent<Fracture>()->seed);
  }
  // C has seed 12. Its first two fragments together must have another number of vertices, which
  // shows that the seed does steer the cut.
  EXPECT_NE(a[0]->GetComponent<Fracture>()->mesh()->vertices.size() +
                a[1]->GetComponent<Fracture>()->mesh()->vertices.size(),
            c[0]->GetComponent<Fracture>()->mesh()->vertices.size() +
                c[1]->GetComponent<Fracture>()->mesh()->vertices.size());
}

TEST_F(FractureTest, InitializeMeasuresAndGivesALoosePieceItsOwnBody) {
  GameObject* parent = engine().scene().CreateObject("Whole");
  // The parent's body is held still; the child must get a body of its own to come loose from it.
  parent->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* o = engine().scene().CreateObject("Whole_a", parent->transform());
  // The diagonal of this box is sqrt(1 + 4 + 4) = 3, the size expected after Initialize.
  o->AddComponent<MeshRenderer>()->shape.size = Vec3(1.0f, 2.0f, 2.0f);
  auto* f = o->AddComponent<Fracture>();
  EXPECT_FALSE(f->initialized());
  // Zero until the piece has been measured.
  EXPECT_EQ(f->boundsSize(), 0.0f);
  f->Initialize();
  EXPECT_TRUE(f->initialized());
  EXPECT_NEAR(f->boundsSize(), 3.0f, 1e-4f);
  EXPECT_NE(o->GetComponent<Rigidbody>(), nullptr);
  EXPECT_NE(o->GetComponent<MeshCollider>(), nullptr);
  // Setting a piece up is not a break, so its depth does not grow.
  EXPECT_EQ(f->currentDepth(), 0);
  // The prepared cut is the one Demolish would make, redone when the count changes.
  f->fragmentCount = 3;
  f->Prepare();
  f->fragmentCount = 4;
  auto parts = f->Demolish();
  // Four parts show that the cut prepared for three was thrown away.
  ASSERT_EQ(parts.size(), 4u);
  // A second box of the same shape, with default seed and count, is cut without Prepare. The same
  // first vertex in the last fragment shows that preparing does not change the result.
  auto* g = engine().scene().CreateObject("Whole_b")->AddComponent<Fracture>();
  g->gameObject()->AddComponent<MeshRenderer>()->shape.size = Vec3(1.0f, 2.0f, 2.0f);
  auto again = g->Demolish();
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(again[3]->GetComponent<Fracture>()->mesh()->vertices[0].position,
            parts[3]->GetComponent<Fracture>()->mesh()->vertices[0].position);
}

// A material is one body over several pieces; each piece that leaves it, by being set up or split,
// takes only its share of the mass, by volume.
TEST_F(FractureTest, PiecesOfOneBodyShareItsMassByVolume) {
  GameObject* whole = engine().scene().CreateObject("Whole");
  whole->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // The volumes are 1 + 1 + 2 + 2 = 6, so a mass of 0.6 gives 0.1 per unit of volume.
  whole->GetComponent<Rigidbody>()->SetMass(0.6f);
  std::vector<Fracture*> pieces;
  for (const float width : {1.0f, 1.0f, 2.0f, 2.0f}) {
    GameObject* o = engine().scene().CreateObject("Whole_p", whole->transform());
    o->AddComponent<MeshRenderer>()->shape.size = Vec3(width, 1.0f, 1.0f);
    // These four points span a tetrahedron of volume width / 6, so the colliders stand in the same
    // ratio 1 : 1 : 2 : 2 as the boxes.
    o->AddComponent<MeshCollider>()->SetPoints(
        {Vec3(0), Vec3(width, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)});
    pieces.push_back(o->AddComponent<Fracture>());
  }
  // Pieces leave one after another, by different routes; what one takes may not change the share
  // of those still to go.
  pieces[0]->Initialize();
  pieces[2]->Initialize();
  EXPECT_NEAR(pieces[0]->gameObject()->GetComponent<Rigidbody>()->mass(), 0.1f, 1e-5f);
  EXPECT_NEAR(pieces[2]->gameObject()->GetComponent<Rigidbody>()->mass(), 0.2f, 1e-5f);
  float split = 0.0f;
  // Split without Initialize, the piece must still bring its share of 0.2, divided among its
  // fragments.
  for (GameObject* f : pieces[3]->Demolish()) split += f->GetComponent<Rigidbody>()->mass();
  EXPECT_NEAR(split, 0.2f, 1e-4f);
  pieces[1]->Initialize();
  EXPECT_NEAR(pieces[1]->gameObject()->GetComponent<Rigidbody>()->mass(), 0.1f, 1e-4f);
}

TEST_F(FractureTest, ManagerCanBeDestroyedWithItsFragmentsAndComesBack) {
  std::vector<std::string> told;
  // The listener holds told by reference, and the list is checked right after Demolish with no
  // frame between, so the call must come from within it.
  FractureManager::AddDemolishListener(
      engine(), [&](Fracture& piece, const std::vector<GameObject*>& parts) {
        told.push_back(piece.name() + ":" + std::to_string(parts.size()));
      });
  auto parts = Piece("Iris", 2)->Demolish();
  EXPECT_EQ(told, std::vector<std::string>{"Iris:4"});
  Ref<GameObject> fragment = parts[0];
  FractureManager* manager = FractureManager::Find(engine());
  // Taken out from under any parent first, so that destroying this object alone must bring its
  // fragments down.
  manager->transform()->SetParent(nullptr);
  engine().scene().Destroy(manager->gameObject());
  // A manager that is pending destruction is no longer found, even before the frame that frees it.
  EXPECT_EQ(FractureManager::Find(engine()), nullptr);
  Frames(1);
  EXPECT_FALSE(fragment.Alive());
  Piece("Iris", 2)->Demolish();
  ASSERT_NE(FractureManager::Find(engine()), nullptr);
  // Only the four new fragments: the manager was made afresh by the second Demolish.
  EXPECT_EQ(FractureManager::Find(engine())->transform()->childCount(), 4);
}

TEST_F(FractureTest, FragmentMeshesAreDrawnAndFreedWithTheirPieces) {
  // The render system owns the renderer; the raw pointer is kept to count meshes and is valid as
  // long as that system lives.
  auto* renderer = new NullRenderer();
  auto rs = std::make_shared<RenderSystem>(std::unique_ptr<Renderer>(renderer), false);
  engine().AddSystem(rs);
  engine().scene().CreateObject("Camera")->AddComponent<Camera>();
  Piece("Rose", 4)->Demolish();
  // The frame frees the replaced whole, so that just its four fragments are left to draw.
  Frames(1);
  rs->DrawNow();
  ASSERT_EQ(rs->lastList().opaque.size(), 4u);
  EXPECT_EQ(renderer->MeshCount(), 4u);
  rs->DrawNow();
  EXPECT_EQ(renderer->MeshCount(), 4u);  // uploaded once
  engine().scene().Destroy(FractureManager::Find(engine())->gameObject());
  Frames(1);
  // The frame frees the pieces, and the count of meshes is read after one more draw.
  rs->DrawNow();
  EXPECT_TRUE(rs->lastList().opaque.empty());
  EXPECT_EQ(renderer->MeshCount(), 0u);
}

TEST(FractureTemplateTest, ReadsItsFieldsAndRefusesACountBelowTwo) {
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  auto write = [&](const char* file, const char* text) {
    std::filesystem::create_directories(dir.path() / "prefabs" / "Mat");
    std::ofstream(dir.path() / "prefabs" / "Mat" / file) << text;
  };
  write("Rose.json", R"({"name": "Rose", "components": [
      {"type": "MeshRenderer", "mesh": {"shape": "Box"}},
      {"type": "Fracture", "fragmentCount": 3, "maxDepth": 2, "seed": 9, "simulate": false}]})");
  write("Bad.json", R"({"name": "Bad", "components": [{"type": "Fracture", "fragmentCount": 1}]})");
  EngineOptions options;
  options.assetsDir = dir.path();
  Engine engine(options);
  // Component types are looked up by the name in the template, so they are registered before
  // Instantiate.
  RegisterFractureComponents(engine.components());
  engine.components().Register<MeshRenderer>("MeshRenderer");
  // The path has no extension and begins with Prefabs, while the file is prefabs/Mat/Rose.json in
  // the assets folder.
  GameObject* rose = engine.resources().Instantiate("Prefabs/Mat/Rose", nullptr);
  ASSERT_NE(rose, nullptr);
  Fracture* f = rose->GetComponent<Fracture>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->fragmentCount, 3);
  EXPECT_EQ(f->maxDepth, 2);
  EXPECT_EQ(f->seed, 9u);
  EXPECT_FALSE(f->simulate);
  f->Initialize();
  EXPECT_EQ(rose->GetComponent<Rigidbody>(), nullptr);  // not simulated
  // The count of 3 from the file is used, and a piece that is not simulated can still be split.
  EXPECT_EQ(f->Demolish().size(), 3u);
  // One fragment would be no split, so the count is refused when the template is built, not later
  // at Demolish.
  EXPECT_THROW(engine.resources().Instantiate("Prefabs/Mat/Bad", nullptr), AssetError);
}

}  // namespace
