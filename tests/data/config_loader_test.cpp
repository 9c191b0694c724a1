/*
 * Checks the config loader from both sides: the shipped tables must load and cover the whole game,
 * and a copy with one change must either give an exact error line or still load. Each BrokenCase
 * pairs a change with its expected line; the parameterised test copies the shipped files, applies
 * the change, loads the copy and compares. The expected lines quote shipped content such as row
 * counts, names and percents, so editing a table can mean editing the cases here too.
 */
#include "data/config/config_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "data/config/config_limits.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

const fs::path kShipped = fs::path(OLFACTRA_ASSETS_DIR) / "configs";

// A ConfigError is not caught here, so a shipped table that does not load fails the calling test
// through the exception.
ConfigTables LoadShipped() {
  ConfigTables t;
  LoadConfigTables(kShipped, t);
  return t;
}

bool Lists(const Level& l, GameState s) {
  return std::find(l.stepStates.begin(), l.stepStates.end(), s) != l.stepStates.end();
}

TEST(ConfigLoaderTest, ShippedTablesLoadAndPassTheChecks) {
  ConfigTables t;
  // Caught only to show the loader's own line, which names the file and field, as the failure
  // message.
  try {
    LoadConfigTables(kShipped, t);
  } catch (const ConfigError& e) {
    FAIL() << e.what();
  }
  // ASSERT ends the test at once, so the element reads below are not made on an empty list.
  ASSERT_FALSE(t.levels.array.empty());
  // Names are read into the right fields, and steps by name.
  EXPECT_EQ(t.levels.array[0].stepStates,
            (std::vector<GameState>{GameState::Palette, GameState::Bottle1, GameState::Canning,
                                    GameState::Bottle2, GameState::QTE}));
  EXPECT_EQ(t.days.array[0].Level, (std::vector<int>{1, 2, 3}));
  // The loader accepts a translation in any row. That row 0 belongs to perfume 0 is the shipped
  // order, used here to see that EN is read into EN.
  EXPECT_EQ(t.translation.array[0].EN, t.perfumes.array[0].Name);
}

// What the game's design asks of the content beyond what the loader enforces.
TEST(ConfigLoaderTest, ShippedContentCoversTheWholeGame) {
  const ConfigTables t = LoadShipped();
  const auto& levels = t.levels.array;
  EXPECT_GE(t.days.array.size(), 3u);
  EXPECT_GE(levels.size(), 9u) << "the store guide (level 3) and chest guide (level 5) need rows";
  EXPECT_GE(t.perfumes.array.size(), 8u);
  EXPECT_GE(t.rawMaterials.array.size(), 10u);
  for (const Day& d : t.days.array) EXPECT_EQ(d.Level.size(), 3u) << "day " << d.Id;

  // Walks the enum by number, so the playable steps have to stay consecutive from Palette to QTE;
  // a step placed outside that range would not be checked.
  for (int s = static_cast<int>(GameState::Palette); s <= static_cast<int>(GameState::QTE); ++s) {
    const bool played = std::any_of(levels.begin(), levels.end(), [&](const Level& l) {
      return Lists(l, static_cast<GameState>(s));
    });
    EXPECT_TRUE(played) << ToString(static_cast<GameState>(s)) << " is in no level";
  }
  // Level 1 is the shortest; the steps come in gradually.
  for (const Level& l : levels) EXPECT_GE(l.stepStates.size(), levels[0].stepStates.size());

  std::set<int> levelTypes, customerTypes, skinsPerTool[3];
  for (const Level& l : levels) {
    levelTypes.insert(l.Type);
    // ClientId can be used as an index without a check because the loader refuses a level whose
    // customer does not exist.
    customerTypes.insert(t.peoples.array[l.ClientId].Type);
  }
  EXPECT_EQ(levelTypes, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(customerTypes, (std::set<int>{0, 1, 2})) << "ordinary, VIP and special customers play";

  // The loader admits only the types 0, 1 and 2, which keeps this index inside the three sets.
  // Sets also mean that an id is counted once.
  for (const Skin& s : t.skins.array) skinsPerTool[s.Type].insert(s.Id);
  for (const auto& tool : skinsPerTool) EXPECT_GE(tool.size(), 4u);
  for (const Shop& line : t.shops.array) {
    EXPECT_GE(line.Cost.size(), 3u) << line.Name;
    // A cost of 0 stands for an upgrade paid by watching a video, and each store line has to have
    // exactly one.
    EXPECT_EQ(std::count(line.Cost.begin(), line.Cost.end(), 0), 1) << line.Name << ": one video";
  }
  // A Type of 0 or more is a skin id, while -1 marks a coin prize. At least one skin needs a
  // Weight2 above 0 to be featured in a chest.
  const bool skinPrize = std::any_of(t.chests.array.begin(), t.chests.array.end(),
                                     [](const Chest& c) { return c.Type >= 0 && c.Weight2 > 0; });
  EXPECT_TRUE(skinPrize);
}

// ---- Broken tables: the shipped files with one change, and the one line they must give. ----

using Change = std::function<void(const fs::path& dir)>;

// The change is only described here and runs later on the test's copy. The input stream is a
// temporary that closes at the end of the parse statement, before the same file is opened again
// and emptied for writing.
Change Edit(const char* file, std::function<void(Json&)> edit) {
  return [file, edit](const fs::path& dir) {
    Json j = Json::parse(std::ifstream(dir / file));
    edit(j);
    std::ofstream(dir / file) << j.dump(2);
  };
}

// Replaces the whole file with raw text, which Edit cannot do for text that is not valid JSON.
Change Write(const char* file, const char* text) {
  return [file, text](const fs::path& dir) { std::ofstream(dir / file) << text; };
}

Change Remove(const char* file) {
  return [file](const fs::path& dir) { fs::remove(dir / file); };
}

// Gives end() when no row matches, and erase must not be handed that, so the phrase has to be in
// the shipped table exactly as written.
Json::iterator RowWithEnglish(Json& table, const char* en) {
  return std::find_if(table.begin(), table.end(), [&](const Json& r) { return r["EN"] == en; });
}

struct BrokenCase {
  const char* name;
  Change change;
  const char* error;  // the whole line; "" when the change is allowed
  // Set where the line goes on in the JSON library's own wording, so that only the part before it
  // is compared.
  bool prefixOnly = false;
};

// The name becomes part of the test's name, so it has to be unique among the cases and made of
// letters and digits.
std::string PrintName(const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; }

// Rows and list items count from 0, but levels and days count from 1: j[5] of Level.json is level
// 6. A change should break one rule only, or leave the intended rule as the first one the loader
// reports.
const BrokenCase kBroken[] = {
    // Files and JSON.
    {"MissingFile", Remove("Day.json"), "Day.json: missing file"},
    {"MalformedJson", Write("Day.json", "[{\"Id\": 1,]"),
     "Day.json: malformed JSON: parse error at line 1, column 11:", true},
    {"RootNotAList", Write("Cap.json", "{}"),
     "Cap.json: expected a list of records (a JSON array), got {}"},
    {"RowNotARecord", Edit("Body.json", [](Json& j) { j[1] = 5; }),
     "Body.json: row 1: expected a record (a JSON object), got 5"},
    {"UnknownField", Edit("Skin.json", [](Json& j) { j[2]["Mesh"] = "Rod_Pestle"; }),
     "Skin.json: row 2: unknown field \"Mesh\""},
    {"MissingField", Edit("Skin.json", [](Json& j) { j[2].erase("MeshName"); }),
     "Skin.json: row 2, field \"MeshName\": missing"},
    {"NumbersExpected", Edit("Level.json", [](Json& j) { j[0]["Percents"] = "0.3"; }),
     "Level.json: row 0, field \"Percents\": expected a list of numbers"},
    {"WholeNumbersExpected",
     Edit("Level.json",
          [](Json& j) {
            // Items 0 and 2 are proper numbers, so the message has to point at the single text
            // between them.
            j[0]["Choose"] = {0, "1", 2};
          }),
     "Level.json: row 0, field \"Choose\": expected a list of whole numbers (item 1 is \"1\")"},
    {"FractionForAnInt", Edit("Day.json", [](Json& j) { j[0]["Reward"] = 1.5; }),
     "Day.json: row 0, field \"Reward\": expected a whole number, got 1.5"},
    // Coins stay far below the limits of an int, so no reward, prize or price sum overflows.
    {"RewardBeyondTheCoinLimit", Edit("Level.json", [](Json& j) { j[1]["Reward"] = 2000000000; }),
     "Level.json: row 1, field \"Reward\": expected at most 1000000 coins, got 2000000000"},
    {"PriceBeyondTheCoinLimit", Edit("Shop.json", [](Json& j) { j[0]["Cost"][1] = 5000000; }),
     "Shop.json: row 0, field \"Cost\": item 1: expected at most 1000000 coins, got 5000000"},
    {"TextExpected", Edit("Cap.json", [](Json& j) { j[0]["Name"] = 3; }),
     "Cap.json: row 0, field \"Name\": expected a text, got 3"},
    {"StepByNumber", Edit("Level.json", [](Json& j) { j[1]["stepState"] = 4; }),
     "Level.json: row 1, field \"stepState\": expected a step name such as \"Palette\", got 4"},
    {"UnknownStep", Edit("Level.json", [](Json& j) { j[1]["stepStates"][2] = "Bottle3"; }),
     "Level.json: row 1, field \"stepStates\": unknown step \"Bottle3\" (steps are None, Enter, "
     "Talk, Palette, Choose, Broken, Grind, Liquid, Bottle1, Canning, Bottle2, QTE, Score, End)"},
    {"BadColour", Edit("RawMaterial.json", [](Json& j) { j[0]["FoamColor"] = "pink"; }),
     "RawMaterial.json: row 0, field \"FoamColor\": expected a colour such as \"#E86A92\", "
     "\"#E86A92FF\" or [0.9, 0.4, 0.6, 1], got \"pink\""},

    // Ids and references.
    {"IdNotItsRow", Edit("Perfume.json", [](Json& j) { j[2]["Id"] = 5; }),
     "Perfume.json: row 2, field \"Id\": expected 2, got 5 (ids run 0, 1, 2, ... in row order)"},
    {"DayNumberNotItsRow", Edit("Day.json", [](Json& j) { j[0]["Id"] = 0; }),
     "Day.json: row 0, field \"Id\": expected 1, got 0 (ids run 1, 2, 3, ... in row order)"},
    {"PerfumeMissing", Edit("Level.json", [](Json& j) { j[3]["ClientPerfume"] = 12; }),
     "Level.json: row 3, field \"ClientPerfume\": perfume 12 does not exist (Perfume.json has 8 "
     "rows)"},
    {"CustomerMissing", Edit("Level.json", [](Json& j) { j[0]["ClientId"] = -1; }),
     "Level.json: row 0, field \"ClientId\": customer -1 does not exist (People.json has 9 rows)"},
    {"CapMissing",
     Edit("Level.json",
          [](Json& j) {
            // Five caps have the ids 0 to 4, so 7 is missing. The list keeps its three entries,
            // which leaves the count rule satisfied.
            j[0]["Caps"] = {0, 1, 7};
          }),
     "Level.json: row 0, field \"Caps\": item 2: cap 7 does not exist (Cap.json has 5 rows)"},
    {"FragranceMaterialMissing",
     Edit("Fragrance.json", [](Json& j) { j[0]["RawMatieralID"] = 12; }),
     "Fragrance.json: row 0, field \"RawMatieralID\": raw material 12 does not exist "
     "(RawMaterial.json has 12 rows)"},
    {"RecipeMaterialMissing",
     Edit("Perfume.json",
          [](Json& j) {
            // Twelve raw materials have the ids 0 to 11: item 0 is found and item 1 is not.
            j[1]["Materials"] = {1, 40};
          }),
     "Perfume.json: row 1, field \"Materials\": item 1: raw material 40 does not exist "
     "(RawMaterial.json has 12 rows)"},
    {"ChestSkinMissing", Edit("Chest.json", [](Json& j) { j[3]["Type"] = 12; }),
     "Chest.json: row 3, field \"Type\": skin 12 does not exist (Skin.json has 12 rows)"},
    {"DayLevelMissing",
     Edit("Day.json",
          [](Json& j) {
            // Nine rows are levels 1 to 9, so 10 is one too far. Level 9 is now in no day either,
            // yet the missing reference is what gets reported.
            j[2]["Level"] = {7, 8, 10};
          }),
     "Day.json: row 2, field \"Level\": item 2: level 10 does not exist (Level.json has 9 rows: "
     "levels 1 to 9)"},
    {"PictureMissing", Edit("Level.json", [](Json& j) { j[0]["ShowImg"] = "Rose"; }),
     "Level.json: row 0, field \"ShowImg\": \"Rose\" is not a perfume picture (no Sprite of "
     "Perfume.json)"},

    // Buttons, slots and places.
    {"TooFewChoices",
     Edit("Level.json",
          [](Json& j) {
            // Both perfumes exist and differ; only the count is wrong.
            j[0]["Choose"] = {0, 1};
          }),
     "Level.json: row 0, field \"Choose\": expected 3 perfumes, one per choice button and tray "
     "place, got 2"},
    {"ChoiceTwice",
     Edit("Level.json",
          [](Json& j) {
            // Three entries satisfy the count, and the ordered perfume 0 is still offered, so the
            // repeat at item 2 is the only thing to report.
            j[0]["Choose"] = {0, 1, 0};
          }),
     "Level.json: row 0, field \"Choose\": item 2: perfume 0 is listed twice"},
    {"OrderNotOffered",
     Edit("Level.json",
          [](Json& j) {
            // Three different perfumes that exist, but this level's customer orders perfume 0.
            j[0]["Choose"] = {1, 2, 3};
          }),
     "Level.json: row 0, field \"ClientPerfume\": perfume 0 is not among the choices Choose "
     "[1, 2, 3]"},
    {"FixedOrderNotOnTheTray",
     Edit("Level.json",
          [](Json& j) {
            // The same rule on level 7, whose customer orders perfume 5. Its own case keeps the
            // rule tested on more than the first level.
            j[6]["Choose"] = {4, 2, 1};
          }),
     "Level.json: row 6, field \"ClientPerfume\": perfume 5 is not among the choices Choose "
     "[4, 2, 1]"},
    {"FixedOrderWithoutTrayMayOfferOthers",
     Edit("Level.json",
          [](Json& j) {
            // The empty error line makes this a case that must load, so the rule about offered
            // orders cannot simply be tightened for every level.
            j[2]["Choose"] = {0, 1, 3};
          }),
     ""},
    {"TooFewBodies",
     Edit("Level.json",
          [](Json& j) {
            // Bodies must match the three bottle buttons exactly; this list is one short.
            j[0]["Bodys"] = {0, 1};
          }),
     "Level.json: row 0, field \"Bodys\": expected 3 bottle bodies, one per bottle button, got 2"},
    {"TooManyCaps",
     Edit("Level.json",
          [](Json& j) {
            // All four ids exist in the five-row cap table, so the extra entry can only fail on
            // the count.
            j[0]["Caps"] = {0, 1, 2, 3};
          }),
     "Level.json: row 0, field \"Caps\": expected 3 caps, one per bottle button, got 4"},
    {"TooManyFragrances",
     Edit("Level.json",
          [](Json& j) {
            // Fragrances have an upper limit rather than a fixed count: level 1 has three, four
            // would fill the slots and this fifth has no place.
            j[4]["Fragrances"] = {1, 7, 3, 0, 2};
          }),
     "Level.json: row 4, field \"Fragrances\": at most 4 bottles, one per slot, got 5"},
    {"UnlockedPerfumeWithTooFewMaterials",
     Edit("Level.json", [](Json& j) { j[2]["UnlockPerfume"] = 0; }),
     "Level.json: row 2, field \"UnlockPerfume\": perfume 0 has 2 materials; the unlock panel "
     "shows 3"},

    // The material unlock bar.
    {"UnlockWithoutPercent", Edit("Level.json", [](Json& j) { j[1]["Unlock"] = {5}; }),
     "Level.json: row 1, field \"Unlock\": expected [raw material id, percent], got [5]"},
    {"UnlockPercentOutOfRange",
     Edit("Level.json",
          [](Json& j) {
            // The range includes both ends, so 100 would pass this check and 120 does not.
            j[1]["Unlock"] = {5, 120};
          }),
     "Level.json: row 1, field \"Unlock\": item 1: progress 120 % is outside 1..100"},
    {"UnlockGoingBack",
     Edit("Level.json",
          [](Json& j) {
            // Level 1 already brings material 5 to 30 %, so a later level may not show 20 % for
            // it. The value itself is inside 1..100.
            j[1]["Unlock"] = {5, 20};
          }),
     "Level.json: row 1, field \"Unlock\": item 1: progress 20 % is below the 30 % that level 1 "
     "(row 0) reaches for the same material"},
    {"NoUnlock", Edit("Level.json", [](Json& j) { j[0]["Unlock"] = {-1}; }), ""},

    // The step walk.
    {"StepsOutOfOrder",
     Edit("Level.json",
          [](Json& j) {
            // Only Canning and Bottle1 are swapped. The message names item 2, the first step that
            // comes too late, and not the Canning before it.
            j[0]["stepStates"] = {"Palette", "Canning", "Bottle1", "Bottle2", "QTE"};
          }),
     "Level.json: row 0, field \"stepStates\": item 2: Bottle1 comes after Canning; list the steps "
     "in play order, each once"},
    {"ScoreListed", Edit("Level.json", [](Json& j) { j[0]["stepStates"].push_back("Score"); }),
     "Level.json: row 0, field \"stepStates\": item 5: Score is not a step a level lists (a level "
     "lists Talk to QTE; Enter, Score and End come in every level)"},
    {"TalkListed",
     Edit("Level.json",
          [](Json& j) { j[0]["stepStates"].insert(j[0]["stepStates"].begin(), "Talk"); }),
     ""},
    {"CapsWithoutCanning",
     Edit("Level.json",
          [](Json& j) {
            // The order is still right and QTE still ends the level, so what fails is the
            // dependency of Bottle2 on Canning.
            j[0]["stepStates"] = {"Palette", "Bottle1", "Bottle2", "QTE"};
          }),
     "Level.json: row 0, field \"stepStates\": Bottle2 needs Canning in the same level: the cap "
     "buttons are set out when canning ends"},
    {"BreakingWithoutGrinding",
     Edit("Level.json",
          [](Json& j) {
            // Grind is the only link left out. Palette is kept so that Bottle1 still has what it
            // needs, and Canning stays for Bottle2.
            j[2]["stepStates"] = {"Palette", "Choose",  "Broken", "Bottle1",
                                  "Canning", "Bottle2", "QTE"};
          }),
     "Level.json: row 2, field \"stepStates\": Broken needs Grind in the same level: breaking "
     "ends by tipping the plate into the mortar and handing the rod out"},
    {"BottleWithoutPaletteOrWater",
     Edit("Level.json",
          [](Json& j) {
            // Grind is kept for Broken and Canning for Bottle2, which leaves Bottle1 as the only
            // step without its forerunner. Either Palette or Liquid would be enough.
            j[3]["stepStates"] = {"Choose",  "Broken",  "Grind", "Bottle1",
                                  "Canning", "Bottle2", "QTE"};
          }),
     "Level.json: row 3, field \"stepStates\": Bottle1 needs Palette or Liquid in the same level: "
     "the body buttons are set out after the palette, the tray slides in after the water"},
    {"NoSprayFinale",
     Edit("Level.json",
          [](Json& j) {
            // Each remaining step has what it needs and the order holds; only the required last
            // step is gone.
            j[0]["stepStates"] = {"Palette", "Bottle1", "Canning", "Bottle2"};
          }),
     "Level.json: row 0, field \"stepStates\": QTE is missing: every level ends with the spray "
     "taps, which fix the stars"},
    {"NewStepNotPlayed", Edit("Level.json", [](Json& j) { j[1]["stepState"] = "Grind"; }),
     "Level.json: row 1, field \"stepState\": Grind is not one of this level's steps"},
    {"NewStepAlreadyPlayed", Edit("Level.json", [](Json& j) { j[4]["stepState"] = "Choose"; }),
     "Level.json: row 4, field \"stepState\": Choose is already played at level 2 (row 1); "
     "stepState names the step this level introduces"},

    // The palette.
    {"PercentsShort", Edit("Level.json", [](Json& j) { j[0]["Percents"] = {0.3}; }),
     "Level.json: row 0, field \"Percents\": expected 2 values, one per entry of RawMaterials, "
     "got 1"},
    {"PercentAtTheTop",
     Edit("Level.json",
          [](Json& j) {
            // The upper end is excluded, so 0.9 itself fails while anything just below it would
            // fit. There are still two values for two marks.
            j[0]["Percents"] = {0.3, 0.9};
          }),
     "Level.json: row 0, field \"Percents\": item 1: 0.9 is outside [0, 0.9)"},
    {"PercentsFalling",
     Edit("Level.json",
          [](Json& j) {
            // Both values are inside the range, and only their order is wrong. Each mark has to be
            // higher than the one before: 0.3 at item 1 is compared with 0.6 at item 0.
            j[0]["Percents"] = {0.6, 0.3};
          }),
     "Level.json: row 0, field \"Percents\": item 1: 0.3 does not rise above 0.6; marks are "
     "dosed from the bottom of the scale up"},
    {"PercentAtTheBottom",
     Edit("Level.json",
          [](Json& j) {
            // The lower end is included, so a first mark at 0.0 has to load. Together with the 0.9
            // case this fixes both ends of the range.
            j[0]["Percents"] = {0.0, 0.6};
          }),
     ""},
    {"PaletteWithoutMarks",
     Edit("Level.json",
          [](Json& j) {
            // Both lists are emptied so that their lengths still agree, 0 and 0, and the missing
            // marks are what gets reported. Json::array() is written out because empty braces
            // would not make an array.
            j[0]["RawMaterials"] = Json::array();
            j[0]["Percents"] = Json::array();
          }),
     "Level.json: row 0, field \"RawMaterials\": the Palette step needs palette marks"},
    {"MarksWithoutPalette",
     Edit("Level.json",
          [](Json& j) {
            // Level 4 has no Palette step. One mark with one percent keeps the lengths equal, so
            // only the useless mark is at fault.
            j[3]["RawMaterials"] = {0};
            j[3]["Percents"] = {0.3};
          }),
     "Level.json: row 3, field \"RawMaterials\": palette marks are set out only in a level with a "
     "Palette step"},
    {"MarkWithoutBottle",
     Edit("Level.json",
          [](Json& j) {
            // The list keeps two entries to match Percents. Material 4 exists, but none of the
            // fragrances 0, 1 and 2 holds it.
            j[0]["RawMaterials"] = {0, 4};
          }),
     "Level.json: row 0, field \"RawMaterials\": item 1: raw material 4 has no bottle among this "
     "level's Fragrances [0, 1, 2]"},

    // Days.
    {"LevelInNoDay",
     Edit("Day.json",
          [](Json& j) {
            // The message gives no row of Day.json, because no single day is to blame when a level
            // is left out of all of them.
            j[2]["Level"] = {7, 8};
          }),
     "Day.json: field \"Level\": level 9 (Level.json row 8) belongs to no day"},
    {"DaysOutOfOrder",
     Edit("Day.json",
          [](Json& j) {
            // Day 2 still has its levels 4, 5 and 6, so nothing is missing or doubled; the first
            // entry out of order is reported.
            j[1]["Level"] = {5, 4, 6};
          }),
     "Day.json: row 1, field \"Level\": item 0: expected level 4, got 5; the days list levels 1, "
     "2, 3, ... in order, each once"},
    {"VipEndsTheDay", Edit("Level.json", [](Json& j) { j[5]["ClientId"] = 3; }),
     "Day.json: row 1, field \"Level\": level 6 ends the day but its customer 3 is a VIP; sending "
     "a VIP away would leave the day without a customer"},

    // Other tables.
    {"SkinKindUnknown", Edit("Skin.json", [](Json& j) { j[4]["Type"] = 3; }),
     "Skin.json: row 4, field \"Type\": expected 0 (plate), 1 (hammer) or 2 (rod), got 3"},
    {"StartingSkinOfTheWrongTool", Edit("Skin.json", [](Json& j) { j[1]["Type"] = 0; }),
     "Skin.json: row 1, field \"Type\": skin 1 is the starting hammer skin and must be of Type 1, "
     "got 0"},
    {"WeightsShort", Edit("Chest.json", [](Json& j) { j[0]["Weight"] = 21; }),
     "Chest.json: field \"Weight\": weights add up to 90, not 100"},
    {"NoCoinPrizeToFeature",
     Edit("Chest.json",
          [](Json& j) {
            // Every coin prize has to go to 0, since a single one left above 0 would satisfy the
            // rule. Skin prizes keep their weights.
            for (Json& r : j) {
              if (r["Type"] == -1) r["Weight2"] = 0;
            }
          }),
     "Chest.json: field \"Weight2\": no coin prize has a Weight2 above 0; a player owning every "
     "skin needs one for the featured chest"},
    {"CoinPrizeOfNothing", Edit("Chest.json", [](Json& j) { j[1]["Count"] = 0; }),
     "Chest.json: row 1, field \"Count\": a coin prize needs a Count above 0, got 0"},
    {"TwoStoreLines", Edit("Shop.json", [](Json& j) { j.erase(2); }),
     "Shop.json: expected 3 lines (0 reception desk, 1 furniture, 2 decoration), got 2"},
    {"NegativePrice", Edit("Shop.json", [](Json& j) { j[1]["Cost"][2] = -5; }),
     "Shop.json: row 1, field \"Cost\": item 2: price -5 is below 0"},
    {"PathNamesOverlap", Edit("RawMaterial.json", [](Json& j) { j[11]["PathName"] = "Rosehip"; }),
     "RawMaterial.json: row 11, field \"PathName\": \"Rosehip\" and \"Rose\" (row 0) overlap; a "
     "piece named after one would be taken for the other"},
    {"HammerStopsEarly", Edit("RawMaterial.json", [](Json& j) { j[1]["BrokenDepth"] = 1; }),
     "RawMaterial.json: row 1, field \"BrokenDepth\": BrokenDepth 1 is below Depth 2: the hammer "
     "would stop before the material counts as broken"},
    {"SharedPerfumePicture", Edit("Perfume.json", [](Json& j) { j[1]["Sprite"] = "MorningRose"; }),
     "Perfume.json: row 1, field \"Sprite\": \"MorningRose\" is already perfume 0's; bottle "
     "templates are found by this name"},
    {"EffectIsAReaction", Edit("Perfume.json", [](Json& j) { j[0]["Effect"] = "Heart"; }),
     "Perfume.json: row 0, field \"Effect\": \"Heart\" is the customer's reaction effect"},
    {"OutfitMissing", Edit("People.json", [](Json& j) { j[0]["Top"] = ""; }),
     "People.json: row 0, field \"Cloth\": empty, so Top and Bottom are worn, but Top is empty "
     "too"},

    // Translations.
    {"NameUntranslated",
     Edit("Translation.json", [](Json& j) { j.erase(RowWithEnglish(j, "Morning Rose")); }),
     "Perfume.json: row 0, field \"Name\": \"Morning Rose\" has no translation (no row of "
     "Translation.json has it as EN)"},
    {"OrderWordsUntranslated",
     Edit("Translation.json",
          [](Json& j) { j.erase(RowWithEnglish(j, "I need a zesty scent to wake me up.")); }),
     "Level.json: row 1, field \"ClientWords\": \"I need a zesty scent to wake me up.\" has no "
     "translation (no row of Translation.json has it as EN)"},
    {"EnglishTwice",
     Edit("Translation.json",
          [](Json& j) {
            // Goes in right after the original, so the copy is row 1 and is the one reported, with
            // row 0 named as the first. The later rows only move down by one.
            j.insert(j.begin() + 1, Json{{"CN", "早晨玫瑰"}, {"EN", "Morning Rose"}});
          }),
     "Translation.json: row 1, field \"EN\": \"Morning Rose\" is already translated in row 0"},
};

class BrokenTablesTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTablesTest, GiveOneLineNamingFileRowAndField) {
  testsupport::TempDir dir;
  // The change below rewrites or deletes files, so it is made on a copy and the shipped tables
  // stay as they are for the next case.
  fs::copy(kShipped, dir.path(), fs::copy_options::recursive);
  GetParam().change(dir.path());
  ConfigTables t;
  const std::string expected = GetParam().error;
  // An allowed change has no error to compare, so the test ends after checking that nothing is
  // thrown.
  if (expected.empty()) {
    EXPECT_NO_THROW(LoadConfigTables(dir.path(), t));
    return;
  }
  try {
    LoadConfigTables(dir.path(), t);
    // Reached only when the load did not throw. An exception of another type is not caught below
    // and fails the test as well.
    FAIL() << "loaded; expected: " << expected;
  } catch (const ConfigError& e) {
    const std::string what = e.what();
    // Checked separately because a prefix comparison would not notice a line break further on.
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    if (GetParam().prefixOnly) {
      EXPECT_THAT(what, testing::StartsWith(expected));
    } else {
      EXPECT_EQ(what, expected);
    }
    // Ties file() to the message: the name the error carries has to be the one its line starts
    // with.
    EXPECT_THAT(expected, testing::StartsWith(e.file() + ": "));
  }
}

// Each case becomes a test of its own, with a name ending in the case name, such as /MissingFile,
// so it can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Shipped, BrokenTablesTest, testing::ValuesIn(kBroken), PrintName);

}  // namespace
