/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into one WindowEvents
 * batch per poll. Create walks a list of context requests, making a fresh window for each until
 * one yields a context it accepts, and leaves that context current. PollEvents then clears the
 * caller's batch, translates what is queued and writes the sizes last. The window and context
 * belong to the SdlWindow, so the context must not be used after it is destroyed.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl_renderer.h"

namespace plat {
namespace {

// Shared by the failures that mean nobody could see a window; Create uses it when the user has not
// picked a video driver.
std::string NoDisplay(const std::string& reason) {
  return "no display found (SDL: " + reason + "); run with --headless, or set SDL_VIDEODRIVER";
}

// One attempt in Create's fallback list: the API to ask for and the samples per pixel, 0 meaning
// no multisampling.
struct ContextRequest {
  bool gles;
  int samples;
};

// Must run before SDL_CreateWindow, because the window's pixel format is picked from these
// attributes. The reset keeps values from the previous attempt out of this one.
void SetAttributes(const ContextRequest& req) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      req.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, req.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, req.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, req.samples);
}

// Shrinks a window that would not fit the screen, keeping its shape.
void FitToDisplay(int& w, int& h) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // The cap of 1 means a window is never enlarged. With 1366x728 usable, 540x960 gets min(2.40,
  // 0.72) = 0.72 and becomes 389x691, leaving a margin of 5% of the height.
  const float scale = std::min(1.0f, std::min(usable.w * 0.95f / w, usable.h * 0.95f / h));
  if (scale < 1.0f) {
    w = static_cast<int>(w * scale);
    h = static_cast<int>(h * scale);
  }
}

// A window whose top strip lies on no display could not be grabbed and moved back.
bool OnSomeDisplay(glm::ivec2 position, int w) {
  // Any vertical overlap with the 48-high strip counts, but 64 units of width must show. A
  // 540-wide window at x = -480 on a display starting at 0 shows 60 and is refused; at x = -476 it
  // shows 64 and passes.
  const SDL_Rect strip{position.x, position.y, w, 48};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect usable, overlap;
    if (SDL_GetDisplayUsableBounds(i, &usable) == 0 &&
        SDL_IntersectRect(&strip, &usable, &overlap) && overlap.w >= 64) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Leaves the size fields alone, since PollEvents rewrites them through FillSizes at its end.
void WindowEvents::Clear() {
  pointer.clear();
  keys.clear();
  quit = resized = exposed = focusGained = focusLost = minimized = restored = false;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error) {
  const char* driverEnv = std::getenv("SDL_VIDEODRIVER");
  // A variable set to an empty string counts as not chosen. A chosen driver also changes what
  // follows: an invisible one is accepted, the requested size is not fitted to the display, and
  // errors stop suggesting another driver.
  const bool driverChosen = driverEnv && *driverEnv;
  // Touches arrive as touch events; the mouse copies SDL would add are not wanted.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!options.appId.empty()) {
    // SDL reads these from the environment when it makes the window; one set by the user stays.
    setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = driverChosen ? std::string("cannot start video (SDL: ") + SDL_GetError() + ")"
                         : NoDisplay(SDL_GetError());
    return nullptr;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  // Without a display SDL quietly falls back to an invisible window; nobody would see it.
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = NoDisplay("only the " + driver + " video driver is available");
    return nullptr;
  }

  std::unique_ptr<SdlWindow> win(new SdlWindow());
  win->driver_ = driver;
  // The floor of 64 also keeps FitToDisplay from dividing by zero.
  int w = std::max(options.width, 64), h = std::max(options.height, 64);
  if (!options.fullscreen && !driverChosen) FitToDisplay(w, h);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (options.position && OnSomeDisplay(*options.position, w)) {
    x = options.position->x;
    y = options.position->y;
  }

  // Order is preference: desktop core before ES, and 4x before none within each. With the default
  // options that gives core 4x, core, ES 4x, ES; with glesOnly it is ES 4x, ES.
  std::vector<ContextRequest> requests;
  for (bool gles : {false, true}) {
    if (!gles && options.glesOnly) continue;
    if (options.multisample) requests.push_back({gles, 4});
    requests.push_back({gles, 0});
  }
  std::string lastError;
  // Tells a missing display from a refused context: once one window has opened, a display exists
  // and the error speaks of OpenGL instead.
  bool windowFailedEveryTime = true;
  for (const ContextRequest& req : requests) {
    SetAttributes(req);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!window) {
      lastError = SDL_GetError();
      continue;
    }
    windowFailedEveryTime = false;
    // SDL makes the new context current as well, which lets the software check below ask the
    // driver about it.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      lastError = SDL_GetError();
      SDL_DestroyWindow(window);
      continue;
    }
    // A software rasteriser pays for every sample on the CPU: a frame costs about twice
    // as much with 4x, so take the next request unless asked to keep it.
    if (req.samples > 0 && !options.multisampleOnSoftware && IsSoftwareRasteriser()) {
      SDL_GL_DeleteContext(context);
      SDL_DestroyWindow(window);
      continue;
    }
    win->window_ = window;
    win->context_ = context;
    win->gles_ = req.gles;
    break;
  }
  if (!win->window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (windowFailedEveryTime && !driverChosen) {
      error = NoDisplay(lastError);
    } else {
      error = "cannot create an OpenGL 3.3 or OpenGL ES 3.0 context (SDL: " + lastError + ")";
    }
    return nullptr;
  }
  SDL_GL_MakeCurrent(win->window_, win->context_);
  int samples = 0;
  // Reads back what the context really has, which may differ from the number requested.
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  win->samples_ = samples;
  win->SetVsync(options.vsync);
  return win;
}

SdlWindow::~SdlWindow() {
  // The context goes before the window it was made for, and both before the video subsystem.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::FillSizes(WindowEvents& events) const {
  const glm::ivec2 ws = WindowSize(), ds = DrawableSize();
  events.windowWidth = ws.x;
  events.windowHeight = ws.y;
  events.drawableWidth = ds.x;
  events.drawableHeight = ds.y;
}

bool SdlWindow::PollEvents(WindowEvents& events) {
  events.Clear();
  SDL_Event e;
  // Taken once up front to scale finger positions for the whole batch.
  const glm::ivec2 ws = WindowSize();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        events.quit = true;
        break;
      // Mobile systems report going to the background and coming back as app events; they share
      // the flags of a minimized window, so callers handle one pause and resume.
      case SDL_APP_WILLENTERBACKGROUND:
        events.minimized = true;
        events.restored = false;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        events.restored = true;
        events.minimized = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            events.resized = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            events.exposed = true;
            break;
          // Of a change and its undoing within one poll, the last one stands.
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.focusGained = true;
            events.focusLost = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            events.focusLost = true;
            events.focusGained = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            events.minimized = true;
            events.restored = false;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            events.restored = true;
            events.minimized = false;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        // Skipping repeats comes before the F11 test, or holding the key would flip fullscreen
        // back and forth.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
          SetFullscreen(!IsFullscreen());
          // Reported here directly, so the caller sees a resize in this batch without waiting for
          // SDL's own size event.
          events.resized = true;
        } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          events.keys.push_back(Key::Escape);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events made from touches are dropped, since the finger events below already report
        // them and a tap would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        events.pointer.push_back({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Press
                                                                : PointerEvent::Type::Release,
                                  Vec2(e.button.x, e.button.y), false, 0});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        events.pointer.push_back(
            {PointerEvent::Type::Move, Vec2(e.motion.x, e.motion.y), false, 0});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const PointerEvent::Type type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Press
                                        : e.type == SDL_FINGERUP ? PointerEvent::Type::Release
                                                                 : PointerEvent::Type::Move;
        // Finger positions come normalised to the window.
        events.pointer.push_back({type, Vec2(e.tfinger.x * ws.x, e.tfinger.y * ws.y), true,
                                  static_cast<int64_t>(e.tfinger.fingerId)});
        break;
      }
      default:
        break;
    }
  }
  // Runs after the loop so the sizes include a fullscreen switch made inside it.
  FillSizes(events);
  // The batch is complete even when this returns false, so events that came with the quit can
  // still be read.
  return !events.quit;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void SdlWindow::SetVsync(bool on) {
  // A driver that refuses to turn vsync off is passed over silently; the warning is for a request
  // to turn it on.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) {
    Log::Warning(std::string("vsync is not available: ") + SDL_GetError());
  }
}

void SdlWindow::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
  }
}

bool SdlWindow::IsFullscreen() const {
  // The desktop flag includes the bit of plain fullscreen, so a nonzero result covers either kind.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace plat
