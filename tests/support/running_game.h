#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/game.h"
#include "data/game_data.h"
#include "platform/scene/scene.h"
#include "services/consent.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_taps.h"
#include "ui/ui_manager.h"

namespace testsupport {

// The real game booted headless in a data folder of its own, played frame by frame and
// tapped through the pointer input. UI paths are below uiRoot ("Canvas/UIPanel/" unless a
// fixture says otherwise).
class RunningGameTest : public ::testing::Test {
 protected:
  explicit RunningGameTest(std::string uiRoot = "Canvas/UIPanel/") : uiRoot_(std::move(uiRoot)) {}
  ~RunningGameTest() override { plat::Log::SetOutputEnabled(false); }

  // Boots a fresh game; o.headless and o.dataDir are filled in.
  void BootWith(GameOptions o) {
    game.reset();
    o.headless = true;
    if (o.dataDir.empty()) o.dataDir = dir.path();
    game = std::make_unique<Game>(o);
    game->Boot();
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / Game::kHeadlessStep + 0.5f); ++i) {
      game->Frame(Game::kHeadlessStep);
    }
  }
  // Plays on until the condition holds; false when it did not within the time.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += Game::kHeadlessStep) {
      if (done()) return true;
      game->Frame(Game::kHeadlessStep);
    }
    return done();
  }
  plat::GameObject* Find(const std::string& path) {
    return game->engine().scene().FindIncludingInactive(uiRoot_ + path);
  }
  bool Shown(const std::string& path) {
    plat::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  // Presses and releases the pointer over the middle of the UI object, in screen pixels.
  void Tap(const std::string& path) {
    plat::GameObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(QueueTapOn(game->engine(), o)) << path;
    Seconds(2 * Game::kHeadlessStep);
  }
  // Answers the first start's privacy card on the main screen, as a player would; until then
  // nothing reaches the analytics log. A game on a folder answered before has no card.
  void AnswerConsent(bool yes) {
    if (Consent::Current()) return;
    plat::GameObject* b = game->engine().scene().Find(
        std::string("Canvas/UIPanel/MainUI/ConsentUI/Panel/") + (yes ? "YesBtn" : "NoBtn"));
    ASSERT_NE(b, nullptr) << "the privacy card is not on screen";
    ASSERT_TRUE(QueueTapOn(game->engine(), b));
    Seconds(2 * Game::kHeadlessStep);
  }
  std::string TopScreen() {
    auto top = UIManager::Instance()->CurrentUI();
    return top ? top->Name : "";
  }
  Player& player() { return GameData::Instance().jsonData.PlayerData; }
  // The player record as the store holds it, read back as a restart would.
  Player Saved() {
    JsonData copy = GameData::Instance().jsonData;
    GameData::Instance().ReadJson();
    Player saved = player();
    GameData::Instance().jsonData = copy;
    return saved;
  }

  // The analytics events of one type logged so far in this data folder, in order.
  std::vector<nlohmann::json> Events(const std::string& type) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir.path() / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.value("type", "") == type) out.push_back(j);
    }
    return out;
  }

  TempDir dir;
  LogCapture log;
  std::unique_ptr<Game> game;

 private:
  std::string uiRoot_;
};

}  // namespace testsupport
