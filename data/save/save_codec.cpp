/*
 * Turns the save tree into indented JSON text and back. Two visitor functions name each field
 * once, with its range where it has one, and small function objects run over that list to write,
 * read or collect names. Reading starts from a tree that already holds the defaults, so a field
 * that is skipped or refused keeps its default, and what went wrong is gathered as notes. Members
 * whose names the visitors do not list are set aside while reading and added again after the known
 * ones while writing.
 */
#include "data/save/save_codec.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/json_read.h"

using ordered_json = nlohmann::ordered_json;

const char* ToString(DataType type) {
  switch (type) {
    case DataType::Gold:
      return "Gold";
    case DataType::Level:
      return "Level";
    case DataType::Day:
      return "Day";
    case DataType::Gem:
      return "Gem";
  }
  // Reached only by a number cast to DataType that matches no enumerator.
  return "Unknown";
}

namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The values a whole-number field may hold; a stored value outside is brought to the nearest.
struct Range {
  int lo = kIntMin;
  int hi = kIntMax;
};
// Still a limit, that of int: a stored 3000000000 does not fit and is brought to 2147483647, which
// counts as a repair.
constexpr Range kAnyInt{};
constexpr Range kFromOne{1, kIntMax};
constexpr Range kNotNegative{0, kIntMax};
constexpr Range kStars{0, 3};  // a day's customers: 1 to 3 stars, 0 for one sent away
constexpr Range kKeys{0, 3};

// One table of fields drives both writing and reading, so the order cannot drift apart.
template <class Fn>
void VisitPlayer(Player& p, Fn&& f) {
  f("gold", p.gold, kAnyInt);  // AddData may take it below zero
  f("gem", p.gem, kAnyInt);
  // Only the lower bound is enforced here, because this code does not see the tables; an upper
  // limit on day and level has to come from whoever holds them.
  f("day", p.day, kFromOne);
  f("level", p.level, kFromOne);
  f("refreshData", p.refreshData);
  f("registerTime", p.registerTime);
  f("desk", p.desk, kFromOne);
  f("furniture", p.furniture, kFromOne);
  f("decor", p.decor, kFromOne);
  f("dayProcess", p.dayProcess, kStars);
  f("skins", p.skins, kNotNegative);
  f("key", p.key, kKeys);
  f("skinPlate", p.skinPlate, kNotNegative);
  f("skinHammer", p.skinHammer, kNotNegative);
  f("skinGrind", p.skinGrind, kNotNegative);
  f("guideShop", p.guideShop);
  f("guideChest", p.guideChest);
  f("language", p.language);
  f("music", p.music);
  f("sound", p.sound);
  f("shake", p.shake);
  f("gameID", p.gameID);
  f("UUID", p.UUID);
  f("country", p.country);
  f("dayTotalNums", p.dayTotalNums);
  f("dayBeginNums", p.dayBeginNums);
}

template <class Fn>
void VisitSign(SignData& s, Fn&& f) {
  f("loginDay", s.loginDay, kAnyInt);
  f("loginData", s.loginData);
  f("signDay", s.signDay, kAnyInt);
  f("signToday", s.signToday);
}

// The overload is chosen by the field's C++ type. Numbers and lists arrive with a Range, which is
// ignored, so a value out of range in memory is written as it stands and only corrected when read
// back. Language needs its own overload because a scoped enum does not convert to int or bool.
struct Writer {
  ordered_json& out;
  void operator()(const char* k, int v, Range) { out[k] = v; }
  void operator()(const char* k, const std::vector<int>& v, Range) { out[k] = v; }
  void operator()(const char* k, bool v) { out[k] = v; }
  void operator()(const char* k, const std::string& v) { out[k] = v; }
  void operator()(const char* k, Language v) { out[k] = static_cast<int>(v); }
};

// The names a visitor knows, to tell the unknown members apart.
struct NameCollector {
  std::vector<std::string>& names;
  // The default Range lets this one template accept both call shapes of the visitors, with and
  // without limits.
  template <class T>
  void operator()(const char* k, T&, Range = {}) {
    names.emplace_back(k);
  }
};

// Fills the fields of one section. It needs `in` to be a JSON object, which Read checks first, and
// holds references, so it must not outlive the parsed tree or the result.
struct Reader {
  const ordered_json& in;
  std::string section;
  SaveCodec::ReadResult& result;

  // A missing member adds a note but does not set repaired, unlike a value that is present and
  // unusable.
  const ordered_json* Find(const char* k) {
    auto it = in.find(k);
    if (it == in.end()) {
      result.notes.push_back(section + "." + k + " is missing");
      return nullptr;
    }
    return &*it;
  }
  void Repair(const std::string& note) {
    result.notes.push_back(note);
    result.repaired = true;
  }
  void Bad(const char* k) { Repair(section + "." + k + " has the wrong kind of value"); }

  // A whole number (a float without a fraction too, as 1e20 is written) brought into range.
  std::optional<int> Whole(const ordered_json& j, Range r, bool& clamped) {
    const auto w = plat::AsWholeNumber(j, true);
    if (!w) return std::nullopt;
    // The clamp works on the wider number before the cast, so a large value ends at the bound
    // instead of losing its high bits.
    return static_cast<int>(plat::ClampWhole(*w, r.lo, r.hi, &clamped));
  }

  // Clamps and reports in one step: a key of 7 with the range 0 to 3 becomes 3, with a note giving
  // both numbers. A value that is no whole number leaves v at its default.
  void operator()(const char* k, int& v, Range r) {
    const auto* j = Find(k);
    if (!j) return;
    bool clamped = false;
    const auto value = Whole(*j, r, clamped);
    if (!value) return Bad(k);
    v = *value;
    if (clamped) {
      Repair(section + "." + k + " was " + plat::ShortJson(*j) + ", out of range; it is now " +
             std::to_string(v));
    }
  }
  // Unlike a single number, a list entry out of range is dropped and not clamped: [3, 5, 2] with
  // the range 0 to 3 becomes [3, 2], so later entries move up one place. The list is built aside
  // and assigned at the end, so one entry of the wrong kind refuses the whole list and leaves v
  // untouched.
  void operator()(const char* k, std::vector<int>& v, Range r) {
    const auto* j = Find(k);
    if (!j) return;
    if (!j->is_array()) return Bad(k);
    std::vector<int> out;
    out.reserve(j->size());
    size_t dropped = 0;
    for (const auto& e : *j) {
      bool clamped = false;
      const auto value = Whole(e, r, clamped);
      if (!value) return Bad(k);
      // An entry out of range names nothing that exists (a star count, a skin): it goes.
      if (clamped) {
        ++dropped;
        continue;
      }
      out.push_back(*value);
    }
    v = std::move(out);
    if (dropped > 0) {
      Repair(section + "." + k + " had " + std::to_string(dropped) +
             " entries out of range; they were left out");
    }
  }
  // Accepts just the JSON literals true and false; a 0 or 1 counts as the wrong kind and the
  // default stays.
  void operator()(const char* k, bool& v) {
    if (const auto* j = Find(k)) {
      if (j->is_boolean())
        v = j->get<bool>();
      else
        Bad(k);
    }
  }
  void operator()(const char* k, std::string& v) {
    if (const auto* j = Find(k)) {
      // A null text is stored as "".
      if (j->is_string())
        v = j->get<std::string>();
      else if (j->is_null())
        v.clear();
      else
        Bad(k);
    }
  }
  // There is no clamping here: a number the helper does not accept is reported like a wrong kind,
  // and the language stays at its default, None.
  void operator()(const char* k, Language& v) {
    const auto* j = Find(k);
    if (!j) return;
    if (const auto n = plat::ReadWholeIn(*j, 0, 2)) {
      v = static_cast<Language>(*n);
    } else {
      Bad(k);
    }
  }
};

// Runs a visitor only for the names it passes, so the set of known names follows the field list
// without a second list to maintain. The record's values are not touched.
template <class Visit, class Record>
std::vector<std::string> KnownNames(Visit visit, Record& record) {
  std::vector<std::string> names;
  visit(record, NameCollector{names});
  return names;
}

void KeepUnknown(const ordered_json& in, const std::vector<std::string>& known,
                 UnknownFields::Members& out) {
  for (auto it = in.begin(); it != in.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      out.emplace_back(it.key(), it.value());
    }
  }
}

void WriteUnknown(const UnknownFields::Members& members, ordered_json& out) {
  for (const auto& [key, value] : members) {
    // A member that this version now knows is written from the record, not the copy.
    if (!out.contains(key)) out[key] = value;
  }
}

}  // namespace

namespace SaveCodec {

std::string Write(const JsonData& data) {
  // The visitors take non-const references because Reader assigns through them, so writing works
  // on a copy of the constant input.
  JsonData copy = data;
  ordered_json root = ordered_json::object();
  ordered_json player = ordered_json::object();
  ordered_json sign = ordered_json::object();
  VisitPlayer(copy.PlayerData, Writer{player});
  VisitSign(copy.SignData, Writer{sign});
  // Has to come after the visits: WriteUnknown skips names that are already present, and the known
  // fields must be there for that test to work.
  WriteUnknown(data.unknown.player, player);
  WriteUnknown(data.unknown.sign, sign);
  root["PlayerData"] = std::move(player);
  root["SignData"] = std::move(sign);
  WriteUnknown(data.unknown.root, root);
  // Non-ASCII text is written as it is, and the replace handler puts U+FFFD in place of invalid
  // UTF-8; the default handler would throw and no save text would result.
  return root.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

ReadResult Read(const std::string& text) {
  ReadResult result;
  ordered_json root;
  try {
    root = plat::ParseOrderedJson(text);
  } catch (const plat::JsonTextError& e) {
    result.error = e.what();
    return result;
  }
  if (!root.is_object()) {
    result.error = "the save is not a JSON object";
    return result;
  }
  result.parsed = true;
  // Gives null for a section that cannot be read, which leaves its defaults in place. A missing
  // one is just noted, while one of another kind also sets repaired, since its value is not
  // carried into the result and survives only in the stored text.
  auto section = [&](const char* name) -> const ordered_json* {
    auto it = root.find(name);
    if (it == root.end()) {
      result.notes.push_back(std::string(name) + " is missing");
      return nullptr;
    }
    if (!it->is_object()) {
      result.notes.push_back(std::string(name) + " is not an object");
      result.repaired = true;
      return nullptr;
    }
    return &*it;
  };
  KeepUnknown(root, {"PlayerData", "SignData"}, result.data.unknown.root);
  if (const auto* p = section("PlayerData")) {
    VisitPlayer(result.data.PlayerData, Reader{*p, "PlayerData", result});
    // A function template cannot be passed as an argument by its name, so a generic lambda wraps
    // the visitor.
    KeepUnknown(*p,
                KnownNames([](Player& r, auto&& f) { VisitPlayer(r, f); }, result.data.PlayerData),
                result.data.unknown.player);
  }
  if (const auto* s = section("SignData")) {
    VisitSign(result.data.SignData, Reader{*s, "SignData", result});
    KeepUnknown(*s,
                KnownNames([](SignData& r, auto&& f) { VisitSign(r, f); }, result.data.SignData),
                result.data.unknown.sign);
  }
  return result;
}

}  // namespace SaveCodec
