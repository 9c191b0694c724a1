#pragma once

#include <cstdint>

#include "platform/sdl/sdl_window.h"

namespace plat {

// The game is played with one pointer: the mouse, or the first finger down. While a finger is
// down, other fingers and the mouse are ignored until it lifts; while the mouse button is held,
// fingers are ignored until it is released.
class PrimaryPointer {
 public:
  // True when the event comes from the pointer that drives the game.
  bool Accept(const PointerEvent& event);

 private:
  enum class Owner { None, Mouse, Finger };
  Owner owner_ = Owner::None;
  int64_t finger_ = 0;
};

}  // namespace plat
