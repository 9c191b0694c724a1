// One fixed physics step with 60 small convex pieces lying in a bowl, settled and kept awake.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_gen.h"
#include "platform/scene/scene.h"

namespace {

// Drops a grid of irregular pieces into a bowl and lets them settle, then times single physics
// steps on the pile. One benchmark leaves the bodies free to fall asleep, the other wakes them all
// before each step. The random generator has a fixed seed, so both work on the same shapes.
struct Bowl {
  explicit Bowl(int pieces) {
    plat::Log::SetOutputEnabled(false);
    world = &plat::PhysicsWorld::Of(engine);
    plat::Scene& scene = engine.scene();
    plat::GameObject* bowl = scene.CreateObject("Bowl");
    auto* mesh = bowl->AddComponent<plat::MeshCollider>();
    mesh->SetMesh(plat::mesh_gen::Lathe(
        {{0.0f, 0.0f}, {1.0f, 0.05f}, {1.4f, 0.3f}, {1.6f, 0.8f}, {1.7f, 1.4f}}, 24));
    // The bowl is hollow: a convex hull would close its opening and the pieces would rest on top.
    mesh->SetConvex(false);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
    for (int i = 0; i < pieces; ++i) {
      plat::GameObject* piece = scene.CreateObject("Piece");
      piece->SetLayer(9);
      // Fills layers of 5 by 5: i = 33 gives column 3, row 1, layer 1, which is x 0.3, y 0.65, z
      // -0.3.
      piece->transform()->SetPosition(plat::Vec3(-0.6f + 0.3f * (i % 5), 0.4f + 0.25f * (i / 25),
                                                 -0.6f + 0.3f * ((i / 5) % 5)));
      std::vector<plat::Vec3> points;
      // The low three bits of k pick a corner of a box, which the jitter then shifts. k = 8 and 9
      // return to corners 0 and 1 with new jitter, giving ten points.
      for (int k = 0; k < 10; ++k) {
        points.push_back(plat::Vec3((k & 1 ? 0.1f : -0.1f) + jitter(rng),
                                    (k & 2 ? 0.08f : -0.08f) + jitter(rng),
                                    (k & 4 ? 0.09f : -0.09f) + jitter(rng)));
      }
      piece->AddComponent<plat::MeshCollider>()->SetPoints(std::move(points));
      bodies.push_back(piece->AddComponent<plat::Rigidbody>());
    }
    // 400 steps of 0.02 s give the pile 8 s to come to rest.
    for (int i = 0; i < 400; ++i) world->FixedStep(0.02f);
  }
  plat::Engine engine;
  plat::PhysicsWorld* world = nullptr;
  std::vector<plat::Rigidbody*> bodies;
};

void BM_PhysicsStepSettled(benchmark::State& state) {
  Bowl bowl(static_cast<int>(state.range(0)));
  for (auto _ : state) bowl.world->FixedStep(0.02f);
  // Reported so that a reader can tell how much of the pile was asleep at the end.
  int sleeping = 0;
  for (auto* rb : bowl.bodies) sleeping += rb->IsSleeping() ? 1 : 0;
  state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_PhysicsStepSettled)->Arg(60)->Unit(benchmark::kMicrosecond);

// The grinding case: the rod keeps every piece moving, so none may sleep.
void BM_PhysicsStepAwake(benchmark::State& state) {
  Bowl bowl(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Repeated before every step, since a body may fall asleep during one; the calls are part of
    // the measured time.
    for (auto* rb : bowl.bodies) rb->WakeUp();
    bowl.world->FixedStep(0.02f);
  }
}
BENCHMARK(BM_PhysicsStepAwake)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
