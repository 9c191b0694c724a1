/*
 * Starts the built game as a separate process with one command line after another and judges it
 * from outside, by its exit status, its printed text and the files it leaves in a temporary data
 * directory. Statuses 0, 2 and 3 stand for a good run, bad arguments, and a data directory or
 * content the game cannot use. Several tests run the game, look into its SQLite save or change it,
 * then run it again on the same directory, so the order of those steps is part of the test. One
 * test also boots a game inside this process to keep a directory occupied.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "tests/support/test_support.h"

namespace {

using Result = testsupport::ProgramResult;

// Runs the game with the given arguments and collects what it printed.
Result RunGame(const std::string& args) {
  // The string is a shell command line, which is why a test can pass '' for an empty argument or
  // put a variable assignment in front.
  return testsupport::RunProgram(std::string(OLFACTRA_BINARY) + " " + args);
}

// Returns the text stored under the key Data, or an empty string when the database, the table or
// the row is not there. Callers therefore check for empty before they compare contents.
std::string ReadSave(const std::filesystem::path& db) {
  sqlite3* h = nullptr;
  std::string out;
  if (sqlite3_open(db.string().c_str(), &h) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = 'Data'", -1, &s, nullptr);
    if (s && sqlite3_step(s) == SQLITE_ROW) {
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    // Finalizing a null statement does nothing, so this also covers a failed prepare.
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
  // Pins the written layout as well as the values: four spaces per level, so a list two levels
  // down has its items at twelve spaces and its bracket at eight.
  EXPECT_NE(save.find("\"skins\": [\n            0,\n            1,\n            2\n        ]"),
            std::string::npos)
      << save;
  // Alphabetical order would put dayBeginNums first, so this fails if the writer starts sorting
  // its keys.
  EXPECT_LT(save.find("\"gold\""), save.find("\"dayBeginNums\""));
  Result second = RunGame("--headless --frames 10 --data-dir " + data.string());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(ReadSave(data / "olfactra.db"), save);
}

TEST(CommandLineTest, BadArgumentsExitTwoWithUsage) {
  // Each entry is run alone behind --headless. 2147483648 is one more than a 32-bit int holds and
  // 99999999999999999999 is too long even for 64 bits, so a number that overflows has to be
  // refused, not wrapped or cut. Other entries leave out a value, give an empty one, or combine
  // options that do not go together.
  for (const char* args :
       {"--frames", "--frames ten", "--bogus", "--lang fr", "--window 12", "--seed -1",
        "--ads maybe", "--script", "--frames 2147483648", "--frames 99999999999999999999",
        "--seed 99999999999999999999", "--data-dir ''", "--assets ''", "--script ''",
        "--frames 1 --screenshot ''", "--frames 1 --screenshot shot.png", "--autoplay 0",
        "--autoplay some", "--autoplay 3 --skill great", "--skill sloppy",
        "--autoplay 1 --script x.txt", "--autoplay 1 --shots pictures"}) {
    Result r = RunGame(std::string("--headless ") + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("usage: olfactra"), std::string::npos) << r.output;
  }
}

TEST(CommandLineTest, UnusableDataDirectoryOrContentExitsThree) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "plain-file";
  std::ofstream(file) << "x";
  // No directory can be created below a regular file, whatever rights the test runs with, so this
  // path fails on every machine.
  Result r = RunGame("--headless --frames 1 --data-dir " + (file / "sub").string());
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("data directory"), std::string::npos) << r.output;

  // Content whose level table points at a perfume that does not exist.
  const auto assets = dir.path() / "assets";
  std::filesystem::copy(OLFACTRA_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  std::ifstream in(assets / "configs" / "Level.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Closed before the same path is opened for writing further down.
  in.close();
  const size_t at = text.find("\"ClientPerfume\"");
  ASSERT_NE(at, std::string::npos);
  const size_t colon = text.find(':', at);
  // The old value runs from just after the colon to the next comma or closing brace. Only that
  // slice is replaced, so the file stays valid JSON and the run fails on the reference, not on the
  // syntax.
  const size_t end = text.find_first_of(",}", colon);
  text.replace(colon + 1, end - colon - 1, " 999");
  std::ofstream(assets / "configs" / "Level.json") << text;
  r = RunGame("--headless --frames 3 --data-dir " + (dir.path() / "d").string() + " --assets " +
          assets.string());
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("Level.json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ClientPerfume"), std::string::npos) << r.output;
}

// Every key of the save database with its value.
std::map<std::string, std::string> ReadAll(const std::filesystem::path& db) {
  std::map<std::string, std::string> out;
  sqlite3* h = nullptr;
  if (sqlite3_open(db.string().c_str(), &h) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT key, value FROM prefs", -1, &s, nullptr);
    // A failed prepare leaves the statement null and the map empty.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      out[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                      static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(h);
  return out;
}

// Overwrites the save behind the game's back. The UPDATE changes an existing row and adds none, so
// the game must have run once on this directory before. The function returns void because
// ASSERT_EQ needs that.
void StoreSave(const std::filesystem::path& db, const std::string& text) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.string().c_str(), &h), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(h, "UPDATE prefs SET value = ?1 WHERE key = 'Data'", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
  sqlite3_finalize(s);
  sqlite3_close(h);
}

// Saves the game cannot use as they stand: the game starts, the text is kept once, byte for
// byte, and the stored save is one the game can read as it stands again.
TEST(CommandLineTest, ASaveThatCannotBeUsedAsItStandsIsKeptOnceAndTheGameStarts) {
  // 100000 arrays inside each other, deep enough to exhaust the stack of a reader that recurses
  // without a limit.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    std::string save;
    const char* copyKind;
    const char* gold;  // what the stored save holds afterwards
  };
  // The expected gold shows how much is rescued. Unreadable text and a PlayerData of the wrong
  // type fall back to 0, 4294967296 (2 to the 32nd) is held at the int maximum instead of wrapping
  // to 0, and the 3 beside an unusable level 57 survives. The level ends at 1 in all four cases.
  const Case cases[] = {
      {R"({"PlayerData": {"gold": 7, "x": )" + deep + "}}", "unreadable", "0"},
      {R"({"PlayerData": [120], "SignData": {}})", "damaged", "0"},
      {R"({"PlayerData": {"gold": 4294967296, "skins": [0, 1, 2]}})", "damaged", "2147483647"},
      {R"({"PlayerData": {"gold": 3, "level": 57, "day": 9, "skins": [0, 1, 2]}})", "damaged", "3"},
  };
  for (const Case& c : cases) {
    // Cut to 60 characters because the first save is over 200000 long.
    SCOPED_TRACE(c.save.substr(0, 60));
    testsupport::TempDir dir;
    const auto data = dir.path() / "data";
    // This run creates the database and the row that StoreSave then overwrites.
    ASSERT_EQ(RunGame("--headless --frames 2 --data-dir " + data.string()).status, 0);
    StoreSave(data / "olfactra.db", c.save);
    // The first start repairs the save and sets the copy aside. The second must find a readable
    // save and add no further copy.
    for (int run = 0; run < 2; ++run) {
      Result r = RunGame("--headless --frames 30 --data-dir " + data.string());
      ASSERT_EQ(r.status, 0) << r.output;
    }
    const auto all = ReadAll(data / "olfactra.db");
    std::vector<std::string> copies;
    for (const auto& [key, value] : all) {
      // rfind with position 0 matches only at the start, so this picks keys such as
      // "Data.damaged." followed by anything.
      if (key.rfind(std::string("Data.") + c.copyKind + ".", 0) == 0) copies.push_back(value);
    }
    ASSERT_EQ(copies.size(), 1u) << "one copy, not one per start";
    EXPECT_EQ(copies[0], c.save);
    EXPECT_EQ(all.size(), 2u) << "the save and its copy";
    const std::string& stored = all.at("Data");
    EXPECT_NE(stored.find(std::string("\"gold\": ") + c.gold + ","), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"level\": 1,"), std::string::npos) << stored;
  }
}

TEST(CommandLineTest, ASecondGameOnTheSameDataDirectoryStopsWithThree) {
  testsupport::TempDir dir;
  GameOptions o;
  o.headless = true;
  o.dataDir = dir.path() / "data";
  // Has to outlive the second run, since the directory is in use only while this game exists.
  Game first(o);
  first.Boot();
  Result second = RunGame("--headless --frames 5 --data-dir " + o.dataDir.string());
  EXPECT_EQ(second.status, 3) << second.output;
  EXPECT_NE(second.output.find("is in use by another running game"), std::string::npos)
      << second.output;
  // The refused start must not have disturbed the game that was there first, which can still run a
  // frame.
  first.Frame(Game::kHeadlessStep);
}

TEST(CommandLineTest, HelpDescribesEveryOptionOfTheReadmeOnOneScreen) {
  // The options the README's command-line table lists, such as "--data-dir".
  std::ifstream readme(std::string(OLFACTRA_SOURCE_DIR) + "/README.md");
  std::vector<std::string> options;
  for (std::string line; std::getline(readme, line);) {
    // Keeps only table rows whose first cell begins with an option in backticks.
    if (line.rfind("| `--", 0) != 0) continue;
    // Position 3 skips the bar, the space and the backtick. A cell reading `--data-dir DIR` ends
    // at the space and gives "--data-dir".
    const size_t end = line.find_first_of(" `", 3);
    options.push_back(line.substr(3, end - 3));
  }
  // Without this, a README table in another layout would yield no options and the loop below would
  // check nothing.
  ASSERT_GT(options.size(), 10u);

  Result help = RunGame("--help");
  EXPECT_EQ(help.status, 0) << help.output;
  for (const std::string& option : options) {
    const size_t at = help.output.find("  " + option);
    ASSERT_NE(at, std::string::npos) << option;
    // The 2 stands for the spaces searched for in front of the option. The next character must end
    // the name, or "--frame" would be found inside "--frames".
    const char after = help.output[at + 2 + option.size()];
    EXPECT_TRUE(after == ' ' || after == ',') << option << " is only part of another option";
  }
  std::istringstream lines(help.output);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_LE(count, 24);
}

TEST(CommandLineTest, VersionNamesTheProjectVersion) {
  Result r = RunGame("--version");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.rfind("olfactra " OLFACTRA_VERSION, 0), 0u) << r.output;
  // The first line break must be the last character, which rules out a second line.
  EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line";
}

// Runs the game with only LANG setting the locale.
Result RunWithLang(const std::string& lang, const std::string& args) {
  // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG, so a value inherited from the
  // developer's shell would otherwise decide the result.
  return testsupport::RunProgram("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + lang + " " +
                                 OLFACTRA_BINARY + " " + args);
}

TEST(CommandLineTest, TheFirstStartTakesItsLanguageFromTheLocaleAndKeepsIt) {
  struct Case {
    const char* lang;
    int language;  // 1 Chinese, 2 English
  };
  const Case cases[] = {{"zh_CN.UTF-8", 1}, {"zh_TW.UTF-8", 1}, {"zh_HK", 1},
                        {"en_US.UTF-8", 2}, {"ja_JP.UTF-8", 2}, {"C", 2}};
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    // One directory per locale makes each run a first start. The zh_CN one is used again below.
    const auto data = dir.path() / c.lang;
    Result r = RunWithLang(c.lang, "--headless --frames 5 --data-dir " + data.string());
    ASSERT_EQ(r.status, 0) << c.lang << "\n" << r.output;
    const std::string expected = "\"language\": " + std::to_string(c.language);
    EXPECT_NE(ReadSave(data / "olfactra.db").find(expected), std::string::npos) << c.lang;
  }
  // A later start under another locale keeps the language of the save.
  const auto chinese = dir.path() / "zh_CN.UTF-8";
  // en_GB alone would give 2, so a 1 afterwards can only come from the save.
  Result again = RunWithLang("en_GB.UTF-8", "--headless --frames 5 --data-dir " + chinese.string());
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_NE(ReadSave(chinese / "olfactra.db").find("\"language\": 1"), std::string::npos);
}

// Width and height from a PNG's header; 0x0 when it cannot be read.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {0, 0};
  // Joins four bytes, highest first, as PNG stores its numbers. Width starts at byte 16, after the
  // 8-byte signature and the length and type of the first chunk, and height at 20. The bytes 0, 0,
  // 1, 44 give 256 + 44 = 300.
  auto be = [&](int at) {
    return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
  };
  return {be(16), be(20)};
}

TEST(CommandLineTest, TheWindowOpensAtTheSizeTheLastRunLeftItAndABadRecordIsIgnored) {
  testsupport::TempDir dir;
  const auto data = dir.path() / "data";
  // Leaves out --headless because a real window is needed. SDL's offscreen driver provides one
  // without a display.
  const std::string windowed = "SDL_VIDEODRIVER=offscreen " + std::string(OLFACTRA_BINARY) +
                               " --frames 2 --data-dir " + data.string();
  Result first = testsupport::RunProgram(windowed + " --window 300x500");
  // Status 1 is taken to mean that this machine cannot open such a window, so the test is skipped,
  // not failed.
  if (first.status == 1) GTEST_SKIP() << "no offscreen window: " << first.output;
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_TRUE(std::filesystem::is_regular_file(data / "window.json"));
  const std::string save = ReadSave(data / "olfactra.db");
  ASSERT_FALSE(save.empty());

  const auto shot = dir.path() / "kept.png";
  // No --window here, so 300x500 can only come from the record the first run left.
  Result second = testsupport::RunProgram(windowed + " --screenshot " + shot.string());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(PngSize(shot), std::make_pair(300, 500));

  // Opening the stream empties the file first, so nothing of the good record remains.
  std::ofstream(data / "window.json") << "{ broken";
  const auto fresh = dir.path() / "fresh.png";
  Result third = testsupport::RunProgram(windowed + " --screenshot " + fresh.string());
  ASSERT_EQ(third.status, 0) << third.output;
  EXPECT_EQ(PngSize(fresh), std::make_pair(540, 960)) << "the default size";
  EXPECT_EQ(ReadSave(data / "olfactra.db"), save) << "the save is never touched";
}

}  // namespace
