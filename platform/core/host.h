#pragma once

#include <memory>
#include <string>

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

// The host with a window: a desktop window, or the page's canvas in the browser. Null and one
// line saying why when there is none.
std::unique_ptr<Host> CreateWindowHost(int width, int height, std::string& error);

}  // namespace plat
