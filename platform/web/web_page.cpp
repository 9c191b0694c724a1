#include "platform/web/web_page.h"

#include <emscripten.h>

#include <utility>

#include "platform/core/background_work.h"

// In web_library.js.
extern "C" {
void olfactra_page_first_frame();
void olfactra_page_save();
void olfactra_page_sound_paused(int paused);
void olfactra_page_exit(int status);
}

namespace plat::web {
namespace {

// Of each 60 Hz frame, what the sliced background work may take after the game's own.
constexpr double kSliceSeconds = 0.004;
// The save is written through at every commit; the other files of the data folder (the
// analytics log) at most this long after they changed.
constexpr double kSaveEveryMs = 3000.0;
double lastSaveMs = 0.0;

struct Loop {
  std::function<bool()> frame;
  std::function<void()> finished;
  bool shown = false;
};

Loop& TheLoop() {
  static Loop loop;
  return loop;
}

void Tick() {
  Loop& loop = TheLoop();
  if (!loop.frame()) {
    emscripten_cancel_main_loop();
    if (loop.finished) loop.finished();
    return;
  }
  if (!loop.shown) {
    loop.shown = true;
    olfactra_page_first_frame();
  }
  BackgroundWork::RunSlices(kSliceSeconds);
  if (emscripten_get_now() - lastSaveMs >= kSaveEveryMs) SaveDataFolder();
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
  Loop& loop = TheLoop();
  loop.frame = std::move(frame);
  loop.finished = std::move(finished);
  // 0 frames a second: the browser's animation frames, which also stop while the page is hidden.
  emscripten_set_main_loop(Tick, 0, 0);
}

void SaveDataFolder() {
  lastSaveMs = emscripten_get_now();
  olfactra_page_save();
}

void PauseSoundDevice(bool paused) { olfactra_page_sound_paused(paused ? 1 : 0); }

void ReportExit(int status) { olfactra_page_exit(status); }

}  // namespace plat::web
