#include "platform/sdl/sdl_host.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_renderer.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/sdl/raster_threads.h"
#endif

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
  host->renderer_ = std::move(gl);
  host->drawable_ = host->window_->DrawableSize();
  return host;
}

SdlHost::~SdlHost() {
  renderer_.reset();  // before the window: the window owns the GL context
  window_.reset();
}

std::unique_ptr<Renderer> SdlHost::TakeRenderer() { return std::move(renderer_); }

bool SdlHost::Pump(Engine& engine) {
  events_.Clear();
  const bool open = window_->PollEvents(events_);
  const float h = static_cast<float>(events_.windowHeight);
  engine.SetScreenSize(Vec2(events_.windowWidth, events_.windowHeight));
  drawable_ = {events_.drawableWidth, events_.drawableHeight};
  for (const PointerEvent& p : events_.pointer) {
    if (!primary_.Accept(p)) continue;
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
  if (events_.focusGained) engine.NotifyFocus(true);
  if (events_.focusLost) engine.NotifyFocus(false);
  if (events_.minimized) SetPaused(engine, true);
  if (events_.restored) SetPaused(engine, false);
  return open && !events_.quit;
}

void SdlHost::SetPaused(Engine& engine, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine.NotifyPause(paused);
}

float SdlHost::NextDelta() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return 1.0f / 60.0f;
  }
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return std::clamp(dt, 0.0f, 0.25f);
}

void SdlHost::Present() {
#if defined(__EMSCRIPTEN__)
  // The browser shows the canvas when the frame's callback returns.
  window_->Swap();
#else
  // Let the frame finish before the next is queued: a software driver otherwise keeps
  // queuing frames and its memory grows with them.
  glFinish();
  window_->Swap();
  // The rasteriser's threads name themselves once running, so look again for a few frames.
  if (spreadTries_ < kSpreadTries) {
    ++spreadTries_;
    const RasterThreadSpread spread = SpreadRasterThreads();
    if (spread.threads > 0 || !spread.error.empty()) spreadTries_ = kSpreadTries;
    if (!spread.error.empty()) {
      Log::Warning("placing the software rasteriser's threads: " + spread.error);
    } else if (spread.spread > 0) {
      Log::Info("software rasteriser: " + std::to_string(spread.spread) +
                " threads on cores of their own" +
                (spread.callerKept ? ", the game's thread on others" : ""));
    }
  }
#endif
}

}  // namespace plat
