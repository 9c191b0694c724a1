/*
 * Drives coroutines one step at a time. Each started routine gets an entry with a stack of nested
 * routines; advancing resumes the top one until it asks for a real wait, which is then stamped
 * with a resume time. Start runs the first step itself, and Tick later resumes the entries whose
 * wait is over. Ended or stopped entries are flagged, and erased only once no tick loop is
 * running, so the loop's indices hold.
 */
#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/scene/component.h"

namespace plat {

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& nested) {
  Wait w;
  w.kind = Wait::Kind::Nested;
  w.nested = std::make_shared<Routine>(std::move(nested));
  pending = std::move(w);
  return {};
}

bool Routine::Step(Wait& wait) {
  if (Done()) return false;
  handle_.promise().pending = Wait::NextFrame();
  handle_.resume();
  if (handle_.done()) return false;
  wait = std::move(handle_.promise().pending);
  return true;
}

RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->hasOwner = owner != nullptr;
  e->owner = owner;
  e->stack.push_back(std::make_shared<Routine>(std::move(routine)));
  RoutineHandle handle{e->id};
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  if (!Advance(*raw)) raw->finished = true;
  if (raw->finished && !ticking_) {
    std::erase_if(entries_, [&](const auto& p) { return p.get() == raw; });
  }
  return handle;
}

void Scheduler::Stop(const RoutineHandle& handle) {
  for (auto& e : entries_) {
    if (e->id == handle.id) e->finished = true;
  }
  if (!ticking_) std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

void Scheduler::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    // The hasOwner test keeps a null owner from matching routines that were started without one.
    if (e->hasOwner && e->owner.Get() == owner) e->finished = true;
  }
  if (!ticking_) std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

bool Scheduler::IsRunning(const RoutineHandle& handle) const {
  for (const auto& e : entries_) {
    if (e->id == handle.id) return !e->finished;
  }
  return false;
}

// A child runs in the same call that awaits it, and its parent resumes in the call that ends it,
// so nesting alone costs no frame.
bool Scheduler::Advance(Entry& e) {
  while (!e.stack.empty()) {
    std::shared_ptr<Routine> top = e.stack.back();
    Wait w;
    if (!top->Step(w)) {
      e.stack.pop_back();
      if (e.stack.empty()) return false;
      continue;  // the parent goes on at once
    }
    if (w.kind == Wait::Kind::Nested) {
      e.stack.push_back(w.nested);
      continue;
    }
    e.wait = std::move(w);
    Arm(e);
    return true;
  }
  return false;
}

void Scheduler::Arm(Entry& e) {
  switch (e.wait.kind) {
    // The wait counts from now: 0.5 s asked for at time 2.0 resumes at 2.5.
    case Wait::Kind::Seconds: e.resumeAt = time_.time + e.wait.seconds; break;
    case Wait::Kind::RealSeconds: e.resumeAt = time_.unscaledTime + e.wait.seconds; break;
    default: e.resumeAt = 0.0; break;
  }
}

bool Scheduler::Ready(const Entry& e) const {
  switch (e.wait.kind) {
    case Wait::Kind::NextFrame: return true;
    // A small tolerance so float delays such as 0.1 over six frames of 1/60 s are not late.
    case Wait::Kind::Seconds: return time_.time + 1e-6 >= e.resumeAt;
    case Wait::Kind::RealSeconds: return time_.unscaledTime + 1e-6 >= e.resumeAt;
    case Wait::Kind::Until: return !e.wait.until || e.wait.until();
    case Wait::Kind::Nested: return true;
  }
  return true;
}

bool Scheduler::OwnerGone(const Entry& e) const {
  if (!e.hasOwner) return false;
  Component* c = e.owner.Get();
  // A disabled owner ends the routine for good; enabling it again does not bring it back.
  return !c || !c->isActiveAndEnabled();
}

void Scheduler::Tick() {
  ticking_ = true;
  // Routines started during this loop have had their first step already, so the count taken here
  // leaves them until the next tick.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.finished) continue;
    if (OwnerGone(e)) {
      e.finished = true;
      continue;
    }
    if (!Ready(e)) continue;
    if (!Advance(e)) e.finished = true;
  }
  ticking_ = false;
  std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

}  // namespace plat
