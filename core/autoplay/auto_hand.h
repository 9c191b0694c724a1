#pragma once

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace plat {
class Engine;
class RectTransform;
}  // namespace plat

// The built-in player's finger: it feeds press, move and release into the game's pointer
// input, the same queue the mouse and touch fill, and in a window it is drawn as a small
// hand over everything, its fingertip where it touches.
class AutoHand {
 public:
  AutoHand(plat::Engine& engine, bool drawn);
  ~AutoHand();
  AutoHand(const AutoHand&) = delete;
  AutoHand& operator=(const AutoHand&) = delete;

  plat::Vec2 position() const { return position_; }
  bool down() const { return down_; }

  // Each reaches the game on its next frame.
  void Press(plat::Vec2 screen);
  void MoveTo(plat::Vec2 screen);
  void Release();

  // Keeps the drawn hand on the fingertip; once a frame.
  void Draw();

  // Above the ad card, which draws above every screen.
  static constexpr int kSortOrder = 32100;

 private:
  void MakeDrawing();

  plat::Engine& engine_;
  bool drawn_;
  plat::Vec2 position_{0.0f};
  bool down_ = false;
  plat::Ref<plat::RectTransform> picture_;
};
