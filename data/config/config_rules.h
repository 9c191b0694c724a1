#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/config/config_error.h"
#include "data/config/config_limits.h"
#include "data/config/config_tables.h"

// The pieces the table checks are made of: rules that look at one row or at a whole table, and
// the helpers that word what is wrong. Each helper returns "" when the value is fine.
namespace config_rules {

using Limits = ConfigLimits;
using Files = ConfigFiles;

// What every rule may look at: the tables and the English texts of the translation table.
struct Ctx {
  const ConfigTables& t;
  std::unordered_map<std::string_view, int> englishRow;  // first row of each EN text
};

// A rule on one row of a table: "" when the row keeps it, else what is wrong with `field`.
template <class R>
struct RowRule {
  const char* field;
  std::string (*check)(const R& row, int index, const Ctx& c);
};

// A rule on a whole table; it names the row itself when one is to blame.
struct TableProblem {
  int row = ConfigError::kNoRow;
  std::string problem;
};
struct TableRule {
  const char* file;
  const char* field;
  std::optional<TableProblem> (*check)(const Ctx& c);
};

std::string Text(int v);
std::string Text(float v);
std::string Text(const std::vector<int>& v);
// "item i: <problem>", or "" when there is no problem.
std::string Item(size_t i, const std::string& problem);
// Ids run first, first + 1, ... in row order.
std::string RowId(int id, int index, int first = 0);
std::string Exists(int id, size_t rows, const char* noun, const char* file);
std::string ExistsOrNone(int id, size_t rows, const char* noun, const char* file);
std::string EachExists(const std::vector<int>& ids, size_t rows, const char* noun,
                       const char* file);
std::string Distinct(const std::vector<int>& ids, const char* noun);
std::string NotEmpty(const std::string& s);
std::string AtLeast(int v, int min);
// A number of coins: from 0 to Limits::kMaxCoins.
std::string Coins(int v);
std::string OneOf(int v, int lo, int hi, const char* meaning);
// A table text that must have a row in the translation table.
std::string Translated(const std::string& s, const Ctx& c);
std::string Count(size_t n, size_t want, const char* what);
std::string NoMoreThan(size_t n, size_t max, const char* what);

bool Lists(const Level& l, GameState s);

// The rules of the level table, in the order they are tried on each row.
std::span<const RowRule<Level>> LevelRules();

}  // namespace config_rules
