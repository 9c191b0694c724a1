/*
 * Turns queued pointer and key events into one frame's state. The Queue methods only append;
 * BeginFrame then consumes events up to the first press or release that changes held_, leaving the
 * rest for later frames.
 */
#include "platform/core/input.h"

namespace plat {

void Input::QueuePress(Vec2 pixels) {
  queue_.push_back({Kind::Press, pixels});
  lastQueued_ = pixels;
}

void Input::QueueMove(Vec2 pixels) {
  queue_.push_back({Kind::Move, pixels});
  lastQueued_ = pixels;
}

void Input::QueueRelease(Vec2 pixels) {
  queue_.push_back({Kind::Release, pixels});
  lastQueued_ = pixels;
}

void Input::BeginFrame() {
  // Down and up last one frame, while held_ and position_ carry over.
  down_ = false;
  up_ = false;
  keyDown_.reset();
  if (!keys_.empty()) {
    keyDown_ = keys_.front();
    keys_.pop_front();
  }
  // Moves are merged; a press or release ends this frame's batch.
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (e.kind == Kind::Move) {
      position_ = e.position;
      queue_.pop_front();
      continue;
    }
    if (e.kind == Kind::Press) {
      if (held_) {  // a press while held: treat as a move
        position_ = e.position;
        queue_.pop_front();
        continue;
      }
      position_ = e.position;
      down_ = true;
      held_ = true;
    } else {
      // A release with no press before it is dropped without moving the pointer.
      if (!held_) {
        queue_.pop_front();
        continue;
      }
      position_ = e.position;
      up_ = true;
      held_ = false;
    }
    queue_.pop_front();
    break;
  }
}

}  // namespace plat
