#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/ref.h"

namespace plat {

class Routine;
class Component;
struct Time;

// What a routine waits for before its next step.
struct Wait {
  enum class Kind { NextFrame, Seconds, RealSeconds, Until, Nested };
  Kind kind = Kind::NextFrame;
  float seconds = 0.0f;
  std::function<bool()> until;
  std::shared_ptr<Routine> nested;

  static Wait NextFrame() { return Wait{}; }
  static Wait Seconds(float s) { return Wait{Kind::Seconds, s, {}, {}}; }
  static Wait RealSeconds(float s) { return Wait{Kind::RealSeconds, s, {}, {}}; }
  static Wait Until(std::function<bool()> f) { return Wait{Kind::Until, 0.0f, std::move(f), {}}; }
};

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};

// A timed routine: a resumable sequence of steps, each ending with a wait.
//   Routine Blink() { co_await WaitSeconds{0.5f}; ... co_await NextFrame{}; ... }
// Awaiting another Routine runs it to its end before this one goes on.
// GCC 12 may destroy a temporary with a heap-owning member twice inside co_await, so a
// condition wait is awaited as a named value: `Wait w = Wait::Until(f); co_await std::move(w);`.
class Routine {
 public:
  struct promise_type {
    Wait pending;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(Wait w) {
      pending = std::move(w);
      return {};
    }
    Suspend await_transform(NextFrame) { return await_transform(Wait::NextFrame()); }
    Suspend await_transform(WaitSeconds w) { return await_transform(Wait::Seconds(w.seconds)); }
    Suspend await_transform(WaitRealSeconds w) {
      return await_transform(Wait::RealSeconds(w.seconds));
    }
    Suspend await_transform(Routine&& nested);
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  // Runs the next step; returns false when the routine has ended, else the wait it asks for.
  bool Step(Wait& wait);

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// Identifies a routine started on the scheduler.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Runs routines on game time. A routine started with an owner ends when the owner is
// destroyed or no longer active and enabled.
class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}

  // The first step runs at once.
  RoutineHandle Start(Routine routine, Component* owner = nullptr);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  bool IsRunning(const RoutineHandle& handle) const;
  size_t Count() const { return entries_.size(); }

  // Resumes every routine whose wait is over; called once a frame after the updates.
  void Tick();
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    uint64_t id = 0;
    bool hasOwner = false;
    Ref<Component> owner;
    std::vector<std::shared_ptr<Routine>> stack;  // nested routines on top
    Wait wait;
    double resumeAt = 0.0;
    bool finished = false;
  };

  bool Advance(Entry& e);  // runs steps until a wait; false when the routine is over
  void Arm(Entry& e);
  bool Ready(const Entry& e) const;
  bool OwnerGone(const Entry& e) const;

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  bool ticking_ = false;
};

}  // namespace plat
