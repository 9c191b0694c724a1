#include "frame/task_manager.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"

namespace Frame {
namespace {

// The manager's run state, kept by the engine so a fresh engine starts empty.
struct TaskManagerState {
  plat::Ref<TaskManager> singleton;
  TaskManager::TaskMap tasks;
};

TaskManagerState& State() { return plat::Engine::Current().Service<TaskManagerState>(); }

}  // namespace

TaskManager::TaskState::TaskState(plat::Routine c) : coroutine(std::move(c)) {}

void TaskManager::TaskState::Start() {
  if (started_) return;
  TaskManager* manager = EnsureSingleton();
  if (!manager || !manager->isActiveAndEnabled()) return;
  started_ = true;
  manager_ = manager;
  running = true;
  manager->StartCoroutine(CallWrapper(shared_from_this()));
}

void TaskManager::TaskState::Stop() {
  TaskManager* manager = started_ ? manager_.Get() : singleton();
  if (!manager) return;
  stopped = true;
  running = false;
}

plat::Routine TaskManager::TaskState::CallWrapper(std::shared_ptr<TaskState> self) {
  // The scheduler resumes a routine started during Update in the same frame's tick, so
  // the first wait lasts until a later frame than the one that started the task.
  const plat::Time& clock = plat::Engine::Current().time();
  const double startedAt = clock.unscaledTime;
  const int startFrame = clock.frameCount;
  do {
    co_await plat::NextFrame{};
  } while (clock.unscaledTime <= startedAt && clock.frameCount <= startFrame);
  plat::Routine& e = self->coroutine;
  while (self->running) {
    if (self->paused) {
      co_await plat::NextFrame{};
      continue;
    }
    plat::Wait wait;
    if (e.Valid() && e.Step(wait)) {
      co_await std::move(wait);
    } else {
      self->running = false;
    }
  }
  self->Finished.Raise(self->stopped);
}

std::shared_ptr<TaskManager::TaskState> TaskManager::CreateTask(plat::Routine coroutine) {
  EnsureSingleton();
  return std::make_shared<TaskState>(std::move(coroutine));
}

void TaskManager::StopTask(plat::GameObject* obj) {
  if (!obj) return;
  TaskMap& map = State().tasks;
  auto it = map.find(plat::Ref<plat::GameObject>(obj));
  if (it == map.end()) return;
  auto list = std::move(it->second);
  map.erase(it);
  for (auto& state : list) state->Stop();
}

TaskManager* TaskManager::singleton() { return State().singleton.Get(); }

TaskManager::TaskMap& TaskManager::tasks() { return State().tasks; }

TaskManager* TaskManager::EnsureSingleton() {
  plat::Engine& engine = plat::Engine::Current();
  TaskManagerState& s = State();
  if (TaskManager* m = s.singleton.Get()) return m;
  // Nothing new is built while the run is ending.
  if (engine.quitting()) return nullptr;
  TaskManager* found = engine.scene().FindObjectOfType<TaskManager>();
  if (!found) found = engine.scene().CreateObject("TaskManager")->AddComponent<TaskManager>();
  s.singleton = found;
  return found;
}

}  // namespace Frame
