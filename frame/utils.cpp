/*
 * Builds text for the game and offers small helpers for scene objects, layers and screen
 * positions. Format walks a template once and hands each placeholder's value to
 * FormatArg::AppendTo, which chooses between the shortest form, a digit pattern and a letter code;
 * Format then pads the result. Format, both Concat overloads and the two array printers share one
 * builder held by the current engine: each clears it first, and those that return text return a
 * copy, so a result outlives the next call. Helpers that take a transform do nothing when it is
 * null.
 */
#include "frame/utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"

namespace Frame {
namespace {

// The two shared builders; their capacity is kept between calls.
struct UtilsState {
  std::string stringBuilder;
  // Kept apart from stringBuilder, so a caller can go on filling it while calling Format or
  // Concat.
  std::string shareStringBuilder;
};

UtilsState& State() { return plat::Engine::Current().Service<UtilsState>(); }

// The fewest digits that read back as the same value, in fixed notation for everyday magnitudes
// and scientific otherwise (what std::to_chars gives; written with printf-style conversions,
// which every C++ library has for floating point, unlike to_chars).
void AppendShortest(std::string& out, double v, bool single) {
  // NaN equals nothing, itself included, so the search for a matching text below could not succeed
  // for it.
  if (!std::isfinite(v)) {
    out += std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : (v < 0 ? "-inf" : "inf");
    return;
  }
  if (single) v = static_cast<float>(v);
  const double mag = std::fabs(v);
  const bool fixed = mag == 0.0 || (mag >= 1e-5 && mag < 1e15);
  auto readsBack = [&](const char* text) {
    // Comparing as float is what keeps float output short: 0.1f widened to double is
    // 0.10000000149..., yet "0.1" already reads back as the same float.
    return single ? std::strtof(text, nullptr) == static_cast<float>(v)
                  : std::strtod(text, nullptr) == v;
  };
  // Fixed: the integer part is exact, then as few decimals as read back (at most 17 + 5 of
  // them at 1e-5). Scientific: as few significant digits as read back (at most 17).
  const int most = fixed ? 24 : 16;
  // The longest fixed text is a sign, 15 integer digits, the point and 24 decimals, 41 characters
  // in all.
  char buf[64];
  for (int digits = 0; digits <= most; ++digits) {
    std::snprintf(buf, sizeof buf, fixed ? "%.*f" : "%.*e", digits, v);
    if (readsBack(buf)) break;
  }
  for (const char* p = buf; *p; ++p) out += (*p == 'e') ? 'E' : *p;
}

void AppendFixed(std::string& out, double v, int decimals) {
  // Room for the largest double: a sign, 309 integer digits, the point and 99 decimals make 410
  // characters. Raising the limit of 99 decimals means checking this size again.
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 99), v);
  if (n > 0) out.append(buf, static_cast<size_t>(std::min(n, static_cast<int>(sizeof buf) - 1)));
}

// Inserts "," between groups of three digits of the integer part.
void Group(std::string& text) {
  size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  // Working from the right keeps the positions still to be visited valid after an insert.
  // "1234567.50" becomes "1234,567.50", then "1,234,567.50"; the test against start + 3 prevents a
  // comma right after the sign or at the very front.
  for (size_t i = end; i > start + 3; i -= 3) text.insert(i - 3, 1, ',');
}

// Reads the number after the format letter: "F3" gives 3, while a bare "F", a non-number or an
// overflowing number gives the fallback.
int PatternPrecision(std::string_view pattern, int fallback) {
  if (pattern.size() <= 1) return fallback;
  int n = 0;
  auto r = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), n);
  return r.ec == std::errc() ? std::min(n, 99) : fallback;
}

// Custom numeric patterns made of '0', '#', '.' and ',' ("0.00", "#,##0", "00").
bool IsCustomPattern(std::string_view pattern) {
  if (pattern.empty()) return false;
  for (char c : pattern) {
    if (c != '0' && c != '#' && c != '.' && c != ',') return false;
  }
  return true;
}

// Zeros before the point set the least number of integer digits, zeros after it the least number
// of decimals, and each '#' after it allows one more decimal if it isn't a trailing zero.
void AppendCustom(std::string& out, double v, std::string_view pattern) {
  const size_t dot = pattern.find('.');
  std::string_view intPart = pattern.substr(0, dot);
  std::string_view fracPart = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);
  int minInt = 0;
  for (char c : intPart) minInt += c == '0';
  int zeros = 0, hashes = 0;
  for (char c : fracPart) {
    if (c == '0') ++zeros;
    if (c == '#') ++hashes;
  }
  std::string text;
  AppendFixed(text, v, zeros + hashes);
  // With "0.0##", 1.5 is first written as "1.500" and cut back to "1.5". With "0.##", 2 loses its
  // decimals and then the point as well, giving "2".
  if (hashes > 0) {
    const size_t point = text.find('.');
    size_t keep = text.size();
    while (keep > point + 1 + zeros && text[keep - 1] == '0') --keep;
    if (keep == point + 1) keep = point;
    text.resize(keep);
  }
  const bool negative = !text.empty() && text[0] == '-';
  std::string digits = negative ? text.substr(1) : text;
  size_t intLen = digits.find('.');
  if (intLen == std::string::npos) intLen = digits.size();
  // A pattern with no '0' before the point drops a lone zero there, so "#" writes nothing at all
  // for 0.
  if (intLen == 1 && digits[0] == '0' && minInt == 0) {
    digits.erase(0, 1);  // "#.00" writes .50
  } else if (static_cast<int>(intLen) < minInt) {
    digits.insert(0, minInt - intLen, '0');
  }
  text = (negative ? "-" : "") + digits;
  // Grouping comes after the padding, so added zeros are grouped too: 7 under "0,000" becomes
  // "0007", then "0,007".
  if (intPart.find(',') != std::string_view::npos) Group(text);
  out += text;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view pattern) const {
  // Text and bools ignore the pattern.
  if (kind_ == Kind::Text) {
    out += text_;
    return;
  }
  if (kind_ == Kind::Bool) {
    out += int_ ? "True" : "False";
    return;
  }
  const bool integer = kind_ == Kind::Int || kind_ == Kind::UInt;
  // Custom patterns and F, N and P work on this double, so integers beyond 2^53 may be rounded
  // there. D, X and the empty pattern use the stored integer and stay exact.
  const double asDouble = kind_ == Kind::Int    ? static_cast<double>(int_)
                          : kind_ == Kind::UInt ? static_cast<double>(uint_)
                                                : double_;
  auto appendInteger = [&](std::string& s) {
    s += kind_ == Kind::Int ? std::to_string(int_) : std::to_string(uint_);
  };
  if (pattern.empty() || pattern == "G" || pattern == "g") {
    if (integer) {
      appendInteger(out);
    } else {
      AppendShortest(out, double_, kind_ == Kind::Float);
    }
    return;
  }
  if (IsCustomPattern(pattern)) {
    AppendCustom(out, asDouble, pattern);
    return;
  }
  const char f = static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[0])));
  std::string text;
  switch (f) {
    case 'D':
      if (integer) {
        appendInteger(text);
        const bool negative = text[0] == '-';
        const int width = PatternPrecision(pattern, 0);
        const int digits = static_cast<int>(text.size()) - (negative ? 1 : 0);
        // Zeros go in after the sign, and the sign doesn't count towards the width: -7 under "D3"
        // is "-007".
        if (digits < width) text.insert(negative ? 1 : 0, width - digits, '0');
        break;
      }
      // A floating value under D is written as F, with the number taken as decimals: 1.5 under
      // "D3" gives "1.500".
      [[fallthrough]];
    case 'F':
      AppendFixed(text, asDouble, PatternPrecision(pattern, 2));
      break;
    case 'N':
      AppendFixed(text, asDouble, PatternPrecision(pattern, 2));
      Group(text);
      break;
    case 'P':
      AppendFixed(text, asDouble * 100.0, PatternPrecision(pattern, 2));
      text += '%';
      break;
    case 'X':
      if (integer) {
        char buf[32];
        // A negative number shows its 64-bit two's complement, so -1 is sixteen f's. The case of
        // the pattern's letter sets the case of the digits.
        const uint64_t bits = kind_ == Kind::Int ? static_cast<uint64_t>(int_) : uint_;
        auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
        text.assign(buf, r.ptr);
        if (pattern[0] == 'X') {
          for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const int width = PatternPrecision(pattern, 0);
        if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
        break;
      }
      [[fallthrough]];
    default:
      plat::Log::Error("Utils.Format: unknown format \"" + std::string(pattern) + "\"");
      if (integer) {
        appendInteger(text);
      } else {
        AppendShortest(text, double_, kind_ == Kind::Float);
      }
      break;
  }
  out += text;
}

// The wait is this routine's single step, so a TaskState running it looks at its pause and stop
// flags again only once the wait is over.
plat::Routine Utils::Delay(float seconds) { co_await plat::WaitSeconds{seconds}; }

std::string Utils::Format(std::string_view src, std::initializer_list<FormatArg> args) {
  std::string& sb = State().stringBuilder;
  sb.clear();
  const FormatArg* argv = args.begin();
  const size_t argc = args.size();
  size_t i = 0;
  while (i < src.size()) {
    const char c = src[i];
    if (c == '}') {
      sb += '}';
      // Both "}}" and a lone "}" write one brace.
      i += (i + 1 < src.size() && src[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      sb += c;
      ++i;
      continue;
    }
    if (i + 1 < src.size() && src[i + 1] == '{') {
      sb += '{';
      i += 2;
      continue;
    }
    const size_t close = src.find('}', i);
    if (close == std::string_view::npos) {
      plat::Log::Error("Utils.Format: unclosed placeholder in \"" + std::string(src) + "\"");
      sb.append(src.substr(i));
      break;
    }
    std::string_view body = src.substr(i + 1, close - i - 1);
    std::string_view pattern;
    // The pattern is split off before the comma is looked for, so in "{0,8:#,##0}" the 8 is the
    // alignment and the comma in "#,##0" stays with the pattern.
    if (size_t colon = body.find(':'); colon != std::string_view::npos) {
      pattern = body.substr(colon + 1);
      body = body.substr(0, colon);
    }
    int align = 0;
    if (size_t comma = body.find(','); comma != std::string_view::npos) {
      // from_chars doesn't skip spaces, so they are removed here. An alignment that can't be read
      // stays 0, which means no padding.
      std::string_view a = body.substr(comma + 1);
      while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
      std::from_chars(a.data(), a.data() + a.size(), align);
      body = body.substr(0, comma);
    }
    size_t index = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), index);
    // The index must fill the whole body, so "{}", "{x}" and "{0 }" are refused. A refused
    // placeholder is logged and writes nothing, and the rest of the template is still formatted.
    if (r.ec != std::errc() || r.ptr != body.data() + body.size() || index >= argc) {
      plat::Log::Error("Utils.Format: no value for \"{" + std::string(body) + "}\" in \"" +
                       std::string(src) + "\"");
    } else {
      const size_t start = sb.size();
      argv[index].AppendTo(sb, pattern);
      const size_t width = static_cast<size_t>(std::abs(align));
      const size_t len = sb.size() - start;
      // A positive alignment pads on the left, a negative one on the right: 42 gives "   42" for
      // {0,5} and "42   " for {0,-5}. Width counts bytes, and longer text is never cut.
      if (len < width) {
        if (align > 0) {
          sb.insert(start, width - len, ' ');
        } else {
          sb.append(width - len, ' ');
        }
      }
    }
    i = close + 1;
  }
  return sb;
}

// Calls can be nested, since an inner call has already returned its copy before the outer one
// clears the builder.
std::string Utils::Concat(std::string_view s1, std::string_view s2) {
  std::string& sb = State().stringBuilder;
  sb.clear();
  sb.append(s1).append(s2);
  return sb;
}

std::string Utils::Concat(std::string_view s1, std::string_view s2, std::string_view s3) {
  std::string& sb = State().stringBuilder;
  sb.clear();
  sb.append(s1).append(s2).append(s3);
  return sb;
}

// The caller gets the builder itself, not a copy: the next call empties it, so take the text out
// before then.
std::string& Utils::GetShareStringBuilder() {
  std::string& sb = State().shareStringBuilder;
  sb.clear();
  return sb;
}

void Utils::DestoryChildren(plat::Transform* _trans, std::string_view IgnoreName) {
  if (!_trans) return;
  // IgnoreName is compared with the parent's own name, and a match leaves all the children in
  // place.
  if (!IgnoreName.empty() && IgnoreName == _trans->name()) return;
  plat::Scene& scene = _trans->gameObject()->scene();
  for (int i = 0; i < _trans->childCount(); ++i) scene.Destroy(_trans->GetChild(i)->gameObject());
}

void Utils::HideChildren(plat::Transform* _trans) {
  if (!_trans) return;
  for (int i = 0; i < _trans->childCount(); ++i)
    _trans->GetChild(i)->gameObject()->SetActive(false);
}

void Utils::ShowChildren(plat::Transform* _trans) {
  if (!_trans) return;
  // Turns on all direct children, including those that were already off before a HideChildren
  // call. Deeper objects keep their own flags.
  for (int i = 0; i < _trans->childCount(); ++i) _trans->GetChild(i)->gameObject()->SetActive(true);
}

namespace {
void SetLayerBelow(plat::Transform* t, int layer) {
  t->gameObject()->SetLayer(layer);
  for (int i = 0; i < t->childCount(); ++i) {
    plat::Transform* child = t->GetChild(i);
    // An inactive child is skipped with everything below it and keeps its old layer. The starting
    // object is changed even when it is inactive itself.
    if (child->gameObject()->activeSelf()) SetLayerBelow(child, layer);
  }
}
}  // namespace

void Utils::ChangeLayer(plat::Transform* _trans, std::string_view _layerName) {
  if (!_trans) return;
  const int layer = plat::NameToLayer(_layerName);
  if (layer < 0) {
    plat::Log::Error("Utils.ChangeLayer: unknown layer \"" + std::string(_layerName) + "\"");
    return;
  }
  SetLayerBelow(_trans, layer);
}

// Projects to clip space, divides by w, maps -1..1 to 0..1 and scales by the canvas size. With
// clip x 0 and w 1, x is 0.5, which is 960 on a canvas 1920 wide.
plat::Vec2 Utils::WorldToUIPosition(plat::Vec2 _canvasRect, const plat::Mat4& _camera,
                                    plat::Vec3 _worldPosition) {
  const plat::Vec4 clip = _camera * plat::Vec4(_worldPosition, 1.0f);
  // Keeps the division finite for a point level with the camera.
  const float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  float x = (clip.x / w + 1.0f) * 0.5f;
  float y = (clip.y / w + 1.0f) * 0.5f;
  // With a perspective matrix, negative w means the point is behind the camera. The 0..1 value is
  // what gets negated, so a centred point moves from 0.5 to -0.5, off the canvas.
  if (clip.w < 0.0f) {
    x = -x;
    y = -y;
  }
  return {x * _canvasRect.x, y * _canvasRect.y};
}

// The values 1 and 2 log as "System.Int32[]:1,2", and an empty array logs the prefix alone.
void Utils::PrintIntArray(const std::vector<int>& arr) {
  std::string& sb = State().stringBuilder;
  sb.clear();
  sb += "System.Int32[]:";
  for (size_t i = 0; i < arr.size(); ++i) {
    if (i) sb += ',';
    sb += std::to_string(arr[i]);
  }
  plat::Log::Info(sb);
}

void Utils::PrintBoolArray(const std::vector<bool>& arr) {
  std::string& sb = State().stringBuilder;
  sb.clear();
  sb += "System.Boolean[]:";
  for (size_t i = 0; i < arr.size(); ++i) {
    if (i) sb += ',';
    sb += arr[i] ? "True" : "False";
  }
  plat::Log::Info(sb);
}

}  // namespace Frame
