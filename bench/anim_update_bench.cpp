// Per-frame cost of the animation layer: 200 tweens, 4 animators, 2 particle systems.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/anim/anim_components.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/particle_world.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace {

// Times an engine frame with animation running, and a frame of plain objects to compare it with.
// Stage builds the animated scene and runs it until the particle count is steady, so BM_AnimFrame
// measures a constant load. Its timed part is RunFrame plus AppendParticles, which gathers the
// scene's particles into a draw list. Both benchmarks advance by a fixed 1/60 s, so the work does
// not depend on the machine's speed.
constexpr const char* kController = R"({"states": [{"name": "Idle", "loop": true, "clip": {
  "length": 1.2, "curves": [
    {"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.6, [1.05, 1.05, 1]], [1.2, [1, 1, 1]]], "ease": "InOutSine"},
    {"path": "Arm", "property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1.2, [0, 0, 30]]]},
    {"path": "Arm", "property": "localPosition.y", "keys": [[0, 0], [0.6, 0.1], [1.2, 0]]}],
  "events": [{"time": 0.6, "function": "Step"}]}}]})";

struct Stage {
  Stage() {
    plat::Log::SetOutputEnabled(false);
    plat::InstallAnimSystems(engine);
    plat::Scene& scene = engine.scene();
    for (int i = 0; i < 200; ++i) {
      plat::GameObject* o = scene.CreateObject("Coin");
      // Durations run from 0.5 s to 2.49 s (0.5 + 0.01 * 199), so the tweens do not all turn round
      // on the same frame.
      plat::Tweens::LocalMove(o->transform(), plat::Vec3(1, 2, 0), 0.5f + 0.01f * i)
          .SetEase(plat::Ease::OutCubic)
          .SetLoops(-1, plat::LoopType::Yoyo);
    }
    auto controller =
        plat::AnimatorController::FromJson(nlohmann::json::parse(kController), "Idle");
    for (int i = 0; i < 4; ++i) {
      plat::GameObject* figure = scene.CreateObject("Figure");
      // The name matches the path "Arm" that two of kController's curves use.
      scene.CreateObject("Arm", figure->transform());
      figure->AddComponent<plat::Animator>()->SetRuntimeAnimatorController(controller);
    }
    for (int i = 0; i < 2; ++i) {
      plat::GameObject* fx = scene.CreateObject("Sparkle");
      // Kept inactive until every setting below is in place.
      fx->SetActive(false);
      auto* ps = fx->AddComponent<plat::ParticleSystem>();
      ps->rateOverTime = 100.0f;
      ps->startLifetime = 2.0f;
      ps->startSpeed = plat::FloatRange(0.5f, 1.5f);
      ps->startSize = plat::FloatRange(0.05f, 0.1f);
      ps->gravityModifier = 0.2f;
      ps->colorOverLifetime.keys = {{0.0f, plat::Color(1.0f)}, {1.0f, plat::Color(1, 1, 1, 0)}};
      ps->sizeOverLifetime = plat::AnimationCurve::Linear(0, 1, 1, 0.2f);
      ps->collisionEnabled = true;
      ps->collisionPlanes = {{plat::Vec3(0, -1, 0), plat::Vec3(0, 1, 0)}};
      fx->SetActive(true);
    }
    // 150 frames are 2.5 s, longer than the 2 s lifetime, so particles die as fast as they are
    // born: 100 per second for 2 s leaves 200 alive.
    for (int i = 0; i < 150; ++i) engine.RunFrame(1.0f / 60.0f);  // 200 particles each
  }
  plat::Engine engine;
};

void BM_AnimFrame(benchmark::State& state) {
  Stage stage;
  plat::DrawList list;
  for (auto _ : state) {
    stage.engine.RunFrame(1.0f / 60.0f);
    // The list is reused between iterations; without this it would pile up the particles of every
    // earlier frame.
    list.Clear();
    plat::AppendParticles(stage.engine.scene(), list);
    benchmark::DoNotOptimize(list.particles.data());
  }
  // Reports the first batch alone, not a total over the batches; the empty test guards the index.
  state.counters["particles"] =
      static_cast<double>(list.particles.empty() ? 0 : list.particles[0].particles.size());
  state.counters["tweens"] = plat::TweenManager::Of(stage.engine).ActiveCount();
}
BENCHMARK(BM_AnimFrame)->Unit(benchmark::kMicrosecond);

// A frame of as many plain objects, to tell the animation layer's share of the frame.
void BM_FrameWithoutAnimation(benchmark::State& state) {
  // There is no Stage here to silence the log, and this benchmark may run without BM_AnimFrame
  // before it.
  plat::Log::SetOutputEnabled(false);
  plat::Engine engine;
  for (int i = 0; i < 214; ++i) engine.scene().CreateObject("Prop");
  for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithoutAnimation)->Unit(benchmark::kMicrosecond);

}  // namespace
