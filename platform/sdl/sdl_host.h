#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/host.h"
#include "platform/sdl/sdl_window.h"

namespace plat {

class GlRenderer;

// The desktop game: an SDL window with an OpenGL renderer; the mouse is the finger.
class SdlHost final : public Host {
 public:
  // Null and one line saying why when no window can be made.
  static std::unique_ptr<SdlHost> Create(const WindowOptions& options, std::string& error);
  ~SdlHost() override;

  bool Pump(Engine& engine) override;
  float NextDelta() override;
  void Present() override;
  std::unique_ptr<Renderer> TakeRenderer() override;
  bool headless() const override { return false; }
  int drawableWidth() const override { return drawable_.x; }
  int drawableHeight() const override { return drawable_.y; }
  bool paused() const override { return paused_; }
  bool exposed() const override { return events_.exposed; }
  std::optional<WindowPlacement> placement() const override;
  void SetIcon(const std::vector<uint8_t>& rgba, int width, int height) override;
  SdlWindow& window() { return *window_; }

 private:
  SdlHost() = default;

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Renderer> renderer_;
  WindowEvents events_;
  glm::ivec2 drawable_{0};
  std::chrono::steady_clock::time_point last_;
  bool started_ = false;
  bool paused_ = false;
  bool software_ = false;  // the context draws on the CPU
  bool focused_ = true;  // until told otherwise: a window that never gets focus still plays
  bool minimized_ = false;
};

}  // namespace plat
