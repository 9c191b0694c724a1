#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/i_message.h"
#include "frame/utils.h"
#include "platform/assets/font_set.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Text;
}

namespace Frame {

// The other language's text for an authored one: with English chosen, the first table row
// whose CN equals text gives its EN; otherwise the first whose EN equals it gives its CN.
// A text in no row comes back as it is. With uiText, it is written there, at CNFont or
// ENFont for the language.
std::string TranslateText(const std::string& text, plat::Text* uiText, int32_t CNFont,
                          int32_t ENFont);
// The same lookup without a text object.
std::string TranslateText(std::string_view text);

namespace detail {
template <class T>
auto TranslateArg(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return TranslateText(std::string_view(value));
  } else {
    return value;
  }
}
}  // namespace detail

// Translates a format text and every argument that is a table text, then fills "{0}"-style
// placeholders with the translated arguments.
template <class... Args>
std::string TranslateFormat(const std::string& text, plat::Text* uiText, const Args&... args) {
  return Utils::Format(TranslateText(std::string_view(text)), detail::TranslateArg(args)...);
}

// The first font under the assets' "Fonts" folder whose name holds "IMPACT" (and is not a
// ".meta" file); none when there is none, and the toolkit's own fonts apply.
std::optional<plat::FontFile> GetFont();

// Keeps a text object in the player's language: translates it when it becomes visible and
// whenever "ChangeLanguage" arrives. Template fields: "CNFontSize", "ENFontSize" (25 unless
// given; set them, the game's texts are larger).
class UIText : public plat::Component, public IMessage {
 public:
  OLF_COMPONENT(UIText)

  plat::Ref<plat::Text> text;
  int32_t CNFontSize = 25;
  int32_t ENFontSize = 25;

  void Refresh();
  void message(const s_message& msg) override;

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace Frame
