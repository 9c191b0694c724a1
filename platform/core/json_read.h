#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The one way the game reads JSON it did not make itself in this run: the save, the tables,
// the scene, the templates, the sprite slices and the settings. Parsing is bounded in depth,
// and values are converted only after their kind and range are checked, so no text, however
// made, can crash a reader: every fault is a message the reader turns into its own one line.
namespace plat {

// Our files nest fewer than 20 levels; anything this deep is damage, not content.
inline constexpr int kMaxJsonDepth = 128;

// A text that is not JSON we can read. what() is one line without the file name, such as
// "parse error at line 3, column 7: syntax error while parsing value - invalid literal; ...".
class JsonTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws JsonTextError for a syntax error, nesting deeper than kMaxJsonDepth, or a text
// that does not fit in memory.
nlohmann::json ParseJson(std::string_view text);
nlohmann::ordered_json ParseOrderedJson(std::string_view text);

// An exception's text without nlohmann's "[json.exception.type_error.302] " tag, on one line.
std::string WithoutJsonTag(const std::string& what);

// The first place where arrays and objects nest deeper than maxDepth, as "line L, column C";
// empty when they do not. Strings are skipped, so brackets inside texts do not count.
std::string FindTooDeep(std::string_view text, int maxDepth);

// A short view of a value for messages: at most 40 characters.
template <class J>
std::string ShortJson(const J& j) {
  std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// A JSON whole number as it is written, whether it fits 64 bits or not.
struct WholeNumber {
  bool negative = false;
  bool fitsInt64 = false;
  int64_t value = 0;  // meaningful only when it fits
};

// A JSON integer (and, when asked, a float with no fraction, such as 1e20) as a WholeNumber;
// nullopt for any other kind of value.
template <class J>
std::optional<WholeNumber> AsWholeNumber(const J& j, bool acceptIntegralFloats = false) {
  WholeNumber w;
  if (j.is_number_unsigned()) {
    const auto u = j.template get<uint64_t>();
    w.fitsInt64 = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    w.value = w.fitsInt64 ? static_cast<int64_t>(u) : 0;
    return w;
  }
  if (j.is_number_integer()) {
    w.value = j.template get<int64_t>();
    w.negative = w.value < 0;
    w.fitsInt64 = true;
    return w;
  }
  if (acceptIntegralFloats && j.is_number_float()) {
    const double d = j.template get<double>();
    if (!std::isfinite(d) || std::floor(d) != d) return std::nullopt;
    w.negative = d < 0;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    w.fitsInt64 = d >= -9223372036854775808.0 && d < 9223372036854775808.0;
    w.value = w.fitsInt64 ? static_cast<int64_t>(d) : 0;
    return w;
  }
  return std::nullopt;
}

// The whole number brought into [lo, hi]; `clamped` says whether it had to be.
inline int64_t ClampWhole(const WholeNumber& w, int64_t lo, int64_t hi, bool* clamped = nullptr) {
  int64_t v;
  if (!w.fitsInt64) {
    v = w.negative ? lo : hi;
  } else {
    v = w.value < lo ? lo : (w.value > hi ? hi : w.value);
  }
  if (clamped) *clamped = !w.fitsInt64 || v != w.value;
  return v;
}

// An int from a JSON integer within [lo, hi]; nullopt (and why) otherwise.
template <class J>
std::optional<int> ReadWholeIn(const J& j, int64_t lo, int64_t hi, std::string* why = nullptr) {
  const auto w = AsWholeNumber(j);
  if (!w) {
    if (why) *why = std::string("expected a whole number, got ") + ShortJson(j);
    return std::nullopt;
  }
  bool clamped = false;
  const int64_t v = ClampWhole(*w, lo, hi, &clamped);
  if (clamped) {
    if (why) {
      *why = "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
             ", got " + ShortJson(j);
    }
    return std::nullopt;
  }
  return static_cast<int>(v);
}

template <class J>
std::optional<int> ReadInt(const J& j, std::string* why = nullptr) {
  return ReadWholeIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), why);
}

// A finite float from any JSON number that fits a float; nullopt (and why) otherwise.
template <class J>
std::optional<float> ReadFloat(const J& j, std::string* why = nullptr) {
  if (!j.is_number()) {
    if (why) *why = std::string("expected a number, got ") + ShortJson(j);
    return std::nullopt;
  }
  const double d = j.template get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    if (why) *why = "expected a number a float can hold, got " + ShortJson(j);
    return std::nullopt;
  }
  return static_cast<float>(d);
}

template <class J>
const std::string* ReadText(const J& j, std::string* why = nullptr) {
  if (!j.is_string()) {
    if (why) *why = std::string("expected a text, got ") + ShortJson(j);
    return nullptr;
  }
  return &j.template get_ref<const std::string&>();
}

template <class J>
std::optional<bool> ReadBool(const J& j, std::string* why = nullptr) {
  if (!j.is_boolean()) {
    if (why) *why = std::string("expected true or false, got ") + ShortJson(j);
    return std::nullopt;
  }
  return j.template get<bool>();
}

// The same reads for code that reports faults by exception: std::invalid_argument with the why.
template <class J>
float RequireFloat(const J& j) {
  std::string why;
  if (const auto v = ReadFloat(j, &why)) return *v;
  throw std::invalid_argument(why);
}

template <class J>
int RequireInt(const J& j) {
  std::string why;
  if (const auto v = ReadInt(j, &why)) return *v;
  throw std::invalid_argument(why);
}

template <class J>
const std::string& RequireText(const J& j) {
  std::string why;
  if (const std::string* v = ReadText(j, &why)) return *v;
  throw std::invalid_argument(why);
}

template <class J>
bool RequireBool(const J& j) {
  std::string why;
  if (const auto v = ReadBool(j, &why)) return *v;
  throw std::invalid_argument(why);
}

}  // namespace plat
