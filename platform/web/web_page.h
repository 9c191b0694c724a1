#pragma once

#include <functional>

// What the browser build asks of the page around it (see web_pre.js).
namespace plat::web {

// Hands the frames to the browser: `frame` runs once per animation frame, with the work that a
// desktop does on threads done in slices after it, until it returns false; then `finished`
// runs once. Returns at once; the page keeps the program alive.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finished);

// Writes the data folder's files through to IndexedDB (only what changed). Calls while a write
// is under way are folded into one more write after it. The main loop also calls it every few
// seconds, for the files that change between saves.
void SaveDataFolder();

// Stops or restarts the page's sound device (the game's own sounds pause with the game).
void PauseSoundDevice(bool paused);

// Tells the page how the game ended (0: it quit; otherwise the exit status of a failed start).
void ReportExit(int status);

}  // namespace plat::web
