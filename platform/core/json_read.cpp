/*
 * Parses JSON text into a tree with bounded nesting and turns the library's failures into one-line
 * JsonTextErrors. Both public parsers share the Parse template, whose builder counts depth as the
 * tree grows. Only when that count passes the limit is the text scanned again, by FindTooDeep, to
 * find the position for the message.
 */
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

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where.
std::string WithoutJsonTag(const std::string& what) {
  std::string s = what;
  if (s.rfind("[json.exception.", 0) == 0) {
    const size_t close = s.find("] ");
    if (close != std::string::npos) s = s.substr(close + 2);
  }
  // The message may contain line breaks of its own; spaces keep it on one line.
  for (char& c : s) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

namespace {

// Thrown out of the builder to stop the parse at once; Parse catches it, so it never reaches a
// caller.
struct TooDeep {};

// The library's own tree builder, counting how deep lists and objects nest as it goes, so the
// limit costs no second pass over the text.
template <class J>
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<J> {
  using Base = nlohmann::detail::json_sax_dom_parser<J>;

 public:
  // With true the base throws on a syntax error, which is why Parse can ignore what sax_parse
  // returns.
  explicit DepthLimitedBuilder(J& out) : Base(out, true) {}
  bool start_object(std::size_t n) {
    // Checked before the base adds a node, so level 128 is accepted and level 129 is never built.
    // Lists and objects share one count.
    if (++depth_ > kMaxJsonDepth) throw TooDeep{};
    return Base::start_object(n);
  }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool start_array(std::size_t n) {
    if (++depth_ > kMaxJsonDepth) throw TooDeep{};
    return Base::start_array(n);
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }

 private:
  int depth_ = 0;
};

// J is the plain or the ordered json type; the text must stay alive only for the call.
template <class J>
J Parse(std::string_view text) {
  J out;
  try {
    DepthLimitedBuilder<J> builder(out);
    J::sax_parse(text.begin(), text.end(), &builder);
    return out;
  } catch (const TooDeep&) {
    throw JsonTextError("parse error at " + FindTooDeep(text, kMaxJsonDepth) +
                        ": lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels");
  } catch (const nlohmann::json::exception& e) {
    throw JsonTextError(WithoutJsonTag(e.what()));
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
