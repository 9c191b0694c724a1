#include "core/autoplay/auto_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/running_game.h"

namespace {

class AutoPlayerTest : public testsupport::RunningGameTest {
 protected:
  // Lets the player play until it stops or `frames` have passed; what it printed.
  std::string Play(AutoPlayer::Options o, int frames) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    {
      player = std::make_unique<AutoPlayer>(game->engine(), o, out);
      for (int i = 0; i < frames && player->Step(); ++i) game->Frame(Game::kHeadlessStep);
    }
    std::fclose(out);
    std::string printed(text, size);
    std::free(text);
    return printed;
  }
  std::unique_ptr<AutoPlayer> player;
};

TEST_F(AutoPlayerTest, AStepThatDoesNotEndStopsThePlayerWithALineNamingIt) {
  BootWith({});
  AutoPlayer::Options o;
  o.levels = 1;
  // Shorter than the main screen takes to show its Start button.
  o.stepLimitSeconds = 0.3f;
  const std::string printed = Play(o, 600);
  EXPECT_EQ(player->exitStatus(), AutoPlayer::kStuckStatus);
  EXPECT_EQ(player->levelsPlayed(), 0);
  EXPECT_TRUE(game->engine().quitRequested());
  ASSERT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
  const auto j = nlohmann::json::parse(printed);
  EXPECT_EQ(j["level"], 1);
  EXPECT_EQ(j["day"], 1);
  EXPECT_EQ(j["stuck"], "MainUI");
}

}  // namespace
