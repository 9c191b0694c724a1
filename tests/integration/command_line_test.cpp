/*
 * Starts the built game as a separate process and judges it from outside, by its exit status, its
 * printed output and the save database it leaves behind. Each test composes an argument string for
 * RunGame; the first also reads the SQLite file through ReadSave, without the game's own loading
 * code. Status 0 is expected of a completed run, 2 of rejected arguments and 3 of a data folder or
 * content that cannot be used.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

using Result = testsupport::ProgramResult;

// Runs the game with the given arguments and collects what it printed.
Result RunGame(const std::string& args) {
  return testsupport::RunProgram(std::string(OLFACTRA_BINARY) + " " + args);
}

// An empty result covers a failed open, a missing table and a missing row alike, so callers assert
// that the text is not empty before they compare it.
std::string ReadSave(const std::filesystem::path& db) {
  sqlite3* h = nullptr;
  std::string out;
  if (sqlite3_open(db.string().c_str(), &h) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = 'Data'", -1, &s, nullptr);
    if (s && sqlite3_step(s) == SQLITE_ROW) {
      // The text belongs to the statement, so it is copied into out before the finalize below ends
      // its life.
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(h);
  return out;
}

TEST(CommandLineTest, HeadlessRunCreatesTheSaveAndASecondRunKeepsIt) {
  testsupport::TempDir dir;
  const auto data = dir.path() / "data";
  Result first = RunGame("--headless --frames 10 --data-dir " + data.string());
  ASSERT_EQ(first.status, 0) << first.output;
  const std::string save = ReadSave(data / "olfactra.db");
  ASSERT_FALSE(save.empty());
  // The fragment pins the layout as well as the values: elements are indented by twelve spaces and
  // the closing bracket by eight.
  EXPECT_NE(save.find("\"skins\": [\n            0,\n            1,\n            2\n        ]"),
            std::string::npos)
      << save;
  // Alphabetical order would put dayBeginNums first, so this fails if the writer starts to sort
  // its keys.
  EXPECT_LT(save.find("\"gold\""), save.find("\"dayBeginNums\""));
  Result second = RunGame("--headless --frames 10 --data-dir " + data.string());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(ReadSave(data / "olfactra.db"), save);
}

TEST(CommandLineTest, BadArgumentsExitTwoWithUsage) {
  for (const char* args : {"--frames", "--frames ten", "--bogus", "--lang fr", "--window 12",
                           "--seed -1", "--ads maybe", "--script"}) {
    Result r = RunGame(std::string("--headless ") + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("usage: olfactra"), std::string::npos) << r.output;
  }
}

TEST(CommandLineTest, UnusableDataDirectoryOrContentExitsThree) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "plain-file";
  std::ofstream(file) << "x";
  // A regular file stands where the parent folder should be, so the directory below it cannot be
  // created.
  Result r = RunGame("--headless --frames 1 --data-dir " + (file / "sub").string());
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("data directory"), std::string::npos) << r.output;

  // Content whose level table points at a perfume that does not exist.
  const auto assets = dir.path() / "assets";
  std::filesystem::copy(OLFACTRA_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  std::ifstream in(assets / "configs" / "Level.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Closed here because the same file is opened again for writing below.
  in.close();
  const size_t at = text.find("\"ClientPerfume\"");
  ASSERT_NE(at, std::string::npos);
  const size_t colon = text.find(':', at);
  // The value runs from the colon to the next comma or brace, so a field such as "ClientPerfume":
  // 3, turns into "ClientPerfume": 999, and the rest of the JSON stays valid. Only the first level
  // is changed.
  const size_t end = text.find_first_of(",}", colon);
  text.replace(colon + 1, end - colon - 1, " 999");
  std::ofstream(assets / "configs" / "Level.json") << text;
  r = RunGame("--headless --frames 3 --data-dir " + (dir.path() / "d").string() + " --assets " +
          assets.string());
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("Level.json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ClientPerfume"), std::string::npos) << r.output;
}

}  // namespace
