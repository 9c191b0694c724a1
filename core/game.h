#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/autoplay/autoplay_skill.h"
#include "core/data_dir.h"
#include "data/save/json_data.h"
#include "services/ad_mode.h"

namespace plat {
class DirLock;
class Engine;
class ComponentRegistry;
class Host;
class RenderSystem;
class HapticMotor;
}  // namespace plat

// Everything the command line can ask of a run.
struct GameOptions {
  std::filesystem::path dataDir;    // empty: the default data folder
  std::filesystem::path assetsDir;  // empty: the assets the build was made from
  bool headless = false;
  int frames = -1;  // -1: until the player quits
  std::optional<uint64_t> seed;
  std::optional<Language> language;
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowSizeGiven = false;      // --window: this size, not the one the last run kept
  std::filesystem::path screenshot;  // written after the last frame of --frames
  std::filesystem::path script;      // a scripted run (see ScriptRunner)
  bool stats = false;                // collect frame times for StatsLine()
  AdMode ads = AdMode::Fill;         // what the local ad provider does
  int autoplay = 0;                  // levels the built-in player plays; 0: a person plays
  AutoplaySkill skill = AutoplaySkill::Perfect;
  std::filesystem::path shots;  // the built-in player's pictures of each step (a window only)
};

class AutoPlayer;
class ScriptRunner;

// A start that cannot go on; the text says which file or folder and why.
class StartError : public std::runtime_error {
 public:
  StartError(int exitCode, const std::string& what) : std::runtime_error(what), code(exitCode) {}
  int code;
};

// Makes every component type of the game known to templates.
void RegisterGameComponents(plat::ComponentRegistry& registry);

// One run of the game: the engine, the data folder and the shop scene.
class Game {
 public:
  explicit Game(GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Prepares the data folder, the save store and the scene; throws StartError.
  void Boot();
  // One frame of dt seconds; content faults found while playing become a StartError.
  void Frame(float dt);
  // One turn of the loop: the host's events, the script, one frame, a screenshot if due and the
  // picture shown. False once the run is over: the frame count reached, a quit asked for, the
  // window closed, or a headless script at its end. For a loop driven from outside, as a
  // browser drives it; Run is the loop everywhere else.
  bool Step();
  // Plays until Step says the run is over, at most 60 frames a second in a window; writes the
  // screenshot if one was asked for. `stop` is polled between frames (a signal handler's flag).
  void Run(const volatile std::sig_atomic_t* stop = nullptr);
  // Tells the game it is closing (quit handlers run once).
  void Quit();
  // What the process should end with: 0, or the built-in player's status when a step stuck.
  int exitStatus() const;
  // Writes a picture of the next frame drawn. `asker` starts the message when it cannot be
  // written (a script's "run.txt:4: screenshot"); a failure is then a bad script line.
  void RequestScreenshot(std::filesystem::path file, std::string asker = "") {
    pendingShot_ = std::move(file);
    pendingShotAsker_ = std::move(asker);
  }
  // One JSON line: frames, frame time median, p95 and max in ms, peak resident memory in MB.
  std::string StatsLine() const;

  plat::Engine& engine() { return *engine_; }
  plat::Host& host() { return *host_; }
  plat::RenderSystem& renderSystem() { return *render_; }
  const GameOptions& options() const { return options_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  int framesRun() const { return framesRun_; }
  // Frame statistics start over from the next frame.
  void ResetStats() { frameMs_.clear(); }
  // Writes the last drawn frame as a PNG (a window only); for tools that drive Frame themselves.
  void WriteScreenshot(const std::filesystem::path& file);

  static constexpr float kHeadlessStep = 1.0f / 60.0f;
  static constexpr int kTrimAfterFrames = 30;
  // Main-thread time a frame gives to checking templates until all are checked.
  static constexpr std::chrono::microseconds kContentCheckSlice{1500};
  static constexpr const char* kSaveFileName = "olfactra.db";
  // Held while the game runs, so a second game on the same data directory stops at once.
  static constexpr const char* kLockFileName = "olfactra.lock";
  // Where the window was when the last run ended, beside the save.
  static constexpr const char* kWindowFileName = "window.json";

 private:
  void ApplyLanguageOption();
  void KeepWindowPlacement();

  GameOptions options_;
  std::filesystem::path dataDir_;
  std::unique_ptr<plat::DirLock> dataLock_;  // released last, after the store has closed
  std::unique_ptr<plat::Host> host_;
  std::unique_ptr<plat::Engine> engine_;
  std::unique_ptr<plat::HapticMotor> rumble_;  // the machine's vibration motor, if it has one
  std::shared_ptr<plat::RenderSystem> render_;
  std::unique_ptr<ScriptRunner> script_;
  std::unique_ptr<AutoPlayer> autoplay_;
  std::filesystem::path pendingShot_;
  std::string pendingShotAsker_;
  std::vector<float> frameMs_;
  int framesRun_ = 0;
  bool scripted_ = false;  // a script is loaded and has lines left
  bool languageApplied_ = false;
};
