#pragma once

#include <deque>
#include <optional>

#include "platform/core/math.h"

namespace plat {

// The keys the game answers to. Escape is also what a phone's back button sends.
enum class Key { Escape };

// Pointer state for one frame: the mouse or the first finger, positions in screen pixels
// with the origin at the bottom left. Events are queued by the window or a script and
// applied at the start of a frame, at most one press or release per frame so a quick tap
// is still seen as down in one frame and up in the next. Keys are queued the same way and
// seen down for one frame each, one key a frame.
class Input {
 public:
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
  Vec2 mousePosition() const { return position_; }

  void QueuePress(Vec2 pixels);
  void QueueMove(Vec2 pixels);
  void QueueRelease(Vec2 pixels);
  void QueueRelease() { QueueRelease(lastQueued_); }
  bool HasQueuedEvents() const { return !queue_.empty() || !keys_.empty(); }

  bool GetKeyDown(Key key) const { return keyDown_ == key; }
  void QueueKey(Key key) { keys_.push_back(key); }

  void BeginFrame();

 private:
  enum class Kind { Press, Move, Release };
  struct Event {
    Kind kind;
    Vec2 position;
  };

  std::deque<Event> queue_;
  std::deque<Key> keys_;
  std::optional<Key> keyDown_;
  Vec2 position_{0.0f};
  Vec2 lastQueued_{0.0f};
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
};

}  // namespace plat
