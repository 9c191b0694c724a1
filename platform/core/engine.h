#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace plat {

class Scene;
class Resources;
class ComponentRegistry;

// A piece of the engine that runs beside the scene: physics, tweens, audio, rendering.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FixedStep(float dt) {}
  virtual void Update(float dt) {}      // after the components' Update and the routines
  virtual void LateUpdate(float dt) {}  // after the components' LateUpdate
  virtual void EndFrame() {}            // after destroyed objects are gone: draw here
};

struct EngineOptions {
  bool headless = true;
  std::filesystem::path assetsDir;
  int screenWidth = 540;
  int screenHeight = 960;
  uint64_t seed = 0;
};

// Owns all run state of one game: the scene, the clocks, input, routines, resources and
// the services that the game's singletons live in. Creating one makes it current, so a
// test builds a fresh engine and nothing carries over from the last one.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  const EngineOptions& options() const { return options_; }
  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  Scheduler& scheduler() { return scheduler_; }
  Resources& resources() { return *resources_; }
  ComponentRegistry& components() { return *components_; }

  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  // A per-run object of type T, made on first use and destroyed with the engine
  // (in reverse order of creation).
  template <class T>
  T& Service() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    T* raw = static_cast<T*>(holder.get());
    services_.emplace(typeid(T), holder);
    serviceOrder_.push_back(std::move(holder));
    return *raw;
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  void AddSystem(std::shared_ptr<EngineSystem> system);
  template <class T>
  T* FindSystem() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // One frame of deltaSeconds of real time (game time is scaled).
  void RunFrame(float deltaSeconds);

  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();
  bool quitting() const { return quitting_; }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool runInBackground = false;


 private:
  EngineOptions options_;
  Time time_;
  Input input_;
  Scheduler scheduler_;
  std::unique_ptr<ComponentRegistry> components_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::shared_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
  Vec2 screenSize_;
  double fixedAccumulator_ = 0.0;
  bool quitting_ = false;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace plat
