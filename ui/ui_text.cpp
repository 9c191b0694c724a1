/*
 * Translates texts by scanning a two-column table, and keeps text objects in the player's
 * language. UIText registers for messages in Awake; becoming visible and a language message both
 * lead to Refresh, which passes the displayed string back through TranslateText. No original is
 * stored, so the displayed string is itself the lookup key and must still match a table row to
 * switch.
 */
#include "ui/ui_text.h"

#include <filesystem>
#include <string_view>

#include "core/constant.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/text.h"

namespace Frame {

namespace {

// The table text for text in the player's language, or text itself.
std::string Lookup(const std::string& text, bool english) {
  for (const Translation& row : GameData::Instance().translation.array) {
    // The first match wins: with rows A/X and B/X, B turns into X, but X turns back into A.
    if (english ? row.CN == text : row.EN == text) return english ? row.EN : row.CN;
  }
  return text;
}

bool English() { return GameData::Instance().jsonData.PlayerData.language == Language::En; }

}  // namespace

std::string TranslateText(const std::string& text, plat::Text* uiText, int32_t CNFont,
                          int32_t ENFont) {
  const bool english = English();
  std::string result = Lookup(text, english);
  if (uiText) {
    // The size follows the language even when no row matched and the text stays as it was.
    uiText->SetFontSize(static_cast<float>(english ? ENFont : CNFont));
    // The toolkit has one set of fonts for every text; a found font changes nothing yet.
    uiText->SetText(result);
  }
  return result;
}

std::string TranslateText(std::string_view text) { return Lookup(std::string(text), English()); }

std::optional<plat::FontFile> GetFont() {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  if (!engine) return std::nullopt;
  const std::filesystem::path dir = engine->resources().assetsDir() / "Fonts";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
  // With ec passed, a folder that cannot be opened gives an empty loop; the order of entries is
  // unspecified.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".meta") == std::string::npos && name.find("IMPACT") != std::string::npos) {
      return plat::FontFile{entry.path().string(), 0};
    }
  }
  return std::nullopt;
}

void UIText::Deserialize(plat::FieldReader& fields) {
  fields.Get("CNFontSize", CNFontSize);
  fields.Get("ENFontSize", ENFontSize);
}

void UIText::Awake() {
  text = gameObject()->GetComponent<plat::Text>();
  MessageCenter::Instance()->add_handle(this);
}

void UIText::Refresh() {
  if (plat::Text* t = text.Get()) TranslateText(t->text(), t, CNFontSize, ENFontSize);
}

void UIText::OnEnable() { Refresh(); }

void UIText::message(const s_message& msg) {
  if (msg.m_type != Constant::Message_Language) return;
  Refresh();
}

void UIText::OnDestroy() {
  // Undoes the registration from Awake, unless there is no message center.
  if (MessageCenter* bus = MessageCenter::instance()) bus->remove_handle(this);
}

}  // namespace Frame
