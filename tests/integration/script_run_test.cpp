/*
 * Runs the built game as a child process on command scripts and checks what it leaves behind: exit
 * status, output text, JSON dumps of the object tree, screenshots and the save. The tests write a
 * script or take one from the fixtures folder, and run it against a data folder inside a temporary
 * directory of their own. Checks start only once the process has ended, so a dump shows the tree
 * as it stood at its line of the script. Dumps are loaded and searched by object path, while the
 * save is read through the same prefs store and key the game declares.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/game.h"
#include "data/game_data.h"
#include "platform/core/prefs_store.h"
#include "tests/support/test_support.h"

namespace {

using Result = testsupport::ProgramResult;

// The unnamed stream is destroyed at the end of its statement, so the script is flushed and closed
// before the program starts to read it. Data goes to a subfolder, apart from the script and the
// dumps.
Result RunScript(const std::filesystem::path& dir, const std::string& script) {
  std::ofstream(dir / "run.txt") << script;
  return testsupport::RunProgram(std::string(OLFACTRA_BINARY) + " --headless --data-dir " +
                                 (dir / "data").string() + " --script " +
                                 (dir / "run.txt").string());
}

// The node at a path in a dump, or null.
const nlohmann::json* Node(const nlohmann::json& roots, const std::string& path) {
  // A std::function, because the lambda has to call itself by name. The pointer it returns leads
  // into roots, so the loaded tree must outlive each use of the result.
  std::function<const nlohmann::json*(const nlohmann::json&)> find =
      [&](const nlohmann::json& n) -> const nlohmann::json* {
    // Paths are compared whole, and the search goes depth first, so the first of two objects with
    // one path wins. Each node must have both "path" and "children", since operator[] on a const
    // object cannot add a missing key.
    if (n["path"] == path) return &n;
    for (const auto& c : n["children"]) {
      if (const auto* f = find(c)) return f;
    }
    return nullptr;
  };
  for (const auto& r : roots) {
    if (const auto* f = find(r)) return f;
  }
  return nullptr;
}

// parse throws on a missing or empty file, which fails the test at once. The tests therefore check
// the exit status first, so that a failed run is reported with its output instead.
nlohmann::json Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// Three dumps are taken in one run: before the settings open, while they are open and after they
// close. The half-second waits let each change finish before the next dump or tap.
TEST(ScriptRunTest, TapsOpenAndCloseTheSettingsOverTheMainScreen) {
  testsupport::TempDir dir;
  const auto d = dir.path();
  Result r = RunScript(d,
                       "wait 0.5\n"
                       "dump " +
                           (d / "main.json").string() +
                           "\n"
                           "tap Canvas/UIPanel/MainUI/Top/SetBtn\n"
                           "wait 0.5\n"
                           "dump " +
                           (d / "settings.json").string() +
                           "\n"
                           "tap Canvas/UIPanel/SetUI/Panel/CloseBtn\n"
                           "wait 0.5\n"
                           "dump " +
                           (d / "closed.json").string() +
                           "\n"
                           "quit\n");
  // Fatal, because the dumps are complete only if the script ran through to its quit.
  ASSERT_EQ(r.status, 0) << r.output;
  const auto main = Load(d / "main.json");
  const auto* setBtn = Node(main, "Canvas/UIPanel/MainUI/Top/SetBtn");
  ASSERT_NE(setBtn, nullptr);
  EXPECT_TRUE((*setBtn)["button"].get<bool>());
  ASSERT_EQ((*setBtn)["rect"].size(), 4u);
  // Absent here but present and inactive in the last dump: that difference tells a screen not yet
  // made from one that is hidden.
  EXPECT_EQ(Node(main, "Canvas/UIPanel/SetUI"), nullptr) << "settings are made on first use";

  const auto settings = Load(d / "settings.json");
  const auto* setUi = Node(settings, "Canvas/UIPanel/SetUI");
  ASSERT_NE(setUi, nullptr);
  EXPECT_TRUE((*setUi)["active"].get<bool>());
  const auto* start = Node(settings, "Canvas/UIPanel/MainUI/Bottom/StartBtn");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE((*start)["active"].get<bool>()) << "the main screen stays visible underneath";

  const auto closed = Load(d / "closed.json");
  const auto* setAfter = Node(closed, "Canvas/UIPanel/SetUI");
  ASSERT_NE(setAfter, nullptr) << "a closed screen is kept, hidden";
  EXPECT_FALSE((*setAfter)["active"].get<bool>());
  EXPECT_TRUE((*Node(closed, "Canvas/UIPanel/MainUI/Top/SetBtn"))["button"].get<bool>())
      << "the main screen takes taps again";
}

// This run draws to an offscreen window, so it builds its own command: RunScript would add
// --headless.
TEST(ScriptRunTest, EscapeClosesTheSettingsAndAShotJustBeforeQuitIsStillWritten) {
  testsupport::TempDir dir;
  const auto d = dir.path();
  std::ofstream(d / "run.txt") << "wait 0.5\n"
                                  "tap Canvas/UIPanel/MainUI/Top/SetBtn\n"
                                  "wait 0.5\n"
                                  "key escape\n"
                                  "wait 0.5\n"
                                  "dump " +
                                      (d / "closed.json").string() +
                                      "\n"
                                      "screenshot " +
                                      (d / "shot.png").string() +
                                      "\n"
                                      "quit\n";
  // The variable is set in front of the command and so holds for this child process alone.
  Result r = testsupport::RunProgram("SDL_VIDEODRIVER=offscreen " + std::string(OLFACTRA_BINARY) +
                                     " --data-dir " + (d / "data").string() + " --script " +
                                     (d / "run.txt").string());
  // Status 1 is taken to mean that the machine offers no such window, and skips the test. Any
  // other nonzero status, such as the 2 of a script error, still fails on the next line.
  if (r.status == 1) GTEST_SKIP() << "no offscreen window: " << r.output;
  ASSERT_EQ(r.status, 0) << r.output;
  const auto closed = Load(d / "closed.json");
  const auto* setUi = Node(closed, "Canvas/UIPanel/SetUI");
  ASSERT_NE(setUi, nullptr);
  EXPECT_FALSE((*setUi)["active"].get<bool>()) << "Escape closed the settings";
  EXPECT_TRUE((*Node(closed, "Canvas/UIPanel/MainUI"))["active"].get<bool>());
  // Only quit follows the screenshot in the script, with no wait between them, so the file is
  // there only if the picture is finished before the program ends.
  EXPECT_TRUE(std::filesystem::is_regular_file(d / "shot.png"));
}

TEST(ScriptRunTest, ATapOnNothingStopsWithTheLineNumber) {
  testsupport::TempDir dir;
  Result r = RunScript(dir.path(), "wait 0.1\ntap Canvas/Nowhere\n");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("run.txt:2: tap: no active object at \"Canvas/Nowhere\""),
            std::string::npos)
      << r.output;
}

TEST(ScriptRunTest, TapsIntoALevelAndCloseItBackToTheMainScreen) {
  testsupport::TempDir dir;
  const auto d = dir.path();
  Result r = RunScript(d,
                       "wait 1.5\n"
                       "tap Canvas/UIPanel/MainUI/Bottom/StartBtn\n"
                       "wait 2\n"
                       "dump " +
                           (d / "level.json").string() +
                           "\n"
                           "tap Canvas/UIPanel/GameUI/Top/CloseBtn\n"
                           "wait 1.5\n"
                           "dump " +
                           (d / "back.json").string() +
                           "\n"
                           "quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const auto level = Load(d / "level.json");
  ASSERT_NE(Node(level, "Canvas/UIPanel/GameUI"), nullptr);
  EXPECT_TRUE((*Node(level, "Canvas/UIPanel/GameUI"))["active"].get<bool>());
  // Unlike the settings, which open over the main screen, a level hides it.
  EXPECT_FALSE((*Node(level, "Canvas/UIPanel/MainUI"))["active"].get<bool>());
  const auto back = Load(d / "back.json");
  EXPECT_FALSE((*Node(back, "Canvas/UIPanel/GameUI"))["active"].get<bool>());
  EXPECT_TRUE((*Node(back, "Canvas/UIPanel/MainUI"))["active"].get<bool>());
}

// The save as the store holds it.
nlohmann::json SavedPlayer(const std::filesystem::path& data) {
  // Call this after the game has exited. If the file does not open or the key is missing, the
  // result is a null JSON value, and reading a field of it as a const value throws and fails the
  // test.
  plat::PrefsStore store;
  if (!store.Open(data / Game::kSaveFileName)) return {};
  const auto text = store.GetString(GameData::kSaveKey);
  // The two branches give a value, not a reference, so the player's part is copied out before the
  // parsed document is destroyed.
  return text ? nlohmann::json::parse(*text)["PlayerData"] : nlohmann::json{};
}

// Whole levels played by the scripts of the fixtures folder through the pointer alone (taps,
// presses, moves and releases; no message is sent), from the main screen to the end screen's
// rewards and back. Each script dumps the tree on the end screen (end.json) and back on the
// main screen (main.json), in the folder it runs in.
TEST(ScriptRunTest, LevelsPlayedByTouchReachTheEndScreenAndSaveTheirReward) {
  // One row is one level: level and day are what the save holds before the run, nextLevel and
  // nextDay what it must hold after. Level 3 on day 1, for example, must leave level 4 on day 2.
  struct Case {
    const char* fixture;
    int level, day;
    int nextLevel, nextDay;
  };
  const Case cases[] = {
      {"level_one.txt", 1, 1, 2, 1},
      {"level_two.txt", 2, 1, 3, 1},
      {"level_three.txt", 3, 1, 4, 2},  // the last of day 1: the day's reward too
      {"level_four.txt", 4, 2, 5, 2},   // the VIP, with the water drops
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // A new folder for each case, so no save carries over from the level before.
    testsupport::TempDir dir;
    const auto d = dir.path();
    const std::string game =
        std::string(OLFACTRA_BINARY) + " --headless --seed 3 --data-dir " + (d / "data").string();
    // A new data folder already starts at level 1. For the others a two-frame run makes the game
    // write a complete save, and only level and day are changed in it, so the other fields stay as
    // the game wrote them.
    if (c.level != 1) {
      // A fresh save, moved on to the level.
      ASSERT_EQ(testsupport::RunProgram(game + " --frames 2").status, 0);
      // The store lives only inside this block, so it is gone before the game opens the same file
      // again.
      plat::PrefsStore store;
      ASSERT_TRUE(store.Open(d / "data" / Game::kSaveFileName));
      auto save = nlohmann::json::parse(*store.GetString(GameData::kSaveKey));
      save["PlayerData"]["level"] = c.level;
      save["PlayerData"]["day"] = c.day;
      ASSERT_TRUE(store.SetString(GameData::kSaveKey, save.dump(4)));
    }
    const std::string fixture = std::string(OLFACTRA_FIXTURES) + "/" + c.fixture;
    // The fixtures dump to bare names such as end.json, so the run has to start in this case's
    // folder. The paths to the binary and the fixture must therefore hold from any working
    // directory.
    Result r = testsupport::RunProgram("cd " + d.string() + " && " + game + " --script " + fixture);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto end = Load(d / "end.json");
    ASSERT_NE(Node(end, "Canvas/UIPanel/EndUI"), nullptr);
    EXPECT_TRUE((*Node(end, "Canvas/UIPanel/EndUI"))["active"].get<bool>());
    const auto main = Load(d / "main.json");
    EXPECT_TRUE((*Node(main, "Canvas/UIPanel/MainUI"))["active"].get<bool>());
    EXPECT_FALSE((*Node(main, "Canvas/UIPanel/EndUI"))["active"].get<bool>());
    const auto player = SavedPlayer(d / "data");
    EXPECT_EQ(player["level"], c.nextLevel);
    EXPECT_EQ(player["day"], c.nextDay);
    EXPECT_GT(player["gold"].get<int>(), 0) << "the level's reward";
  }
}

// From a fresh save, levels 1 to 5 played by touch, one script after another as a player goes
// on from level to level; level 5 ends on the chest screen with the first visit's guide and
// three keys, the keys open three chests, and the way out leads to level 6's customer.
TEST(ScriptRunTest, FiveLevelsFromAFreshSaveEndOnTheChestsAndTheVisitLeadsToTheNextLevel) {
  testsupport::TempDir dir;
  const auto d = dir.path();
  std::ofstream all(d / "all.txt");
  for (const char* fixture : {"level_one.txt", "level_two.txt", "level_three.txt", "level_four.txt",
                              "level_five.txt", "chest_visit.txt"}) {
    std::ifstream in(std::string(OLFACTRA_FIXTURES) + "/" + fixture);
    // The last script keeps its quit and its dumps: its main.json is read below, and its quit ends
    // the joined run.
    const bool last = std::string(fixture) == "chest_visit.txt";
    for (std::string line; std::getline(in, line);) {
      // One run: the levels' own stops and their dumps of each end screen are left out.
      if (!last && (line == "quit" || line == "dump end.json" || line == "dump main.json"))
        continue;
      all << line << "\n";
    }
  }
  // Needed before the run: until the stream is closed, the last lines may still sit in its buffer
  // and be missing from the file.
  all.close();
  Result r = testsupport::RunProgram("cd " + d.string() + " && " + std::string(OLFACTRA_BINARY) +
                                     " --headless --seed 3 --data-dir " + (d / "data").string() +
                                     " --script " + (d / "all.txt").string());
  ASSERT_EQ(r.status, 0) << r.output;
  // A missing node counts as not shown, so EXPECT_FALSE accepts both a hidden object and an absent
  // one.
  auto shown = [](const nlohmann::json& tree, const std::string& path) {
    const auto* n = Node(tree, path);
    return n && (*n)["active"].get<bool>();
  };
  const auto guide = Load(d / "guide.json");
  EXPECT_TRUE(shown(guide, "Canvas/UIPanel/BoxUI")) << "level 5 ends on the chests";
  EXPECT_TRUE(shown(guide, "Canvas/UIPanel/BoxUI/Guide")) << "with the first visit's guide";
  const auto opened = Load(d / "opened.json");
  for (int i : {1, 2, 4}) {
    const std::string chest = "Canvas/UIPanel/BoxUI/Chests/Box" + std::to_string(i);
    EXPECT_TRUE(shown(opened, chest + "/Prize")) << chest;
    EXPECT_FALSE(shown(opened, chest + "/Chest")) << chest;
  }
  EXPECT_TRUE(shown(opened, "Canvas/UIPanel/BoxUI/WatchPanel")) << "the keys are spent";
  EXPECT_TRUE(shown(Load(d / "main.json"), "Canvas/UIPanel/MainUI"));
  EXPECT_TRUE(shown(Load(d / "next.json"), "Canvas/UIPanel/GameUI")) << "level 6 starts";
  const auto player = SavedPlayer(d / "data");
  // Five levels won from level 1 give 1 + 5 = 6, and three keys spent on three chests leave 0.
  EXPECT_EQ(player["level"], 6);
  EXPECT_EQ(player["key"], 0);
  EXPECT_EQ(player["guideChest"], true);
}

// In a window (offscreen here), a screenshot on the last line is written, and one that cannot
// be written stops the run with its line number.
TEST(ScriptRunTest, ScreenshotsAreTakenOnTheLastLineAndFailuresNameTheirLine) {
  testsupport::TempDir dir;
  const auto d = dir.path();
  // Each call overwrites run.txt but keeps the data folder, so the second run starts from what the
  // first one saved.
  auto run = [&](const std::string& script) {
    std::ofstream(d / "run.txt") << script;
    return testsupport::RunProgram("SDL_VIDEODRIVER=offscreen " + std::string(OLFACTRA_BINARY) +
                                   " --window 270x480 --data-dir " + (d / "data").string() +
                                   " --script " + (d / "run.txt").string());
  };
  Result r = run("wait 0.1\nscreenshot " + (d / "last.png").string() + "\nquit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The size check rules out a file that was created but left empty or barely begun.
  EXPECT_GT(std::filesystem::file_size(d / "last.png"), 1000u);

  r = run("wait 0.1\n\nscreenshot " + (d / "no" / "such" / "folder.png").string() + "\nquit\n");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("run.txt:3: screenshot: cannot write"), std::string::npos) << r.output;

  // A folder with a script's name: the path exists, yet it must be refused with the same status 2
  // as a bad script line.
  std::filesystem::create_directories(d / "folder.txt");
  r = testsupport::RunProgram(std::string(OLFACTRA_BINARY) + " --headless --data-dir " +
                              (d / "data").string() + " --script " + (d / "folder.txt").string());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("is a folder, not a script"), std::string::npos) << r.output;
}

}  // namespace
