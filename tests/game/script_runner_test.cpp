/*
 * Feeds script text to ScriptRunner::Parse and script files to ScriptRunner::Load, then checks the
 * command list or the ScriptError that comes back. Refusals are matched on their message, which
 * starts with the file and, for a bad line, its number. Nothing here executes a script: the tests
 * end where a run would begin.
 */
#include "core/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_support.h"

namespace {

using Kind = ScriptRunner::Command::Kind;

TEST(ScriptRunnerTest, ReadsEveryCommand) {
  const auto r = ScriptRunner::Parse(
      "# a demo\n"
      "wait 0.5\n"
      "tap Canvas/UIPanel/MainUI/Start Button\n"
      "press 540 960\n"
      "move 600.5 900\n"
      "release\n"
      "\n"
      "screenshot out/main.png  # after the tap\n"
      "dump tree.json\n"
      "key escape\n"
      "quit\n"
      "press PaletteStage/FragranceBottles/Pos_0\n",
      "demo.txt");
  const auto& c = r.commands();
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[2].kind, Kind::Press);
  EXPECT_EQ(c[2].argument, "") << "a press at a point";
  EXPECT_FLOAT_EQ(c[2].y, 960.0f);
  EXPECT_EQ(c[9].kind, Kind::Press);
  EXPECT_EQ(c[9].argument, "PaletteStage/FragranceBottles/Pos_0") << "a press on an object";
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_FLOAT_EQ(c[0].seconds, 0.5f);
  EXPECT_EQ(c[1].kind, Kind::Tap);
  EXPECT_EQ(c[1].argument, "Canvas/UIPanel/MainUI/Start Button") << "paths may hold blanks";
  EXPECT_EQ(c[1].line, 3);
  EXPECT_EQ(c[3].kind, Kind::Move);
  EXPECT_FLOAT_EQ(c[3].x, 600.5f);
  EXPECT_EQ(c[5].argument, "out/main.png");
  EXPECT_EQ(c[5].line, 8);
  EXPECT_EQ(c[7].kind, Kind::Key);
  EXPECT_EQ(c[8].kind, Kind::Quit);
}

TEST(ScriptRunnerTest, ABadLineNamesItsNumber) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The number cases go beyond plain words: inf and nan are refused, and so is 1e39, which is
  // larger than a float can hold. A lone "press 10" is treated as an incomplete point, not as the
  // name of an object.
  const Case cases[] = {
      {"wait\n", "s.txt:1: wait takes a number of seconds"},
      {"wait 1\nwait soon\n", "s.txt:2: wait takes a number of seconds"},
      {"wait -1\n", "s.txt:1: wait takes"},
      {"\n\ntap\n", "s.txt:3: tap takes the path"},
      {"press 10\n", "s.txt:1: press takes X Y"},
      {"move 1 2 3\n", "s.txt:1: unexpected \"3\" after move"},
      {"release now\n", "s.txt:1: unexpected \"now\""},
      {"screenshot\n", "s.txt:1: screenshot takes a file name"},
      {"jump 3\n", "s.txt:1: unknown command \"jump\""},
      {"wait inf\n", "s.txt:1: wait takes a number of seconds"},
      {"wait nan\n", "s.txt:1: wait takes a number of seconds"},
      {"wait 1e39\n", "s.txt:1: wait takes a number of seconds"},
      {"press 10 -inf\n", "s.txt:1: press takes X Y"},
      {"key\n", "s.txt:1: key takes escape"},
      {"key space\n", "s.txt:1: key takes escape"},
      {"key escape now\n", "s.txt:1: unexpected \"now\" after key"},
  };
  for (const Case& c : cases) {
    try {
      ScriptRunner::Parse(c.text, "s.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(ScriptRunnerTest, WhatCannotBeRunIsRefusedBeforeTheRun) {
  testsupport::TempDir dir;
  // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
  // Load opens the file.
  std::ofstream(dir.path() / "shot.txt") << "wait 1\n\nscreenshot out.png\n";
  struct Case {
    std::filesystem::path file;
    bool headless;
    std::string expected;
  };
  const Case cases[] = {
      {dir.path(), false, dir.path().string() + ": is a folder, not a script"},
      {dir.path() / "missing.txt", false, "missing.txt: cannot be read"},
      {dir.path() / "shot.txt", true, "shot.txt:3: screenshot needs a window"},
  };
  for (const Case& c : cases) {
    try {
      ScriptRunner::Load(c.file, c.headless);
      ADD_FAILURE() << "loaded: " << c.file;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // The file refused above loads when headless is false, so the flag alone made the difference.
  // Its blank line adds no command.
  EXPECT_EQ(ScriptRunner::Load(dir.path() / "shot.txt", false).commands().size(), 2u);
}

}  // namespace
