/*
 * Turns the save tree into indented JSON text and back. VisitPlayer and VisitSign name each field
 * once and hand it to a visitor: Writer puts it into a JSON object, Reader takes it out of one.
 * Reading is tolerant: a field that is missing or of the wrong kind keeps its default and leaves a
 * note, and only text that isn't a JSON object makes the whole read fail.
 */
#include "data/save/save_codec.h"

#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;

const char* ToString(DataType type) {
  switch (type) {
    case DataType::Gold: return "Gold";
    case DataType::Level: return "Level";
    case DataType::Day: return "Day";
    case DataType::Gem: return "Gem";
  }
  return "Unknown";
}

namespace {

// One table of fields drives both writing and reading, so the order cannot drift apart.
template <class Fn>
void VisitPlayer(Player& p, Fn&& f) {
  // These strings are the keys in stored saves. After a rename, the old value would be noted as
  // missing and the default used.
  f("gold", p.gold);
  f("gem", p.gem);
  f("day", p.day);
  f("level", p.level);
  f("refreshData", p.refreshData);
  f("registerTime", p.registerTime);
  f("desk", p.desk);
  f("furniture", p.furniture);
  f("decor", p.decor);
  f("dayProcess", p.dayProcess);
  f("skins", p.skins);
  f("key", p.key);
  f("skinPlate", p.skinPlate);
  f("skinHammer", p.skinHammer);
  f("skinGrind", p.skinGrind);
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
  f("loginDay", s.loginDay);
  f("loginData", s.loginData);
  f("signDay", s.signDay);
  f("signToday", s.signToday);
}

// ordered_json keeps insertion order, so the fields appear in the text in the order they are
// visited.
struct Writer {
  ordered_json& out;
  void operator()(const char* k, int v) { out[k] = v; }
  void operator()(const char* k, bool v) { out[k] = v; }
  void operator()(const char* k, const std::string& v) { out[k] = v; }
  void operator()(const char* k, const std::vector<int>& v) { out[k] = v; }
  // The language is stored as its number, which is why the values of the enum must not be
  // renumbered.
  void operator()(const char* k, Language v) { out[k] = static_cast<int>(v); }
};

// Each overload assigns v only after the kind of value has been checked.
struct Reader {
  const ordered_json& in;
  std::string section;
  std::vector<std::string>& notes;

  const ordered_json* Find(const char* k) {
    auto it = in.find(k);
    if (it == in.end()) {
      notes.push_back(section + "." + k + " is missing");
      return nullptr;
    }
    return &*it;
  }
  // GameData::ReadJson looks for "wrong kind" in the notes to decide whether to back up the old
  // text.
  void Bad(const char* k) { notes.push_back(section + "." + k + " has the wrong kind of value"); }

  void operator()(const char* k, int& v) {
    if (const auto* j = Find(k)) {
      // A number with a fraction part, even 3.0, is not an integer here and is noted as bad.
      if (j->is_number_integer()) v = j->get<int>(); else Bad(k);
    }
  }
  void operator()(const char* k, bool& v) {
    if (const auto* j = Find(k)) {
      if (j->is_boolean()) v = j->get<bool>(); else Bad(k);
    }
  }
  void operator()(const char* k, std::string& v) {
    if (const auto* j = Find(k)) {
      // A null text is stored as "".
      if (j->is_string()) v = j->get<std::string>(); else if (j->is_null()) v.clear(); else Bad(k);
    }
  }
  void operator()(const char* k, std::vector<int>& v) {
    const auto* j = Find(k);
    if (!j) return;
    if (!j->is_array()) return Bad(k);
    // The items are gathered aside so that one bad item rejects the whole list: [0, 1, "x"] leaves
    // v as it was, not half filled.
    std::vector<int> out;
    for (const auto& e : *j) {
      if (!e.is_number_integer()) return Bad(k);
      out.push_back(e.get<int>());
    }
    v = std::move(out);
  }
  void operator()(const char* k, Language& v) {
    if (const auto* j = Find(k)) {
      // 0 to 2 are the values of Language; 3 would be noted as bad and the default kept.
      if (j->is_number_integer() && j->get<int>() >= 0 && j->get<int>() <= 2) {
        v = static_cast<Language>(j->get<int>());
      } else {
        Bad(k);
      }
    }
  }
};

}  // namespace

namespace SaveCodec {

std::string Write(const JsonData& data) {
  // The visitors take a non-const reference because Reader writes through it, so writing works on
  // a copy.
  JsonData copy = data;
  ordered_json root = ordered_json::object();
  ordered_json player = ordered_json::object();
  ordered_json sign = ordered_json::object();
  VisitPlayer(copy.PlayerData, Writer{player});
  VisitSign(copy.SignData, Writer{sign});
  root["PlayerData"] = std::move(player);
  root["SignData"] = std::move(sign);
  return root.dump(4);
}

ReadResult Read(const std::string& text) {
  ReadResult result;
  ordered_json root;
  try {
    root = ordered_json::parse(text);
  } catch (const ordered_json::parse_error& e) {
    result.error = e.what();
    return result;
  }
  if (!root.is_object()) {
    result.error = "the save is not a JSON object";
    return result;
  }
  // From here on the read counts as successful, even if both sections are absent and the result is
  // all defaults.
  result.parsed = true;
  // Returns a pointer into root, or null with a single note for the whole section, whose fields
  // then all keep their defaults.
  auto section = [&](const char* name) -> const ordered_json* {
    auto it = root.find(name);
    if (it == root.end() || !it->is_object()) {
      result.notes.push_back(std::string(name) + " is missing");
      return nullptr;
    }
    return &*it;
  };
  if (const auto* p = section("PlayerData")) {
    VisitPlayer(result.data.PlayerData, Reader{*p, "PlayerData", result.notes});
  }
  if (const auto* s = section("SignData")) {
    VisitSign(result.data.SignData, Reader{*s, "SignData", result.notes});
  }
  return result;
}

}  // namespace SaveCodec
