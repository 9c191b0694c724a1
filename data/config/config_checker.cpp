/*
 * Walks the loaded config tables with lists of small rule functions and throws ConfigError at the
 * first problem. A row rule gets one record, its index and a shared context, and passes the row by
 * returning an empty string; a table rule gets the context alone and passes by returning nullopt.
 * All row rules run before the table rules. Because the first problem ends the run, a rule may
 * index with an id that an earlier rule or table has proved in range, so the order of tables and
 * of entries in a list is part of the logic.
 */
#include "data/config/config_checker.h"

#include <algorithm>

#include "data/config/config_rules.h"

namespace config_rules {
namespace {

using C = const Ctx&;

const RowRule<Translation> kTranslationRules[] = {
    {"CN", [](const Translation& r, int, C) { return NotEmpty(r.CN); }},
    {"EN", [](const Translation& r, int, C) { return NotEmpty(r.EN); }},
    {"EN",
     [](const Translation& r, int index, C c) -> std::string {
       // If rows 2 and 5 both say "Rose", the map gives 2: row 2 passes and row 5 is reported
       // against it.
       const int first = c.englishRow.at(r.EN);
       if (first == index) return "";
       return "\"" + r.EN + "\" is already translated in row " + Text(first);
     }},
};

// Pieces are matched to a material by a name that contains its PathName.
std::string PathNameUnambiguous(const RawMaterial& r, int index, C c) {
  // This test has to come first: find() with an empty string succeeds at position 0, so an empty
  // PathName would seem to overlap with the first name it is compared to.
  if (r.PathName.empty()) return "empty";
  if (r.PathName.find("_zi") != std::string::npos) {
    return "\"" + r.PathName + "\" contains \"_zi\", which marks pieces the rod removes early";
  }
  // Looking at earlier rows alone still meets each pair once, when its later row is checked.
  // Containment is tested both ways because either name may be the longer one: with "rose" in row
  // 1 and "rosewood" in row 4, row 4 is reported since its name contains the other. Equal names
  // are caught as well.
  for (int i = 0; i < index; ++i) {
    const std::string& other = c.t.rawMaterials.array[i].PathName;
    if (other.find(r.PathName) != std::string::npos ||
        r.PathName.find(other) != std::string::npos) {
      return "\"" + r.PathName + "\" and \"" + other + "\" (row " + Text(i) +
             ") overlap; a piece named after one would be taken for the other";
    }
  }
  return "";
}

using RM = const RawMaterial&;
const RowRule<RawMaterial> kRawMaterialRules[] = {
    {"Id", [](RM r, int i, C) { return RowId(r.Id, i); }},
    {"Name", [](RM r, int, C c) { return Translated(r.Name, c); }},
    {"PathName", PathNameUnambiguous},
    {"Icon", [](RM r, int, C) { return NotEmpty(r.Icon); }},
    {"Depth", [](RM r, int, C) { return AtLeast(r.Depth, 1); }},
    {"BrokenDepth",
     [](RM r, int, C) -> std::string {
       if (r.BrokenDepth >= r.Depth) return "";
       return "BrokenDepth " + Text(r.BrokenDepth) + " is below Depth " + Text(r.Depth) +
              ": the hammer would stop before the material counts as broken";
     }},
    {"BrokenEffect", [](RM r, int, C) { return NotEmpty(r.BrokenEffect); }},
};

using F = const Fragrance&;
const RowRule<Fragrance> kFragranceRules[] = {
    {"ID", [](F r, int i, C) { return RowId(r.ID, i); }},
    {"Name", [](F r, int, C c) { return Translated(r.Name, c); }},
    {"PathName", [](F r, int, C) { return NotEmpty(r.PathName); }},
    {"RawMatieralID",
     [](F r, int, C c) {
       return Exists(r.RawMatieralID, c.t.rawMaterials.array.size(), "raw material",
                     Files::RawMaterial);
     }},
};

const RowRule<Body> kBodyRules[] = {
    {"Id", [](const Body& r, int i, C) { return RowId(r.Id, i); }},
    {"Name", [](const Body& r, int, C) { return NotEmpty(r.Name); }},
};

const RowRule<Cap> kCapRules[] = {
    {"Id", [](const Cap& r, int i, C) { return RowId(r.Id, i); }},
    {"Name", [](const Cap& r, int, C) { return NotEmpty(r.Name); }},
};

using P = const Perfume&;
const RowRule<Perfume> kPerfumeRules[] = {
    {"Id", [](P r, int i, C) { return RowId(r.Id, i); }},
    {"Sprite",
     [](P r, int index, C c) -> std::string {
       if (r.Sprite.empty()) return "empty";
       // Of two equal sprites the second is reported. Once this list has passed, a Sprite names
       // one perfume, and the level rules look up ShowImg by it.
       for (int i = 0; i < index; ++i) {
         if (c.t.perfumes.array[i].Sprite == r.Sprite) {
           return "\"" + r.Sprite + "\" is already perfume " + Text(i) +
                  "'s; bottle templates are found by this name";
         }
       }
       return "";
     }},
    {"Name", [](P r, int, C c) { return Translated(r.Name, c); }},
    {"Materials",
     [](P r, int, C) -> std::string {
       if (r.Materials.empty()) return "a perfume needs at least one material";
       return NoMoreThan(r.Materials.size(), Limits::kRecipeIcons,
                         "materials, one per recipe icon");
     }},
    {"Materials",
     [](P r, int, C c) {
       return EachExists(r.Materials, c.t.rawMaterials.array.size(), "raw material",
                         Files::RawMaterial);
     }},
    {"Materials", [](P r, int, C) { return Distinct(r.Materials, "raw material"); }},
    {"Effect",
     [](P r, int, C) -> std::string {
       // The customer's reactions live among the same effect objects.
       for (const char* reserved : {"Sick", "Helpless", "Heart"}) {
         if (r.Effect == reserved) return "\"" + r.Effect + "\" is the customer's reaction effect";
       }
       return NotEmpty(r.Effect);
     }},
};

using PE = const People&;
const RowRule<People> kPeopleRules[] = {
    {"Id", [](PE r, int i, C) { return RowId(r.Id, i); }},
    {"Name", [](PE r, int, C) { return NotEmpty(r.Name); }},
    {"Cloth",
     [](PE r, int, C) -> std::string {
       // A non-empty Cloth is enough by itself, whatever Top and Bottom hold. Without it both
       // parts are needed, and the message names Top when both are empty.
       if (!r.Cloth.empty() || (!r.Top.empty() && !r.Bottom.empty())) return "";
       return "empty, so Top and Bottom are worn, but " +
              std::string(r.Top.empty() ? "Top" : "Bottom") + " is empty too";
     }},
    {"Type",
     [](PE r, int, C) { return OneOf(r.Type, 0, 2, "0 (ordinary), 1 (VIP) or 2 (special)"); }},
};

// Indexed by skin Type, which for the starting skins is also the row, so the order must match the
// Type numbers and there must be a name for each i below Limits::kSkinKinds.
constexpr const char* kToolNames[] = {"plate", "hammer", "rod"};

using S = const Skin&;
const RowRule<Skin> kSkinRules[] = {
    {"Id", [](S r, int i, C) { return RowId(r.Id, i); }},
    {"Type", [](S r, int, C) { return OneOf(r.Type, 0, 2, "0 (plate), 1 (hammer) or 2 (rod)"); }},
    {"Type",
     [](S r, int i, C) -> std::string {
       // A new player owns and wears skin 0 on the plate, 1 on the hammer and 2 on the rod.
       if (i >= Limits::kSkinKinds || r.Type == i) return "";
       return "skin " + Text(i) + " is the starting " + kToolNames[i] +
              " skin and must be of Type " + Text(i) + ", got " + Text(r.Type);
     }},
    {"Sprite", [](S r, int, C) { return NotEmpty(r.Sprite); }},
    {"MeshName", [](S r, int, C) { return NotEmpty(r.MeshName); }},
    {"MaterialName", [](S r, int, C) { return NotEmpty(r.MaterialName); }},
};

using CH = const Chest&;
// A chest row is a coin prize when Type is -1 and otherwise names a skin, which is why skins are
// checked first. The lower bound of 0 on Weight also matters to the sum taken later: without it
// -10 and 110 would pass as 100.
const RowRule<Chest> kChestRules[] = {
    {"Id", [](CH r, int i, C) { return RowId(r.Id, i); }},
    {"Type", [](CH r, int,
                C c) { return ExistsOrNone(r.Type, c.t.skins.array.size(), "skin", Files::Skin); }},
    {"Count",
     [](CH r, int, C) -> std::string {
       if (r.Type != -1) return "";
       return r.Count <= 0 ? "a coin prize needs a Count above 0, got " + Text(r.Count)
                           : Coins(r.Count);
     }},
    {"Weight", [](CH r, int, C) { return AtLeast(r.Weight, 0); }},
    {"Weight2", [](CH r, int, C) { return AtLeast(r.Weight2, 0); }},
    {"Rarity", [](CH r, int, C) { return AtLeast(r.Rarity, 0); }},
};

using SH = const Shop&;
const RowRule<Shop> kShopRules[] = {
    {"Id", [](SH r, int i, C) { return RowId(r.Id, i); }},
    {"Name", [](SH r, int, C c) { return Translated(r.Name, c); }},
    {"Cost",
     [](SH r, int, C) -> std::string {
       if (r.Cost.empty()) return "a line needs at least one upgrade";
       for (size_t i = 0; i < r.Cost.size(); ++i) {
         if (r.Cost[i] < 0) return Item(i, "price " + Text(r.Cost[i]) + " is below 0");
         if (const std::string bad = Coins(r.Cost[i]); !bad.empty()) return Item(i, bad);
       }
       return "";
     }},
};

using D = const Day&;
const RowRule<Day> kDayRules[] = {
    {"Id", [](D r, int i, C) { return RowId(r.Id, i, 1); }},
    {"Level",
     [](D r, int, C) -> std::string {
       if (r.Level.empty()) return "a day needs at least one level";
       return NoMoreThan(r.Level.size(), Limits::kDayMarkers, "levels, one per customer marker");
     }},
    {"Level",
     [](D r, int, C c) -> std::string {
       // Day lists hold level numbers counted from 1, while rows count from 0: with 8 rows the
       // numbers 1 to 8 are accepted, and level 8 is row 7. VipNotLastOfDay subtracts 1 from such
       // a number and indexes with it, relying on this range.
       const int n = static_cast<int>(c.t.levels.array.size());
       for (size_t i = 0; i < r.Level.size(); ++i) {
         if (r.Level[i] < 1 || r.Level[i] > n) {
           return Item(i, "level " + Text(r.Level[i]) + " does not exist (" + Files::Level +
                              " has " + Text(n) + " rows: levels 1 to " + Text(n) + ")");
         }
       }
       return "";
     }},
    {"Reward", [](D r, int, C) { return Coins(r.Reward); }},
};

// ---- Whole-table rules ----

std::optional<TableProblem> NotEmptyTable(size_t rows, const char* what) {
  if (rows > 0) return std::nullopt;
  return TableProblem{ConfigError::kNoRow, std::string("no rows; ") + what};
}

// The save moves to the next level number and counts a day when the number leaves the day's
// list, so the days list the levels 1, 2, 3, ... in order, each once.
std::optional<TableProblem> DaysCoverLevelsInOrder(const Ctx& c) {
  // The expected number runs on across days and is not reset. With days [1, 2] and [4], the first
  // item of row 1 meets next = 3 and is reported; a repeated level fails the same way.
  int next = 1;
  const auto& days = c.t.days.array;
  for (size_t d = 0; d < days.size(); ++d) {
    for (size_t i = 0; i < days[d].Level.size(); ++i, ++next) {
      if (days[d].Level[i] != next) {
        return TableProblem{
            static_cast<int>(d),
            Item(i, "expected level " + Text(next) + ", got " + Text(days[d].Level[i]) +
                        "; the days list levels 1, 2, 3, ... in order, each once")};
      }
    }
  }
  const int levels = static_cast<int>(c.t.levels.array.size());
  // After the loop next is one above the last listed level. With 5 level rows and days ending at
  // 3, next is 4, so level 4 in row 3 is named. The day rules have already refused numbers above
  // the row count, so next cannot go beyond levels + 1.
  if (next <= levels) {
    return TableProblem{ConfigError::kNoRow, "level " + Text(next) + " (" + Files::Level + " row " +
                                                 Text(next - 1) + ") belongs to no day"};
  }
  return std::nullopt;
}

// Sending a VIP away skips a level without ending the day: the day's next level must be its own.
std::optional<TableProblem> VipNotLastOfDay(const Ctx& c) {
  const auto& days = c.t.days.array;
  for (size_t d = 0; d < days.size(); ++d) {
    // Three row rules make this chain of lookups valid: a day's list is not empty, its numbers lie
    // between 1 and the number of level rows, and each ClientId exists. It must therefore stay
    // behind the row checks of days, levels and people.
    const int last = days[d].Level.back();
    const int client = c.t.levels.array[last - 1].ClientId;
    if (c.t.peoples.array[client].Type == 1) {
      return TableProblem{
          static_cast<int>(d),
          "level " + Text(last) + " ends the day but its customer " + Text(client) +
              " is a VIP; sending a VIP away would leave the day without a customer"};
    }
  }
  return std::nullopt;
}

std::optional<TableProblem> WeightsMakeHundred(const Ctx& c) {
  long long sum = 0;  // each weight may be as large as an int
  for (const Chest& ch : c.t.chests.array) sum += ch.Weight;
  if (sum == 100) return std::nullopt;
  return TableProblem{ConfigError::kNoRow,
                      "weights add up to " + std::to_string(sum) + ", not 100"};
}

// The member pointer lets one search serve both Weight and Weight2. A prize with weight 0 does not
// count, and an empty table gives false.
bool AnyCoinPrize(const Ctx& c, int Chest::*weight) {
  return std::any_of(c.t.chests.array.begin(), c.t.chests.array.end(),
                     [&](const Chest& ch) { return ch.Type == -1 && ch.*weight > 0; });
}

const TableRule kTableRules[] = {
    {Files::Shop, "",
     [](C c) -> std::optional<TableProblem> {
       const size_t n = c.t.shops.array.size();
       if (n == static_cast<size_t>(Limits::kShopLines)) return std::nullopt;
       return TableProblem{ConfigError::kNoRow,
                           "expected 3 lines (0 reception desk, 1 furniture, 2 decoration), got " +
                               std::to_string(n)};
     }},
    {Files::Skin, "",
     [](C c) -> std::optional<TableProblem> {
       // The row rule on Type sees rows that exist, so with two skins it would pass and the
       // missing rod skin would go unnoticed without this count.
       if (c.t.skins.array.size() >= static_cast<size_t>(Limits::kSkinKinds)) return std::nullopt;
       return TableProblem{ConfigError::kNoRow,
                           "expected the starting skins 0 (plate), 1 (hammer) and 2 (rod)"};
     }},
    {Files::Chest, "Weight", WeightsMakeHundred},
    {Files::Chest, "Weight",
     [](C c) -> std::optional<TableProblem> {
       // A total of 100 does not imply this: two skins with weights 60 and 40 pass the sum and
       // fail here.
       if (AnyCoinPrize(c, &Chest::Weight)) return std::nullopt;
       return TableProblem{ConfigError::kNoRow,
                           "no coin prize has a Weight above 0; redraws of a repeated skin "
                           "need one to end"};
     }},
    {Files::Chest, "Weight2",
     [](C c) -> std::optional<TableProblem> {
       if (AnyCoinPrize(c, &Chest::Weight2)) return std::nullopt;
       return TableProblem{ConfigError::kNoRow,
                           "no coin prize has a Weight2 above 0; a player owning every skin "
                           "needs one for the featured chest"};
     }},
    {Files::Level, "",
     [](C c) { return NotEmptyTable(c.t.levels.array.size(), "level 1 must be the first row"); }},
    {Files::Day, "",
     [](C c) { return NotEmptyTable(c.t.days.array.size(), "day 1 must be the first row"); }},
    {Files::Day, "Level", DaysCoverLevelsInOrder},
    {Files::Day, "Level", VipNotLastOfDay},
};

// Finishes all rules on one row before the next, so a rule may treat earlier rows of its table as
// checked, but not later ones. Callers name R explicitly because the span's type cannot be deduced
// from the plain arrays they pass.
template <class R>
void RunRows(const char* file, const std::vector<R>& rows, std::span<const RowRule<R>> rules,
             const Ctx& c) {
  for (size_t i = 0; i < rows.size(); ++i) {
    for (const RowRule<R>& rule : rules) {
      std::string problem = rule.check(rows[i], static_cast<int>(i), c);
      if (!problem.empty()) throw ConfigError(file, static_cast<int>(i), rule.field, problem);
    }
  }
}

}  // namespace
}  // namespace config_rules

void CheckConfigTables(const ConfigTables& t) {
  using namespace config_rules;
  Ctx c{t, {}};
  // Done before any rule runs, as the translation rules call at() on this map. emplace leaves an
  // existing key alone, so a repeated text keeps its first row.
  for (size_t i = 0; i < t.translation.array.size(); ++i) {
    c.englishRow.emplace(t.translation.array[i].EN, static_cast<int>(i));
  }
  // A table is checked before the tables that point into it, so a rule may follow the ids of
  // the tables already checked.
  RunRows<Translation>(Files::Translation, t.translation.array, kTranslationRules, c);
  RunRows<RawMaterial>(Files::RawMaterial, t.rawMaterials.array, kRawMaterialRules, c);
  RunRows<Fragrance>(Files::Fragrance, t.fragrances.array, kFragranceRules, c);
  RunRows<Body>(Files::Body, t.bodys.array, kBodyRules, c);
  RunRows<Cap>(Files::Cap, t.caps.array, kCapRules, c);
  RunRows<Perfume>(Files::Perfume, t.perfumes.array, kPerfumeRules, c);
  RunRows<People>(Files::People, t.peoples.array, kPeopleRules, c);
  RunRows<Skin>(Files::Skin, t.skins.array, kSkinRules, c);
  RunRows<Chest>(Files::Chest, t.chests.array, kChestRules, c);
  RunRows<Shop>(Files::Shop, t.shops.array, kShopRules, c);
  // Levels point into people, perfumes, raw materials, fragrances, bodies and caps and use some of
  // those ids directly as indices, so they follow all six. Days come after, since they name level
  // numbers.
  RunRows<Level>(Files::Level, t.levels.array, LevelRules(), c);
  RunRows<Day>(Files::Day, t.days.array, kDayRules, c);
  for (const TableRule& rule : kTableRules) {
    if (auto p = rule.check(c)) throw ConfigError(rule.file, p->row, rule.field, p->problem);
  }
}
