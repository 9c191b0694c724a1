/*
 * Turns the text of one table into typed records, driven by lists that pair each JSON key with a
 * pointer to the member it fills. ParseTable parses the text and requires an array; ReadRecord
 * compares a row's keys with its record's list, then hands each value to the Read overload that
 * the member's type selects. A Read that refuses a value throws BadValue, which knows only what is
 * wrong, and ReadRecord rethrows it as a ConfigError with the file, row and field. Nothing is kept
 * between calls except the constant field lists.
 */
#include "data/config/config_reader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <variant>

#include "data/config/config_error.h"
#include "data/config/config_records.h"
#include "platform/core/json_read.h"

namespace {

using Json = nlohmann::json;

// A field of record R: its name in the file and where it goes.
template <class R>
struct FieldSpec {
  using Member = std::variant<int R::*, float R::*, std::string R::*, std::vector<int> R::*,
                              std::vector<float> R::*, plat::Color R::*, GameState R::*,
                              std::vector<GameState> R::*>;
  // Compared with the JSON key letter for letter, so "Id" and "ID" are different fields.
  const char* name;
  // The alternative held here picks the Read overload. std::visit compiles its lambda for each
  // alternative, so a new kind of field needs both an entry in the variant and a Read for that
  // type.
  Member member;
};

// The fields of each record, in the order of the tables.
std::span<const FieldSpec<Day>> Fields(const Day*) {
  // Static because the returned span only points at the array; a plain local would be gone when
  // the function returns. The pointer parameter has no name and is never followed: its type alone
  // selects the overload, here and in the functions below.
  static const FieldSpec<Day> f[] = {
      {"Id", &Day::Id}, {"Level", &Day::Level}, {"Reward", &Day::Reward}};
  return f;
}
std::span<const FieldSpec<Level>> Fields(const Level*) {
  // Being listed makes a field compulsory in each row, even one the game does not read, such as
  // Count or Decors. Taking an entry out of the list has the opposite effect: a file that still
  // holds the key is then refused for an unknown field.
  static const FieldSpec<Level> f[] = {{"Count", &Level::Count},
                                       {"ClientId", &Level::ClientId},
                                       {"ShowImg", &Level::ShowImg},
                                       {"ClientPerfume", &Level::ClientPerfume},
                                       {"ClientWords", &Level::ClientWords},
                                       {"Choose", &Level::Choose},
                                       {"Counter", &Level::Counter},
                                       {"Type", &Level::Type},
                                       {"Reward", &Level::Reward},
                                       {"Unlock", &Level::Unlock},
                                       {"stepState", &Level::stepState},
                                       {"stepStates", &Level::stepStates},
                                       {"UnlockPerfume", &Level::UnlockPerfume},
                                       {"RawMaterials", &Level::RawMaterials},
                                       {"Percents", &Level::Percents},
                                       {"Fragrances", &Level::Fragrances},
                                       {"Bodys", &Level::Bodys},
                                       {"Caps", &Level::Caps},
                                       {"Decors", &Level::Decors}};
  return f;
}
std::span<const FieldSpec<Perfume>> Fields(const Perfume*) {
  static const FieldSpec<Perfume> f[] = {{"Id", &Perfume::Id},
                                         {"Sprite", &Perfume::Sprite},
                                         {"Name", &Perfume::Name},
                                         {"Materials", &Perfume::Materials},
                                         {"DropColor1", &Perfume::DropColor1},
                                         {"Effect", &Perfume::Effect},
                                         {"LiquidColor", &Perfume::LiquidColor},
                                         {"LiquidPos", &Perfume::LiquidPos}};
  return f;
}
std::span<const FieldSpec<Fragrance>> Fields(const Fragrance*) {
  // The file must use these spellings, with ID in capitals and RawMatieralID as written. Changing
  // a key here means changing it in the table file at the same time.
  static const FieldSpec<Fragrance> f[] = {{"ID", &Fragrance::ID},
                                           {"Name", &Fragrance::Name},
                                           {"PathName", &Fragrance::PathName},
                                           {"RawMatieralID", &Fragrance::RawMatieralID}};
  return f;
}
std::span<const FieldSpec<RawMaterial>> Fields(const RawMaterial*) {
  static const FieldSpec<RawMaterial> f[] = {{"Id", &RawMaterial::Id},
                                             {"Name", &RawMaterial::Name},
                                             {"PathName", &RawMaterial::PathName},
                                             {"Icon", &RawMaterial::Icon},
                                             {"Depth", &RawMaterial::Depth},
                                             {"BrokenDepth", &RawMaterial::BrokenDepth},
                                             {"BrokenEffect", &RawMaterial::BrokenEffect},
                                             {"ColorOrder", &RawMaterial::ColorOrder},
                                             {"FoamColor", &RawMaterial::FoamColor}};
  return f;
}
std::span<const FieldSpec<Body>> Fields(const Body*) {
  static const FieldSpec<Body> f[] = {{"Id", &Body::Id}, {"Name", &Body::Name}};
  return f;
}
std::span<const FieldSpec<Cap>> Fields(const Cap*) {
  static const FieldSpec<Cap> f[] = {{"Id", &Cap::Id}, {"Name", &Cap::Name}};
  return f;
}
std::span<const FieldSpec<People>> Fields(const People*) {
  static const FieldSpec<People> f[] = {{"Id", &People::Id},       {"Hair", &People::Hair},
                                        {"Cloth", &People::Cloth}, {"Name", &People::Name},
                                        {"Top", &People::Top},     {"Bottom", &People::Bottom},
                                        {"Shoes", &People::Shoes}, {"Type", &People::Type}};
  return f;
}
std::span<const FieldSpec<Shop>> Fields(const Shop*) {
  static const FieldSpec<Shop> f[] = {
      {"Id", &Shop::Id}, {"Name", &Shop::Name}, {"Cost", &Shop::Cost}};
  return f;
}
std::span<const FieldSpec<Skin>> Fields(const Skin*) {
  static const FieldSpec<Skin> f[] = {{"Id", &Skin::Id},
                                      {"Type", &Skin::Type},
                                      {"Sprite", &Skin::Sprite},
                                      {"MeshName", &Skin::MeshName},
                                      {"MaterialName", &Skin::MaterialName},
                                      {"SkinName", &Skin::SkinName}};
  return f;
}
std::span<const FieldSpec<Chest>> Fields(const Chest*) {
  static const FieldSpec<Chest> f[] = {{"Id", &Chest::Id},           {"Type", &Chest::Type},
                                       {"Count", &Chest::Count},     {"Weight", &Chest::Weight},
                                       {"Weight2", &Chest::Weight2}, {"Rarity", &Chest::Rarity}};
  return f;
}
std::span<const FieldSpec<Translation>> Fields(const Translation*) {
  static const FieldSpec<Translation> f[] = {{"CN", &Translation::CN}, {"EN", &Translation::EN}};
  return f;
}

// A value that does not fit its field; the caller adds file, row and field.
struct BadValue {
  std::string problem;
};

// A short view of an offending value for the message.
std::string Shown(const Json& j) { return plat::ShortJson(j); }

// Items count from 0, so a bad third entry of a list is reported as item 2.
std::string ItemProblem(const char* expected, size_t i, const Json& item) {
  return std::string(expected) + " (item " + std::to_string(i) + " is " + Shown(item) + ")";
}

void Read(const Json& j, int& out) {
  // The kind is tested before the conversion so that the two failures get different messages. A
  // number written as 3.0 is stored by the JSON library as floating point and is refused here,
  // although its value is whole.
  if (!j.is_number_integer()) throw BadValue{"expected a whole number, got " + Shown(j)};
  const auto v = plat::ReadInt(j);
  if (!v) throw BadValue{"expected a whole number, got " + Shown(j) + " which is too large"};
  out = *v;
}

void Read(const Json& j, float& out) {
  std::string why;
  // ReadFloat words its own refusal through the second argument, and that text becomes the message
  // unchanged.
  const auto v = plat::ReadFloat(j, &why);
  if (!v) throw BadValue{why};
  out = *v;
}

void Read(const Json& j, std::string& out) {
  // An empty text is accepted. CheckConfigReferences depends on this for optional names such as
  // BrokenEffect, where empty means there is none.
  if (!j.is_string()) throw BadValue{"expected a text, got " + Shown(j)};
  out = j.get_ref<const std::string&>();
}

void Read(const Json& j, std::vector<int>& out) {
  constexpr const char* kExpected = "expected a list of whole numbers";
  // An empty array passes and gives an empty list; how many items a field needs is not judged
  // here. If a later item is bad, the list stays half filled, but ReadRecord then gives up the
  // whole record.
  if (!j.is_array()) throw BadValue{kExpected};
  out.clear();
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const auto v = plat::ReadInt(j[i]);
    if (!v) throw BadValue{ItemProblem(kExpected, i, j[i])};
    out.push_back(*v);
  }
}

void Read(const Json& j, std::vector<float>& out) {
  constexpr const char* kExpected = "expected a list of numbers";
  if (!j.is_array()) throw BadValue{kExpected};
  out.clear();
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const auto v = plat::ReadFloat(j[i]);
    if (!v) throw BadValue{ItemProblem(kExpected, i, j[i])};
    out.push_back(*v);
  }
}

// Colours are "#RRGGBB" or "#RRGGBBAA" texts, or lists of three or four numbers from 0 to 1.
void Read(const Json& j, plat::Color& out) {
  constexpr const char* kExpected =
      "expected a colour such as \"#E86A92\", \"#E86A92FF\" or [0.9, 0.4, 0.6, 1]";
  // A text is either a hex colour or an error; it never falls through to the list form below.
  if (j.is_string()) {
    if (!plat::ParseHexColor(j.get_ref<const std::string&>().c_str(), out)) {
      throw BadValue{std::string(kExpected) + ", got " + Shown(j)};
    }
    return;
  }
  // Objects, plain numbers and lists of the wrong length all end here, so the loop below can index
  // the colour's components without going past the fourth.
  if (!j.is_array() || j.size() < 3 || j.size() > 4) {
    throw BadValue{std::string(kExpected) + ", got " + Shown(j)};
  }
  // With three numbers the loop does not touch the fourth component, which keeps the value set
  // here. Working on a local also means that a list refused halfway leaves the field unchanged.
  plat::Color c{1.0f};
  for (size_t i = 0; i < j.size(); ++i) {
    const auto v = plat::ReadFloat(j[i]);
    // Both ends of the range are allowed. For [0.9, 1.2, 0.6] the first number passes and the
    // second stops the reading as item 1.
    if (!v || *v < 0.0f || *v > 1.0f) throw BadValue{ItemProblem(kExpected, i, j[i])};
    c[static_cast<int>(i)] = *v;
  }
  out = c;
}

// Shared by the single step and the list of steps. The caller's wording is used only when the
// value is not a text; an unknown name gets the full list of steps instead. That list is written
// out by hand, so a step added to GameState must be added to the message too.
GameState StateFrom(const Json& j, const char* expected) {
  if (!j.is_string()) throw BadValue{std::string(expected) + ", got " + Shown(j)};
  // Left without a value on purpose of the call below: it is read only after GameStateFromString
  // has reported success.
  GameState s;
  if (!GameStateFromString(j.get_ref<const std::string&>(), s)) {
    throw BadValue{"unknown step " + Shown(j) +
                   " (steps are None, Enter, Talk, Palette, Choose, "
                   "Broken, Grind, Liquid, Bottle1, Canning, Bottle2, QTE, Score, End)"};
  }
  return s;
}

// Steps are written by name, as in "stepState": "Grind".
void Read(const Json& j, GameState& out) {
  out = StateFrom(j, "expected a step name such as \"Palette\"");
}

void Read(const Json& j, std::vector<GameState>& out) {
  constexpr const char* kExpected = "expected a list of step names such as [\"Palette\", \"QTE\"]";
  if (!j.is_array()) throw BadValue{std::string(kExpected) + ", got " + Shown(j)};
  out.clear();
  // Order and repeats are kept as written. A bad entry is reported by its value, without its
  // position, unlike in the number lists.
  for (const Json& item : j) out.push_back(StateFrom(item, kExpected));
}

// Compares the row with the field list in both directions, first for keys the list lacks, then for
// listed fields the row lacks. The order decides the message for a misspelt key: a Day row with
// "Rewards" in place of "Reward" is reported for the unknown "Rewards", not for the missing
// "Reward".
template <class R>
R ReadRecord(const std::string& file, int row, const Json& j) {
  if (!j.is_object()) {
    throw ConfigError(file, row, "", "expected a record (a JSON object), got " + Shown(j));
  }
  // The null pointer only carries the type R to overload resolution. A record type without a
  // Fields overload does not compile here.
  const auto fields = Fields(static_cast<const R*>(nullptr));
  // The JSON library keeps an object's keys sorted, so of several unknown keys the first in that
  // order is reported, not the first in the file.
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const auto& f : fields) known = known || key == f.name;
    if (!known) throw ConfigError(file, row, "", "unknown field \"" + key + "\"");
  }
  // Members start with the defaults of config_records.h, and the loop overwrites those that are
  // listed. A member added to the struct but not to its list would silently keep its default.
  R r;
  for (const auto& f : fields) {
    // Fields are read in list order, so with several bad values the one listed first is reported,
    // wherever it stands in the row.
    const auto it = j.find(f.name);
    if (it == j.end()) throw ConfigError(file, row, f.name, "missing");
    try {
      // The reference r.*member has the exact type of the field, which settles the overload. The
      // Read functions must stay declared above this template, because for plain types such as int
      // a later one would not be found.
      std::visit([&](auto member) { Read(*it, r.*member); }, f.member);
    } catch (const BadValue& bad) {
      throw ConfigError(file, row, f.name, bad.problem);
    }
  }
  return r;
}

}  // namespace

// Rows keep their file order, so a record's index in the result is the row number that errors use,
// counted from 0. An empty array gives an empty table without an error.
template <class R>
std::vector<R> ParseTable(const std::string& file, const std::string& text) {
  Json root;
  try {
    root = plat::ParseJson(text);
  } catch (const plat::JsonTextError& e) {
    // The parser's exception is translated so that bad text reaches the caller as the same
    // ConfigError as a bad value. No row can be blamed yet, hence kNoRow and an empty field name.
    throw ConfigError(file, ConfigError::kNoRow, "", std::string("malformed JSON: ") + e.what());
  }
  if (!root.is_array()) {
    throw ConfigError(file, ConfigError::kNoRow, "",
                      "expected a list of records (a JSON array), got " + Shown(root));
  }
  std::vector<R> rows;
  rows.reserve(root.size());
  for (size_t i = 0; i < root.size(); ++i) {
    rows.push_back(ReadRecord<R>(file, static_cast<int>(i), root[i]));
  }
  return rows;
}

// The template's body is visible only in this source file, so each record type must be
// instantiated here for other sources to link. A new table needs a Fields overload above and a
// line here.
template std::vector<Day> ParseTable<Day>(const std::string&, const std::string&);
template std::vector<Level> ParseTable<Level>(const std::string&, const std::string&);
template std::vector<Perfume> ParseTable<Perfume>(const std::string&, const std::string&);
template std::vector<Fragrance> ParseTable<Fragrance>(const std::string&, const std::string&);
template std::vector<RawMaterial> ParseTable<RawMaterial>(const std::string&, const std::string&);
template std::vector<Body> ParseTable<Body>(const std::string&, const std::string&);
template std::vector<Cap> ParseTable<Cap>(const std::string&, const std::string&);
template std::vector<People> ParseTable<People>(const std::string&, const std::string&);
template std::vector<Shop> ParseTable<Shop>(const std::string&, const std::string&);
template std::vector<Skin> ParseTable<Skin>(const std::string&, const std::string&);
template std::vector<Chest> ParseTable<Chest>(const std::string&, const std::string&);
template std::vector<Translation> ParseTable<Translation>(const std::string&, const std::string&);
