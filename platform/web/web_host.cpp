// The browser's window host: the desktop's SDL host on the page's canvas (WebGL 2), which also
// pauses the game the moment the page is hidden, without waiting for the next frame: a hidden
// page gets no frames until it is shown again.
#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/host.h"
#include "platform/render/renderer.h"
#include "platform/sdl/sdl_host.h"
#include "platform/web/web_page.h"

namespace plat {
namespace {

class WebHost final : public Host {
 public:
  explicit WebHost(std::unique_ptr<SdlHost> host) : host_(std::move(host)) {
    SDL_AddEventWatch(&WebHost::Watch, this);
  }
  ~WebHost() override { SDL_DelEventWatch(&WebHost::Watch, this); }

  bool Pump(Engine& engine) override { return host_->Pump(engine); }
  bool paused() const override { return host_->paused(); }
  bool exposed() const override { return host_->exposed(); }
  int windowWidth() const override { return host_->windowWidth(); }
  int windowHeight() const override { return host_->windowHeight(); }
  float NextDelta() override { return host_->NextDelta(); }
  void Present() override { host_->Present(); }
  std::unique_ptr<Renderer> TakeRenderer() override { return host_->TakeRenderer(); }
  bool headless() const override { return false; }
  int drawableWidth() const override { return host_->drawableWidth(); }
  int drawableHeight() const override { return host_->drawableHeight(); }

 private:
  static int Watch(void* self, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 1;
    const auto what = event->window.event;
    if (what != SDL_WINDOWEVENT_HIDDEN && what != SDL_WINDOWEVENT_SHOWN) return 1;
    const bool hidden = what == SDL_WINDOWEVENT_HIDDEN;
    if (Engine* engine = Engine::CurrentOrNull()) {
      static_cast<WebHost*>(self)->host_->SetHidden(*engine, hidden);
    }
    web::PauseSoundDevice(hidden);
    // A phone may close a hidden page without warning: what was written since the last save
    // (the analytics log) goes to IndexedDB now.
    if (hidden) web::SaveDataFolder();
    return 1;
  }

  std::unique_ptr<SdlHost> host_;
};

}  // namespace

std::unique_ptr<Host> CreateWindowHost(const WindowRequest& request, std::string& error) {
  WindowOptions options;
  options.width = request.width;
  options.height = request.height;
  options.glesOnly = true;  // WebGL 2
  auto host = SdlHost::Create(options, error);
  if (!host) return nullptr;
  return std::make_unique<WebHost>(std::move(host));
}

}  // namespace plat
