/*
 * Hands start, stop and pause to a shared TaskState and passes the end of its routine on to the
 * task's own subscribers. The constructor links the two events before it starts the state, then
 * files the state under obj, which is how StopTask finds it later. With no state, these calls do
 * nothing.
 */
#include "frame/task.h"

#include "frame/utils.h"

namespace Frame {

Task::Task(plat::Routine c, plat::GameObject* obj, bool autoStart)
    : task(TaskManager::CreateTask(std::move(c))) {
  // The state holds a share of our list, not us: a task dropped by the game still calls back.
  task->Finished += [listeners = Finished](bool manual) {
    if (!listeners.Empty()) listeners.Raise(manual);
  };
  if (autoStart) task->Start();
  if (obj) {
    plat::Ref<plat::GameObject> owner(obj);
    if (owner && !obj->destroyPending()) TaskManager::tasks()[owner].push_back(task);
  }
}

bool Task::Running() const { return task && task->Running(); }

bool Task::Paused() const { return task && task->Paused(); }

void Task::Start() {
  if (task) task->Start();
}

void Task::Stop(bool force) {
  if (!task) return;
  task->Stop();
  // Stopping only sets flags and the event is raised once the wrapper resumes, so clearing here
  // still silences the subscribers.
  if (force) Finished.Clear();
}

void Task::Pause() {
  if (task) task->Pause();
}

void Task::Unpause() {
  if (task) task->Unpause();
}

void Task::TaskFinished(bool manual) {
  if (!Finished.Empty()) Finished.Raise(manual);
}

std::shared_ptr<Task> Task::After(float seconds, std::function<void()> done) {
  auto task = std::make_shared<Task>(Utils::Delay(seconds), nullptr, true);
  if (done) task->Finished += [done = std::move(done)](bool) { done(); };
  return task;
}

void Task::Cancel(std::shared_ptr<Task>& task) {
  if (task) task->Stop(true);
  task.reset();
}

}  // namespace Frame
