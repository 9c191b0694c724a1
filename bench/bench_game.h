#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/game.h"
#include "core/ui_type.h"
#include "platform/core/log.h"
#include "ui/ui_manager.h"

// A data folder of its own, removed afterwards.
struct ScratchDir {
  ScratchDir() {
    path = std::filesystem::temp_directory_path() /
           ("olfactra-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// The real game booted headless in a scratch data folder, on the main screen.
struct RunningGame {
  RunningGame() {
    plat::Log::SetOutputEnabled(false);
    GameOptions o;
    o.headless = true;
    o.dataDir = dir.path;
    o.seed = 3;
    game = std::make_unique<Game>(o);
    game->Boot();
    Seconds(1.5f);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / Game::kHeadlessStep + 0.5f); ++i) {
      game->Frame(Game::kHeadlessStep);
    }
  }
  // Leaves the current screen for another, as the game's own buttons do.
  void Switch(const UIType& to) {
    UIManager::Instance()->CloseUIThen([to] { UIManager::Instance()->OpenUI(to); });
    Seconds(1.5f);
  }

  ScratchDir dir;
  std::unique_ptr<Game> game;
};
