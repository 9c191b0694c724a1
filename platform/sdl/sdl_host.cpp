#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_renderer.h"

namespace plat {

std::unique_ptr<SdlHost> SdlHost::Create(const WindowOptions& options, std::string& error) {
  auto host = std::unique_ptr<SdlHost>(new SdlHost());
  host->window_ = SdlWindow::Create(options, error);
  if (!host->window_) return nullptr;
  std::string why;
  auto gl = GlRenderer::Create(why);
  if (!gl) {
    error = "the OpenGL renderer could not start: " + why;
    return nullptr;
  }
  host->software_ = gl->IsSoftware();
  host->renderer_ = std::move(gl);
  host->drawable_ = host->window_->DrawableSize();
  return host;
}

SdlHost::~SdlHost() {
  renderer_.reset();  // before the window: the window owns the GL context
  window_.reset();
}

// Ownership moves to the caller, and a second call returns null. The renderer must be destroyed
// before this host, whose window holds the GL context.
std::unique_ptr<Renderer> SdlHost::TakeRenderer() { return std::move(renderer_); }

bool SdlHost::Pump(Engine& engine) {
  events_.Clear();
  const bool windowOpen = window_->PollEvents(events_);
  const float h = static_cast<float>(events_.windowHeight);
  engine.SetScreenSize(Vec2(events_.windowWidth, events_.windowHeight));
  drawable_ = {events_.drawableWidth, events_.drawableHeight};
  if (events_.focusGained) focused_ = true;
  if (events_.focusLost) focused_ = false;
  if (events_.minimized) minimized_ = true;
  if (events_.restored) minimized_ = false;
  if (events_.focusGained) engine.NotifyFocus(true);
  if (events_.focusLost) engine.NotifyFocus(false);
  // A window out of focus stands still, as a phone app sent to the background does.
  const bool pause = minimized_ || !focused_;
  if (pause != paused_) {
    paused_ = pause;
    engine.NotifyPause(pause);
    if (!pause) started_ = false;  // the time away is not played
  }
  const bool open = !events_.quit && windowOpen;
  if (paused_) return open;  // what happens to a window in the background is not played
  for (Key key : events_.keys) engine.input().QueueKey(key);
  for (const PointerEvent& p : events_.pointer) {
    // The engine counts pixels from the lower left.
    const Vec2 pos(p.position.x, h - p.position.y);
    switch (p.type) {
      case PointerEvent::Type::Press:
        engine.input().QueuePress(pos);
        break;
      case PointerEvent::Type::Move:
        engine.input().QueueMove(pos);
        break;
      case PointerEvent::Type::Release:
        engine.input().QueueRelease(pos);
        break;
    }
  }
  return open;
}

std::optional<WindowPlacement> SdlHost::placement() const {
  // A fullscreen or maximised window says nothing about the size it should open at.
  const Uint32 flags = SDL_GetWindowFlags(window_->Handle());
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
               SDL_WINDOW_MINIMIZED)) {
    return std::nullopt;
  }
  WindowPlacement p;
  SDL_GetWindowPosition(window_->Handle(), &p.x, &p.y);
  SDL_GetWindowSize(window_->Handle(), &p.width, &p.height);
  return p;
}

void SdlHost::SetIcon(const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_->Handle(), surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

float SdlHost::NextDelta() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    // The first call has no earlier time to measure from, so it assumes a 60 Hz frame.
    return 1.0f / 60.0f;
  }
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  // A stall of three seconds is reported as 0.25 s and the rest is dropped, so the game does not
  // leap ahead.
  return std::clamp(dt, 0.0f, 0.25f);
}

void SdlHost::Present() {
  // A software rasteriser takes the next frame while it still draws this one and keeps the
  // buffers of every frame queued: without this wait its peak memory is 20-30 MB higher.
  // A hardware driver bounds its own queue, and waiting would only lose the overlap of
  // CPU and GPU work.
  if (software_) glFinish();
  window_->Swap();
}

}  // namespace plat
