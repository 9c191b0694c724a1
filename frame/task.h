#pragma once

#include <functional>
#include <memory>

#include "frame/finished_event.h"
#include "frame/task_manager.h"
#include "platform/core/routine.h"
#include "platform/scene/game_object.h"

namespace Frame {

// A timed task the game holds, usually over Utils::Delay(seconds):
//   task = std::make_shared<Frame::Task>(Frame::Utils::Delay(1.5f), nullptr, true);
//   task->Finished += [this](bool) { ... };
//   ...  if (task) task->Stop(true);   // the callback is then never called
// The subscribers run at most once. The task keeps running (and calls back) even if the
// game drops its last pointer to it.
class Task {
 public:
  Task(plat::Routine c, plat::GameObject* obj = nullptr, bool autoStart = true);

  FinishedEvent Finished;
  std::shared_ptr<TaskManager::TaskState> task;

  bool Running() const;
  bool Paused() const;
  void Start();
  // Stops the routine at its next resumption; force also unsubscribes everybody, so
  // nobody is told of the end.
  void Stop(bool force = false);
  void Pause();
  void Unpause();
  void TaskFinished(bool manual);

  // Shorthand: a started task over Utils::Delay(seconds) that calls done once it has run out.
  static std::shared_ptr<Task> After(float seconds, std::function<void()> done);
  // Stops a kept task by force, if set, and clears the field.
  static void Cancel(std::shared_ptr<Task>& task);
};

}  // namespace Frame
