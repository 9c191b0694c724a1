#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "frame/finished_event.h"
#include "platform/core/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace Frame {

// Drives every timed task on its own routine scheduler. It lives on a scene object named
// "TaskManager", found or made on first use; its state belongs to the current engine.
class TaskManager : public plat::Component {
 public:
  OLF_COMPONENT(TaskManager)

  // One wrapped routine and its flags. The wrapper's first step waits for the next frame;
  // then, while running, it holds while paused, else runs one step of the wrapped routine
  // and waits on what that step asked for; at the end it raises Finished(stopped).
  class TaskState : public std::enable_shared_from_this<TaskState> {
   public:
    explicit TaskState(plat::Routine c);

    FinishedEvent Finished;
    plat::Routine coroutine;
    bool running = false;
    bool paused = false;
    bool stopped = false;

    bool Running() const { return running; }
    bool Paused() const { return paused; }
    void Pause() { paused = true; }
    void Unpause() { paused = false; }
    // Begins the wrapper on the manager's scheduler; its first step runs at once. A state
    // runs once: a second Start does nothing. Made by CreateTask (held by shared_ptr).
    void Start();
    // Only sets the flags: the wrapper ends at its next resumption. Does nothing once the
    // manager's scene object is gone.
    void Stop();

   private:
    static plat::Routine CallWrapper(std::shared_ptr<TaskState> self);
    plat::Ref<TaskManager> manager_;
    bool started_ = false;
  };

  struct ObjectKeyHash {
    size_t operator()(const plat::Ref<plat::GameObject>& r) const {
      return std::hash<uint64_t>{}(r.Key());
    }
  };
  using TaskMap = std::unordered_map<plat::Ref<plat::GameObject>,
                                     std::vector<std::shared_ptr<TaskState>>, ObjectKeyHash>;

  // A new state over coroutine, not running; finds or makes the manager first.
  static std::shared_ptr<TaskState> CreateTask(plat::Routine coroutine);
  // Stops every state registered under obj, in order, and forgets obj.
  static void StopTask(plat::GameObject* obj);

  // The manager whose scheduler drives the tasks (none until the first task).
  static TaskManager* singleton();
  // Tasks registered under an owning scene object.
  static TaskMap& tasks();

 private:
  static TaskManager* EnsureSingleton();
};

}  // namespace Frame
