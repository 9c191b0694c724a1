#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"

struct SDL_Window;

namespace plat {

struct WindowOptions {
  int width = 540, height = 960;
  bool fullscreen = false;
  std::string title = "Olfactra";
  // The name the desktop matches to the game's menu entry and icon (X11 class, Wayland app id).
  std::string appId = "org.olfactra.Olfactra";
  // Top-left corner in screen coordinates; centred when unset or off every display.
  std::optional<glm::ivec2> position;
  bool vsync = false;
  bool multisample = true;             // asks for 4x MSAA, taking none if the driver refuses
  bool multisampleOnSoftware = false;  // keep 4x MSAA on llvmpipe too, at about twice the cost
  bool glesOnly = false;               // skip desktop OpenGL, as a phone would
};

// The primary button or a finger. Positions are window pixels, origin top-left.
struct PointerEvent {
  enum class Type { Press, Move, Release };
  Type type = Type::Move;
  Vec2 position{0.0f};
  bool touch = false;
  int64_t finger = 0;  // the touch finger's id; 0 for the mouse
};

// What happened since the last poll. Sizes are always current, changed or not.
struct WindowEvents {
  std::vector<PointerEvent> pointer;
  std::vector<Key> keys;  // presses, not repeats
  bool quit = false;
  bool resized = false;
  bool exposed = false;  // the window's pixels were lost and need drawing again
  bool focusGained = false, focusLost = false;
  bool minimized = false, restored = false;  // pause and resume
  int windowWidth = 0, windowHeight = 0;
  int drawableWidth = 0, drawableHeight = 0;  // pixels the renderer draws; larger on high DPI

  void Clear();
};

// A resizable, high-DPI aware portrait window with an OpenGL 3.3 core context (OpenGL ES 3.0
// where core is refused). Destroy the renderer before the window: it owns the context.
class SdlWindow {
 public:
  // Returns nullptr and one line saying why; with no display at all the line says to run
  // with --headless.
  static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Fills events with everything pending; F11 toggles fullscreen here. False once quit.
  bool PollEvents(WindowEvents& events);
  void Swap();

  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  void SetVsync(bool on);
  void SetFullscreen(bool on);
  bool IsFullscreen() const;

  bool IsGles() const { return gles_; }
  int Samples() const { return samples_; }
  const std::string& VideoDriver() const { return driver_; }
  SDL_Window* Handle() const { return window_; }

 private:
  SdlWindow() = default;
  void FillSizes(WindowEvents& events) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  int samples_ = 0;
  std::string driver_;
};

}  // namespace plat
