#include "frame/game_system.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "frame/message_center.h"
#include "platform/core/engine.h"

namespace Frame {
namespace {

struct LanguageOverride {
  std::optional<std::string> language;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const std::unordered_map<std::string, const char*>& LanguageNames() {
  static const std::unordered_map<std::string, const char*> names = {
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
      {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
      {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
      {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
      {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
      {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
      {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
      {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
      {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
      {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},
      {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},
      {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sh", "SerboCroatian"},
      {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},
      {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
      {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
  };
  return names;
}

}  // namespace

void GameSystem::SendMessage(const std::string& type) {
  auto msg = std::make_shared<s_message>();
  msg->m_type = type;
  if (MessageCenter* bus = MessageCenter::Instance()) bus->add_message(std::move(msg));
}

std::string GameSystem::GetSystemLanguage() {
  if (plat::Engine* engine = plat::Engine::CurrentOrNull()) {
    if (auto* o = engine->FindService<LanguageOverride>(); o && o->language) return *o->language;
  }
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return LanguageFromLocale(value);
  }
  return "English";
}

void GameSystem::SetSystemLanguageOverride(std::optional<std::string> language) {
  plat::Engine::Current().Service<LanguageOverride>().language = std::move(language);
}

std::string GameSystem::LanguageFromLocale(std::string_view locale) {
  // LANGUAGE may list several ("zh_CN:en"); the first one counts.
  locale = locale.substr(0, locale.find(':'));
  // Drop ".UTF-8" and "@euro".
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::string lower = Lower(locale);
  if (lower.empty() || lower == "c" || lower == "posix") return "English";
  const size_t sep = lower.find_first_of("_-");
  const std::string code = lower.substr(0, sep);
  const std::string rest = sep == std::string::npos ? "" : lower.substr(sep + 1);
  if (code == "zh") {
    if (rest.empty()) return "Chinese";
    if (rest == "cn" || rest == "sg" || rest.starts_with("hans")) return "ChineseSimplified";
    if (rest == "tw" || rest == "hk" || rest == "mo" || rest.starts_with("hant")) {
      return "ChineseTraditional";
    }
    return "Chinese";
  }
  auto it = LanguageNames().find(code);
  return it == LanguageNames().end() ? "English" : it->second;
}

}  // namespace Frame
