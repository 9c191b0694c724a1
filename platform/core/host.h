#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/window_placement.h"

namespace plat {

class Engine;
class Renderer;

// Where the game runs: a desktop window with sound, or nothing at all (headless). The host
// turns the system's events into the engine's input and app notifications.
class Host {
 public:
  virtual ~Host() = default;
  // Hands pending events to the engine; false once the player has closed the game.
  virtual bool Pump(Engine& engine) = 0;
  // Real seconds the next frame covers.
  virtual float NextDelta() = 0;
  // Shows the frame just drawn.
  virtual void Present() = 0;
  // The renderer that draws for this host (given away once).
  virtual std::unique_ptr<Renderer> TakeRenderer() = 0;
  virtual bool headless() const = 0;
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;

  // True while the game should stand still, as a phone app sent to the background does.
  virtual bool paused() const { return false; }
  // The window's pixels were lost since the last pump and want the last frame again.
  virtual bool exposed() const { return false; }
  // Where the window is now, to open it there next time; none without a window.
  virtual std::optional<WindowPlacement> placement() const { return std::nullopt; }
  // The picture the desktop shows for the window (straight-alpha RGBA, top row first).
  virtual void SetIcon(const std::vector<uint8_t>& rgba, int width, int height) {}
};

// No window and no device: a fixed 60 Hz clock, as fast as the CPU allows.
class HeadlessHost final : public Host {
 public:
  HeadlessHost(int width, int height) : width_(width), height_(height) {}
  bool Pump(Engine& engine) override { return true; }
  float NextDelta() override { return 1.0f / 60.0f; }
  void Present() override {}
  std::unique_ptr<Renderer> TakeRenderer() override;
  bool headless() const override { return true; }
  int drawableWidth() const override { return width_; }
  int drawableHeight() const override { return height_; }

 private:
  int width_, height_;
};

}  // namespace plat
