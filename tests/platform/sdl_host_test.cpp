/*
 * Covers the stored window placement and the host that joins an SDL window to the engine. The
 * placement test writes and reads JSON in a temporary directory. The host tests push SDL events,
 * call Pump to carry them into the engine, and then look at the paused state, the engine's input
 * queue and the next time step. Nothing takes effect between a push and the following Pump.
 */
#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/window_placement.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "tests/support/test_support.h"

namespace plat {
namespace {

TEST(WindowPlacementTest, KeepsWhatWasWrittenAndRefusesWhatCannotBeAWindow) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "window.json";
  EXPECT_FALSE(ReadWindowPlacement(file)) << "no file yet";
  // A negative x is valid, since a window may sit on a monitor to the left of the main one.
  const WindowPlacement placed{-20, 35, 600, 1000};
  ASSERT_TRUE(WriteWindowPlacement(file, placed));
  EXPECT_EQ(ReadWindowPlacement(file), placed);

  // Each entry breaks one thing: the syntax, the outer type, a missing height, a width too small,
  // a height too large, a number given as text, a fraction, and a position out of range.
  const char* bad[] = {
      "not json",
      "[1, 2, 3, 4]",
      R"({"x": 1, "y": 2, "width": 600})",
      R"({"x": 1, "y": 2, "width": 10, "height": 900})",
      R"({"x": 1, "y": 2, "width": 600, "height": 99999})",
      R"({"x": "1", "y": 2, "width": 600, "height": 900})",
      R"({"x": 1.5, "y": 2, "width": 600, "height": 900})",
      R"({"x": 1, "y": 9000000, "width": 600, "height": 900})",
  };
  for (const char* text : bad) {
    // The temporary stream truncates the file and closes at the end of this statement, so the
    // whole text is on disk before the read below.
    std::ofstream(file) << text;
    EXPECT_FALSE(ReadWindowPlacement(file)) << text;
  }
  // The parent directory does not exist, and writing reports failure instead of creating it.
  EXPECT_FALSE(WriteWindowPlacement(dir.path() / "missing" / "window.json", placed));
}

class SdlHostTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    if (old) oldDriver_ = old;
    // The driver stays set until TearDown, so it covers the host's whole life.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = 120;
    options.height = 200;
    options.multisample = false;
    std::string error;
    host_ = SdlHost::Create(options, error);
    if (!host_) GTEST_SKIP() << "no offscreen window: " << error;
    // Uses up events left from opening the window, so a test's first Pump sees only what the test
    // pushed.
    host_->Pump(engine());
  }
  void TearDown() override {
    // TearDown also runs after a skip, when host_ is null and reset does nothing. The host goes
    // before the variable is restored and before the base fixture's engine is destroyed.
    host_.reset();
    if (oldDriver_.empty()) {
      unsetenv("SDL_VIDEODRIVER");
    } else {
      setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
    }
  }
  static void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  // Sends a left press and an Escape key together, so both kinds of input are checked at once.
  static void PushClick() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 10;
    SDL_PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&k);
  }

  std::unique_ptr<SdlHost> host_;
  std::string oldDriver_;
};

TEST_F(SdlHostTest, LosingFocusPausesUntilFocusComesBackAndDropsInputMeanwhile) {
  struct AppProbe : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  };
  auto* probe = engine().scene().CreateObject("probe")->AddComponent<AppProbe>();
  host_->NextDelta();
  EXPECT_FALSE(host_->paused()) << "a window that was never told of focus plays";

  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  host_->Pump(engine());
  EXPECT_TRUE(host_->paused());
  PushClick();
  host_->Pump(engine());
  EXPECT_FALSE(engine().input().HasQueuedEvents()) << "taps and keys in the background are dropped";

  // Focus and minimising are tracked apart: the game resumes only when the window has focus and is
  // not minimised.
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  host_->Pump(engine());
  EXPECT_TRUE(host_->paused()) << "still minimised";
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  // The click shares a Pump with the restore and is kept, because the host is no longer paused.
  PushClick();
  host_->Pump(engine());
  EXPECT_FALSE(host_->paused());
  EXPECT_TRUE(engine().input().HasQueuedEvents());
  // Four window events across three pumps give one pause and one resume; a hook runs only when the
  // combined state changes.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_FLOAT_EQ(host_->NextDelta(), 1.0f / 60.0f) << "the time away is not played";
}

TEST_F(SdlHostTest, ThePlacementIsTheWindowsSizeAndPosition) {
  SDL_SetWindowPosition(host_->window().Handle(), 30, 40);
  const auto placement = host_->placement();
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->width, 120);
  EXPECT_EQ(placement->height, 200);
  EXPECT_EQ(placement->x, 30);
  EXPECT_EQ(placement->y, 40);
  host_->window().SetFullscreen(true);
  ASSERT_TRUE(host_->window().IsFullscreen());
  EXPECT_FALSE(host_->placement()) << "a fullscreen window says nothing of its own size";
}

}  // namespace
}  // namespace plat
