/*
 * Builds a game's run state, drives it frame by frame and tears it down in a fixed order. RunFrame
 * sets the clocks first, since the input, scene, routines and systems that follow work within that
 * frame. The current engine is shared through one global pointer, which each new engine takes over
 * and hands back when destroyed.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/content_dir.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"

namespace plat {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      scheduler_(time_),
      components_(std::make_unique<ComponentRegistry>()),
      screenSize_(static_cast<float>(options_.screenWidth),
                  static_cast<float>(options_.screenHeight)) {
  if (options_.assetsDir.empty()) options_.assetsDir = DefaultAssetsDir();
  resources_ = std::make_unique<Resources>(*components_, options_.assetsDir);
  previous_ = g_current;
  g_current = this;
  // Built last, so code that runs here already finds the resources and Current().
  scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
  // Whatever asks for Current() during teardown gets this engine, even if another one was current.
  g_current = this;
  quitting_ = true;
  scheduler_.Clear();
  scene_->Clear();
  systems_.clear();
  // Services go in reverse order of creation: later ones may use earlier ones.
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  scene_.reset();
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::AddSystem(std::shared_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

void Engine::RunFrame(float deltaSeconds) {
  g_current = this;
  const float realDt = std::max(0.0f, deltaSeconds);
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  // The cap comes before the scale: 0.5 s real with a cap of 0.1 and a scale of 2 gives 0.2 s.
  time_.deltaTime = std::min(realDt, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
  time_.time += time_.deltaTime;

  input_.BeginFrame();

  // Fixed steps on game time; a stopped clock runs none.
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  // The tiny tolerance keeps rounding in the sum from delaying a step that is due.
  while (fixedAccumulator_ + 1e-9 >= step && steps < 16) {
    fixedAccumulator_ -= step;
    ++steps;
    time_.inFixedStep = true;
    scene_->RunFixedUpdate();
    for (auto& s : systems_) s->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }
  // At the limit the backlog is dropped, so a slow frame can't burden later ones: 0.5 s at a step
  // of 0.02 runs 16 steps and discards 0.18 s.
  if (steps == 16) fixedAccumulator_ = 0.0;

  scene_->RunStart();
  scene_->RunUpdate();
  scheduler_.Tick();
  for (auto& s : systems_) s->Update(time_.deltaTime);
  scene_->RunLateUpdate();
  for (auto& s : systems_) s->LateUpdate(time_.deltaTime);
  scene_->FlushDestroyed();
  for (auto& s : systems_) s->EndFrame();
  ++time_.frameCount;
}

void Engine::NotifyPause(bool paused) {
  scene_->ForEachActiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyFocus(bool focused) {
  scene_->ForEachActiveComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::NotifyQuit() {
  if (quitting_) return;
  scene_->ForEachActiveComponent([&](Component& c) { c.OnApplicationQuit(); });
  quitting_ = true;
}

}  // namespace plat
