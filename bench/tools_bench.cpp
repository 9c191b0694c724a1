// The hands-on tools' costs. One fixed physics step of a five-material level's pieces lying in
// the mortar: as many as the hammer's ten seconds make (about 30 splits) and every piece split as
// deep as its material lets the hammer go; at rest, at rest but for one piece, and stirred by the
// rod. One hammer strike (hit effect, expression, demolition), alone and with the physics step
// that builds the fragments.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "frame/object_pool.h"
#include "frame/pool_tag.h"
#include "platform/anim/anim_components.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/fracture/fracture.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tools/hammer.h"

namespace {

const plat::Vec3 kMortar(-1.2f, 1.08f, 0.4f);
constexpr int kEveryPiece = 0;

// The shop's counter with the grinding stage, a level controller and the tables.
struct Counter {
  Counter() {
    plat::Log::SetOutputEnabled(false);
    plat::InstallAnimSystems(engine);
    plat::InstallPhysics(engine);
    RegisterGameComponents(engine.components());
    engine.Service<plat::PrefsStore>().OpenInMemory();
    GameData::Instance().Init();
    plat::Scene& scene = engine.scene();
    auto* hub = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    hub->SetEnabled(false);
    control = scene.CreateObject("GameControl")->AddComponent<GameControl>();
    plat::GameObject* top = scene.CreateObject("CounterTop");
    top->transform()->SetPosition(plat::Vec3(0.0f, 1.04f, 0.3f));
    top->AddComponent<plat::BoxCollider>()->SetSize(plat::Vec3(4.6f, 0.08f, 1.05f));
    engine.resources()
        .Instantiate("Prefabs/Tools/GrindStage", nullptr)
        ->transform()
        ->SetPosition(kMortar);
    world = &plat::PhysicsWorld::Of(engine);
    engine.RunFrame(1.0f / 60.0f);
  }
  plat::Engine engine;
  GameControl* control = nullptr;
  plat::PhysicsWorld* world = nullptr;
};

// The pieces of raw materials 0..4, split breadth first (never below the size the hammer
// strikes, never past the material's BrokenDepth) until there are `pieces` of them (0: every
// split made), poured into the bowl a few at a time and left to settle.
struct FullMortar : Counter {
  explicit FullMortar(int pieces) {
    const auto& rows = GameData::Instance().rawMaterials.array;
    std::deque<plat::Fracture*> queue;
    std::vector<plat::Fracture*> done;
    for (int id = 0; id < 5; ++id) {
      plat::GameObject* m =
          engine.resources().Instantiate("Prefabs/Material/" + rows[id].PathName, nullptr);
      for (plat::Fracture* f : m->GetComponentsInChildren<plat::Fracture>()) queue.push_back(f);
    }
    while (!queue.empty()) {
      plat::Fracture* f = queue.front();
      queue.pop_front();
      const int full = control->GetArg(f->gameObject()->name(), 2);
      f->Initialize();
      const bool tooSmall = f->boundsSize() > 0.0f && f->boundsSize() < Hammer::kMinStrikeSize;
      const int total = static_cast<int>(queue.size() + done.size()) + 1;
      if (f->currentDepth() >= full || tooSmall || (pieces > 0 && total + 3 > pieces)) {
        done.push_back(f);
        continue;
      }
      for (plat::GameObject* o : f->Demolish()) queue.push_back(o->GetComponent<plat::Fracture>());
      engine.scene().FlushDestroyed();
    }
    for (size_t i = 0; i < done.size(); ++i) {
      const float a = 2.4f * static_cast<float>(i);
      const float r = 0.03f + 0.12f * static_cast<float>((i * 7) % 10) / 10.0f;
      done[i]->transform()->SetPosition(
          kMortar +
          plat::Vec3(r * std::cos(a), 0.3f + 0.05f * static_cast<float>(i % 4), r * std::sin(a)));
      bodies.push_back(done[i]->gameObject()->GetComponent<plat::Rigidbody>());
      bodies.back()->SetVelocity(plat::Vec3(0.0f));
      if (i % 12 == 11) {
        for (int k = 0; k < 6; ++k) world->FixedStep(0.02f);
      }
    }
    // Twenty seconds: the last pieces poured in come to rest, as they do while the player
    // still breaks and pours.
    for (int i = 0; i < 1000; ++i) world->FixedStep(0.02f);
  }
  void Count(benchmark::State& state) const {
    int sleeping = 0;
    for (auto* rb : bodies) sleeping += rb->IsSleeping() ? 1 : 0;
    state.counters["pieces"] = static_cast<double>(bodies.size());
    state.counters["sleeping"] = sleeping;
    state.counters["pairs"] =
        world->bullet().getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
  }
  std::vector<plat::Rigidbody*> bodies;
};

void BM_MortarStepBrokenLevelStill(benchmark::State& state) {
  FullMortar mortar(static_cast<int>(state.range(0)));
  for (auto _ : state) mortar.world->FixedStep(0.02f);
  mortar.Count(state);
}
BENCHMARK(BM_MortarStepBrokenLevelStill)
    ->Arg(120)
    ->Arg(kEveryPiece)
    ->ArgName("pieces")
    ->Unit(benchmark::kMicrosecond);

// The heap at rest but one piece woken before each step, so that the world really steps: what
// a settled heap costs while something in the shop moves.
void BM_MortarStepBrokenLevelOneAwake(benchmark::State& state) {
  FullMortar mortar(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    mortar.bodies.front()->WakeUp();
    state.ResumeTiming();
    mortar.world->FixedStep(0.02f);
  }
  mortar.Count(state);
}
BENCHMARK(BM_MortarStepBrokenLevelOneAwake)
    ->Arg(120)
    ->Arg(kEveryPiece)
    ->ArgName("pieces")
    ->Unit(benchmark::kMicrosecond);

// While the rod grinds, the pile is kept moving: no piece sleeps.
void BM_MortarStepBrokenLevelStirred(benchmark::State& state) {
  FullMortar mortar(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    for (auto* rb : mortar.bodies) rb->WakeUp();
    state.ResumeTiming();
    mortar.world->FixedStep(0.02f);
  }
  mortar.Count(state);
}
BENCHMARK(BM_MortarStepBrokenLevelStirred)
    ->Arg(120)
    ->Arg(kEveryPiece)
    ->ArgName("pieces")
    ->Unit(benchmark::kMicrosecond);

// One accepted strike on a rose piece: the pooled hit effect, the expression and the split.
void BM_HammerStrike(benchmark::State& state) {
  Counter counter;
  plat::GameObject* h = counter.engine.resources().Instantiate("Prefabs/Tools/Hammer", nullptr);
  auto* hammer = h->GetComponentInChildren<Hammer>();
  counter.control->SetState(GameState::Broken);
  counter.engine.RunFrame(1.0f / 60.0f);
  hammer->CanKnock();
  counter.engine.input().QueuePress(plat::Vec2(100.0f, 100.0f));
  counter.engine.RunFrame(1.0f / 60.0f);
  const bool withStep = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    plat::GameObject* rose =
        counter.engine.resources().Instantiate("Prefabs/Material/Rose", nullptr);
    rose->transform()->SetPosition(plat::Vec3(0.0f, 1.2f, 0.0f));
    plat::GameObject* piece = rose->children().front();
    auto* collider = piece->GetComponent<plat::Collider>();
    counter.world->FixedStep(0.02f);
    hammer->time = 0.0f;
    state.ResumeTiming();
    hammer->OnHeadEnter(collider);
    if (withStep) counter.world->FixedStep(0.02f);
    state.PauseTiming();
    counter.engine.scene().Destroy(rose);
    if (auto* m = plat::FractureManager::Find(counter.engine)) {
      counter.engine.scene().Destroy(m->gameObject());
    }
    counter.engine.scene().FlushDestroyed();
    // The effect is back in the pool by the next strike, as it is 3 s after a strike in play.
    for (plat::GameObject* root : counter.engine.scene().roots()) {
      if (root->GetComponent<Frame::PoolTag>() && root->activeSelf()) {
        Frame::ObjectPool::Instance()->Recycle(root);
      }
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HammerStrike)->Arg(0)->Arg(1)->ArgName("withStep")->Unit(benchmark::kMicrosecond);

}  // namespace
