/*
 * Supplies the tests and wordings from which table rules are built. Since a passing value gives an
 * empty string, results can be nested: EachExists runs Exists on an item, lets Item add the
 * position and returns the first text that is not empty. The functions keep no state and throw no
 * ConfigError; they only return the text.
 */
#include "data/config/config_rules.h"

#include <algorithm>
#include <cstdio>

namespace config_rules {

std::string Text(int v) { return std::to_string(v); }

std::string Text(float v) {
  char buf[32];
  // %g drops trailing zeros, so 0.9f reads as 0.9, where std::to_string would give 0.900000.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string Text(const std::vector<int>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Text(v[i]);
  return s + "]";
}

std::string Item(size_t i, const std::string& problem) {
  return problem.empty() ? "" : "item " + std::to_string(i) + ": " + problem;
}

// With first 1, the row at index 2 must have id 3; an id of 5 gives "expected 3, got 5 (ids run 1,
// 2, 3, ... in row order)". Ids that pass have no gaps or repeats.
std::string RowId(int id, int index, int first) {
  if (id == index + first) return "";
  return "expected " + Text(index + first) + ", got " + Text(id) + " (ids run " + Text(first) +
         ", " + Text(first + 1) + ", " + Text(first + 2) + ", ... in row order)";
}

// An id counts as a row index: with 4 rows, 3 passes and 4 does not.
std::string Exists(int id, size_t rows, const char* noun, const char* file) {
  if (id >= 0 && static_cast<size_t>(id) < rows) return "";
  return std::string(noun) + " " + Text(id) + " does not exist (" + file + " has " +
         std::to_string(rows) + " rows)";
}

// Only -1 means none; other negative ids are still refused.
std::string ExistsOrNone(int id, size_t rows, const char* noun, const char* file) {
  return id == -1 ? "" : Exists(id, rows, noun, file);
}

std::string EachExists(const std::vector<int>& ids, size_t rows, const char* noun,
                       const char* file) {
  for (size_t i = 0; i < ids.size(); ++i) {
    if (auto p = Item(i, Exists(ids[i], rows, noun, file)); !p.empty()) return p;
  }
  return "";
}

std::string Distinct(const std::vector<int>& ids, const char* noun) {
  for (size_t i = 0; i < ids.size(); ++i) {
    // Searches the items before i, so the repeat is blamed: [4, 7, 4] reports item 2.
    if (std::find(ids.begin(), ids.begin() + i, ids[i]) != ids.begin() + i) {
      return Item(i, std::string(noun) + " " + Text(ids[i]) + " is listed twice");
    }
  }
  return "";
}

std::string NotEmpty(const std::string& s) { return s.empty() ? "empty" : ""; }

std::string AtLeast(int v, int min) {
  return v >= min ? "" : "expected " + Text(min) + " or more, got " + Text(v);
}

std::string Coins(int v) {
  if (v < 0) return AtLeast(v, 0);
  return v <= Limits::kMaxCoins
             ? ""
             : "expected at most " + Text(Limits::kMaxCoins) + " coins, got " + Text(v);
}

// Both bounds are included.
std::string OneOf(int v, int lo, int hi, const char* meaning) {
  if (v >= lo && v <= hi) return "";
  return "expected " + std::string(meaning) + ", got " + Text(v);
}

// The tables' own texts are stored in English; the Chinese is found through the translation.
std::string Translated(const std::string& s, const Ctx& c) {
  if (s.empty()) return "empty";
  if (c.englishRow.count(s)) return "";
  return "\"" + s + "\" has no translation (no row of " + std::string(Files::Translation) +
         " has it as EN)";
}

std::string Count(size_t n, size_t want, const char* what) {
  if (n == want) return "";
  return "expected " + std::to_string(want) + " " + what + ", got " + std::to_string(n);
}

std::string NoMoreThan(size_t n, size_t max, const char* what) {
  if (n <= max) return "";
  return "at most " + std::to_string(max) + " " + what + ", got " + std::to_string(n);
}

// Looks in stepStates only; the single stepState is not considered.
bool Lists(const Level& l, GameState s) {
  return std::find(l.stepStates.begin(), l.stepStates.end(), s) != l.stepStates.end();
}

}  // namespace config_rules
