/*
 * Checks that SDL's start-up failures and its event queue come out as the error text and the
 * WindowEvents the engine reads. One test hides displays from SDL through the environment and
 * inspects the message. The others share a fixture that opens a small offscreen window, push
 * made-up events into SDL's queue and compare what the next PollEvents call reports. SDL has a
 * single queue for the whole process, so the fixture empties it before each test body.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/sdl_window.h"

namespace plat {
namespace {

// Sets or clears an environment variable for one scope, then puts it back.
class ScopedEnv {
 public:
  // The old value is copied because setenv or unsetenv may invalidate the pointer getenv returned.
  // The name is kept as a bare pointer and must outlive this object, as a string literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist, which differs from one set to an empty
    // text, so it is removed again.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlWindowTest, NoDisplayPointsToHeadless) {
  const auto emptyRuntime = std::filesystem::temp_directory_path() / "olfactra_no_display";
  std::filesystem::create_directories(emptyRuntime);
  // Unsetting WAYLAND_DISPLAY is not enough: a Wayland client then tries a default socket name in
  // XDG_RUNTIME_DIR, so that points at an empty directory.
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      driver("SDL_VIDEODRIVER", nullptr), runtime("XDG_RUNTIME_DIR", emptyRuntime.c_str());
  std::string error;
  auto window = SdlWindow::Create(WindowOptions{}, error);
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(error.find("no display found"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "the reason should be one line";
}

class SdlWindowEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    // This guard ends with SetUp. SDL reads the variable when video starts inside Create, so the
    // window keeps the offscreen driver afterwards.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    WindowOptions options;
    options.width = 100;
    options.height = 200;
    options.multisample = false;
    std::string error;
    window_ = SdlWindow::Create(options, error);
    // The skip returns from SetUp and the test body does not run, so window_ is never used while
    // null.
    if (!window_) GTEST_SKIP() << "no offscreen window: " << error;
    WindowEvents drain;
    window_->PollEvents(drain);
  }

  // The motion and button records share storage in SDL_Event, so only the one that matches the
  // type is filled. The button argument is ignored for motion.
  static void PushMouse(Uint32 type, int x, int y, Uint8 button, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    SDL_PushEvent(&e);
  }
  static void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowEventsTest, ReportsPrimaryPointerAndTouchInWindowPixels) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT);
  PushMouse(SDL_MOUSEMOTION, 12, 24, 0);
  PushMouse(SDL_MOUSEBUTTONUP, 12, 24, SDL_BUTTON_RIGHT);  // not the primary button
  PushMouse(SDL_MOUSEBUTTONUP, 14, 26, SDL_BUTTON_LEFT);
  PushMouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a touch copy
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // SDL gives finger positions as fractions of the window: 0.5 of 100 and 0.25 of 200 both make
  // 50.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  finger.tfinger.fingerId = 7;
  SDL_PushEvent(&finger);

  WindowEvents events;
  EXPECT_TRUE(window_->PollEvents(events));
  // Six events went in and four come out: the right-button release and the mouse press SDL marks
  // as made from a touch are left out.
  ASSERT_EQ(events.pointer.size(), 4u);
  using Type = PointerEvent::Type;
  EXPECT_EQ(events.pointer[0].type, Type::Press);
  EXPECT_EQ(events.pointer[0].position, Vec2(10, 20));
  EXPECT_EQ(events.pointer[1].type, Type::Move);
  EXPECT_EQ(events.pointer[2].type, Type::Release);
  EXPECT_EQ(events.pointer[2].position, Vec2(14, 26));
  EXPECT_FALSE(events.pointer[2].touch);
  EXPECT_EQ(events.pointer[3].type, Type::Press);
  EXPECT_TRUE(events.pointer[3].touch);
  EXPECT_EQ(events.pointer[3].finger, 7);
  EXPECT_EQ(events.pointer[3].position, Vec2(50, 50));
  EXPECT_EQ(events.windowWidth, 100);
  EXPECT_EQ(events.windowHeight, 200);
  // On a high-DPI screen the drawable has more pixels than the window, so only a lower bound
  // holds.
  EXPECT_GE(events.drawableWidth, 100);
}

TEST_F(SdlWindowEventsTest, ReportsFocusPauseAndQuit) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  WindowEvents events;
  EXPECT_TRUE(window_->PollEvents(events));
  EXPECT_TRUE(events.focusLost);
  EXPECT_TRUE(events.minimized);
  EXPECT_FALSE(events.restored);

  PushWindow(SDL_WINDOWEVENT_RESTORED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // False means quit was requested, yet the rest of the queue is still reported in the same call.
  EXPECT_FALSE(window_->PollEvents(events));
  EXPECT_TRUE(events.quit);
  EXPECT_TRUE(events.restored);
  EXPECT_TRUE(events.focusGained);
  EXPECT_FALSE(events.focusLost) << "each poll starts afresh";
}

TEST_F(SdlWindowEventsTest, EscapeAndThePhonesBackKeyArriveOncePerPress) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_a}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  SDL_Event held{};
  held.type = SDL_KEYDOWN;
  held.key.keysym.sym = SDLK_ESCAPE;
  held.key.repeat = 1;  // the key held down
  SDL_PushEvent(&held);
  WindowEvents events;
  window_->PollEvents(events);
  // Four key events give two entries: the letter has no place in the list, and the repeat is not a
  // new press.
  EXPECT_EQ(events.keys, (std::vector<Key>{Key::Escape, Key::Escape}));
  window_->PollEvents(events);
  EXPECT_TRUE(events.keys.empty());
}

}  // namespace
}  // namespace plat
