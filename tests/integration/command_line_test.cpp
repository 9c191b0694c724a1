#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/game.h"
#include "tests/support/test_support.h"

namespace {

using Result = testsupport::ProgramResult;

// Runs the game with the given arguments and collects what it printed.
Result RunGame(const std::string& args) {
  return testsupport::RunProgram(std::string(OLFACTRA_BINARY) + " " + args);
}

std::string ReadSave(const std::filesystem::path& db) {
  sqlite3* h = nullptr;
  std::string out;
  if (sqlite3_open(db.string().c_str(), &h) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = 'Data'", -1, &s, nullptr);
    if (s && sqlite3_step(s) == SQLITE_ROW) {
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
  EXPECT_NE(save.find("\"skins\": [\n            0,\n            1,\n            2\n        ]"),
            std::string::npos)
      << save;
  EXPECT_LT(save.find("\"gold\""), save.find("\"dayBeginNums\""));
  Result second = RunGame("--headless --frames 10 --data-dir " + data.string());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(ReadSave(data / "olfactra.db"), save);
}

TEST(CommandLineTest, BadArgumentsExitTwoWithUsage) {
  for (const char* args :
       {"--frames", "--frames ten", "--bogus", "--lang fr", "--window 12", "--seed -1",
        "--ads maybe", "--script", "--frames 2147483648", "--frames 99999999999999999999",
        "--seed 99999999999999999999", "--data-dir ''", "--assets ''", "--script ''",
        "--frames 1 --screenshot ''", "--frames 1 --screenshot shot.png"}) {
    Result r = RunGame(std::string("--headless ") + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("usage: olfactra"), std::string::npos) << r.output;
  }
}

TEST(CommandLineTest, UnusableDataDirectoryOrContentExitsThree) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "plain-file";
  std::ofstream(file) << "x";
  Result r = RunGame("--headless --frames 1 --data-dir " + (file / "sub").string());
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("data directory"), std::string::npos) << r.output;

  // Content whose level table points at a perfume that does not exist.
  const auto assets = dir.path() / "assets";
  std::filesystem::copy(OLFACTRA_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  std::ifstream in(assets / "configs" / "Level.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  const size_t at = text.find("\"ClientPerfume\"");
  ASSERT_NE(at, std::string::npos);
  const size_t colon = text.find(':', at);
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
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    std::string save;
    const char* copyKind;
    const char* gold;  // what the stored save holds afterwards
  };
  const Case cases[] = {
      {R"({"PlayerData": {"gold": 7, "x": )" + deep + "}}", "unreadable", "0"},
      {R"({"PlayerData": [120], "SignData": {}})", "damaged", "0"},
      {R"({"PlayerData": {"gold": 4294967296, "skins": [0, 1, 2]}})", "damaged", "2147483647"},
      {R"({"PlayerData": {"gold": 3, "level": 57, "day": 9, "skins": [0, 1, 2]}})", "damaged", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save.substr(0, 60));
    testsupport::TempDir dir;
    const auto data = dir.path() / "data";
    ASSERT_EQ(RunGame("--headless --frames 2 --data-dir " + data.string()).status, 0);
    StoreSave(data / "olfactra.db", c.save);
    for (int run = 0; run < 2; ++run) {
      Result r = RunGame("--headless --frames 30 --data-dir " + data.string());
      ASSERT_EQ(r.status, 0) << r.output;
    }
    const auto all = ReadAll(data / "olfactra.db");
    std::vector<std::string> copies;
    for (const auto& [key, value] : all) {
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
  Game first(o);
  first.Boot();
  Result second = RunGame("--headless --frames 5 --data-dir " + o.dataDir.string());
  EXPECT_EQ(second.status, 3) << second.output;
  EXPECT_NE(second.output.find("is in use by another running game"), std::string::npos)
      << second.output;
  first.Frame(Game::kHeadlessStep);
}

}  // namespace
