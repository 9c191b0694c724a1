#include "platform/core/json_read.h"

#include <new>

namespace plat {

std::string FindTooDeep(std::string_view text, int maxDepth) {
  int depth = 0;
  int line = 1;
  size_t lineStart = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        inString = false;
      } else if (c == '\n') {
        ++line;
        lineStart = i + 1;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > maxDepth) {
          return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
        }
        break;
      case ']':
      case '}':
        --depth;
        break;
      case '\n':
        ++line;
        lineStart = i + 1;
        break;
      default:
        break;
    }
  }
  return "";
}

namespace {

// nlohmann's messages read "[json.exception.parse_error.101] parse error at line 1, column 2:
// ..."; the tag and the "parse error at" say nothing to a reader of ours.
std::string Plain(const std::string& what) {
  std::string s = what;
  if (s.rfind("[json.exception.", 0) == 0) {
    const size_t close = s.find("] ");
    if (close != std::string::npos) s = s.substr(close + 2);
  }
  for (const char* lead : {"parse error at ", "parse error: "}) {
    if (s.rfind(lead, 0) == 0) s = s.substr(std::string_view(lead).size());
  }
  for (char& c : s) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

template <class J>
J Parse(std::string_view text) {
  if (const std::string at = FindTooDeep(text, kMaxJsonDepth); !at.empty()) {
    throw JsonTextError(at + ": lists and objects nest deeper than " +
                        std::to_string(kMaxJsonDepth) + " levels");
  }
  try {
    return J::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonTextError(Plain(e.what()));
  } catch (const std::bad_alloc&) {
    throw JsonTextError("the text is too large to read");
  } catch (const std::length_error&) {
    throw JsonTextError("the text is too large to read");
  }
}

}  // namespace

nlohmann::json ParseJson(std::string_view text) { return Parse<nlohmann::json>(text); }

nlohmann::ordered_json ParseOrderedJson(std::string_view text) {
  return Parse<nlohmann::ordered_json>(text);
}

}  // namespace plat
