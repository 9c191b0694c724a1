// One demolition of a 192-triangle convex piece into 4 fragments: with and without the cut
// made ahead, with the physics step that builds the fragments' hulls, and the cut alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/fracture/fracture.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/fracture/fracture_planner.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_gen.h"
#include "platform/scene/scene.h"
#include "platform/view/mesh_renderer.h"

namespace {

// Times the breaking of one piece by three routes, and the mesh split by itself. The pieces share
// one mesh, built on first use, while Stage supplies the engine and a new piece for each
// iteration. Creating the piece and clearing up afterwards happen with the clock stopped, so only
// the demolition, and in one case a physics step, is counted.
std::shared_ptr<const plat::MeshData> PieceMesh() {
  static auto mesh = std::make_shared<const plat::MeshData>(plat::mesh_gen::Sphere(0.1f, 9, 12));
  return mesh;
}

struct Stage {
  Stage() {
    plat::Log::SetOutputEnabled(false);
    // Called for its effect alone, before any piece adds its Rigidbody.
    plat::PhysicsWorld::Of(engine);
  }
  plat::Fracture* Piece(uint64_t seed) {
    plat::GameObject* o = engine.scene().CreateObject("Mat_Rose");
    o->transform()->SetPosition(plat::Vec3(0, 1, 0));
    o->AddComponent<plat::MeshRenderer>()->custom = PieceMesh();
    o->AddComponent<plat::Rigidbody>();
    auto* f = o->AddComponent<plat::Fracture>();
    f->seed = seed;
    f->Initialize();
    return f;
  }
  // Runs between iterations so that fragments do not build up and slow later ones. Without a
  // manager there is nothing to destroy and only the flush runs.
  void Clear() {
    if (plat::FractureManager* m = plat::FractureManager::Find(engine)) {
      engine.scene().Destroy(m->gameObject());
    }
    engine.scene().FlushDestroyed();
  }
  plat::Engine engine;
};

void BM_Demolish(benchmark::State& state) {
  Stage stage;
  // The seed goes up with each piece, so the timing covers many different cuts. The other
  // benchmarks here also start at 1 and so go through the same series.
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    plat::Fracture* f = stage.Piece(seed++);
    state.ResumeTiming();
    benchmark::DoNotOptimize(f->Demolish());
    state.PauseTiming();
    stage.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Demolish)->Unit(benchmark::kMicrosecond);

void BM_DemolishPrepared(benchmark::State& state) {
  Stage stage;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    plat::Fracture* f = stage.Piece(seed++);
    // Done with the clock stopped, so the gap between this result and BM_Demolish shows what
    // preparing ahead saves.
    f->Prepare();
    state.ResumeTiming();
    benchmark::DoNotOptimize(f->Demolish());
    state.PauseTiming();
    stage.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DemolishPrepared)->Unit(benchmark::kMicrosecond);

// The fragments' collision hulls are built by the next physics step: count it with the split.
void BM_DemolishThenStep(benchmark::State& state) {
  Stage stage;
  plat::PhysicsWorld& world = plat::PhysicsWorld::Of(stage.engine);
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    plat::Fracture* f = stage.Piece(seed++);
    // An untimed step first, so that what the world does for a newly added piece is not charged to
    // the demolition.
    world.FixedStep(0.02f);
    state.ResumeTiming();
    benchmark::DoNotOptimize(f->Demolish());
    world.FixedStep(0.02f);
    state.PauseTiming();
    stage.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DemolishThenStep)->Unit(benchmark::kMicrosecond);

void BM_SplitIntoFour(benchmark::State& state) {
  const auto mesh = PieceMesh();
  uint64_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(plat::SplitIntoPieces(*mesh, 4, seed++));
  // Counts the triangles of the uncut mesh, not those of the pieces.
  state.counters["triangles"] = static_cast<double>(mesh->TriangleCount());
}
BENCHMARK(BM_SplitIntoFour)->Unit(benchmark::kMicrosecond);

}  // namespace
