/*
 * Fills a GameConfig from the scene's template, changing only the fields the template gives, so
 * the others keep their defaults. Plain values go straight through the FieldReader, while step
 * names, fixed-size lists and liquid looks pass through the helpers. ReadState and ReadArray throw
 * plain exceptions, which Deserialize catches and reports through Fail with the name of the field
 * or group.
 */
#include "core/game_config.h"

#include "platform/scene/templates.h"

namespace {

GameState ReadState(const nlohmann::json& j) {
  if (!j.is_string()) throw std::invalid_argument("expected a step name such as \"Grind\"");
  GameState s;
  if (!GameStateFromString(j.get<std::string>(), s)) {
    throw std::invalid_argument("unknown step \"" + j.get<std::string>() + "\"");
  }
  return s;
}

template <size_t N>
void ReadArray(const nlohmann::json& j, std::array<float, N>& out) {
  // Read into a vector first, so out stays untouched when the count is wrong; LiquidHBest, for
  // one, takes exactly 2 numbers.
  std::vector<float> v;
  plat::ReadValue(j, v);
  if (v.size() != N) throw std::invalid_argument("expected " + std::to_string(N) + " numbers");
  std::copy(v.begin(), v.end(), out.begin());
}

void ReadLook(plat::FieldReader& parent, const char* key, LiquidLook& look) {
  const nlohmann::json* j = parent.Raw(key);
  if (!j) return;
  if (!j->is_object()) parent.Fail(std::string("field \"") + key + "\": expected an object");
  plat::TemplateContext& ctx = parent.context();
  plat::FieldReader r(*j, ctx, std::string("GameConfig.") + key);
  r.Get("amount", look.amount);
  r.Get("density", look.density);
  r.Get("color", look.color);
  r.Get("murkiness", look.murkiness);
  r.Get("murkColor", look.murkColor);
  r.Get("scale", look.scale);
  r.Get("viscosity", look.viscosity);
  r.Get("adjustmentSpeed", look.adjustmentSpeed);
  r.Get("bubbleOpacity", look.bubbleOpacity);
  r.Finish();
}

}  // namespace

void GameConfig::Deserialize(plat::FieldReader& f) {
  int lang = static_cast<int>(language);
  if (f.Get("language", lang)) {
    // Checked before the cast, which would turn a 7 into a LanguageVersion without complaint.
    if (lang != 0 && lang != 1) f.Fail("field \"language\": expected 0 (English) or 1 (Double)");
    language = static_cast<LanguageVersion>(lang);
  }
  f.Get("MaxLevel", MaxLevel);
  f.Get("LiquidH", LiquidH);
  f.Get("LiquidTimeFactor", LiquidTimeFactor);
  f.Get("DroptimeInterval", DroptimeInterval);
  f.Get("LiquidHIncrease", LiquidHIncrease);
  f.Get("TValue", TValue);
  try {
    if (const auto* j = f.Raw("LiquidHBest")) ReadArray(*j, LiquidHBest);
    if (const auto* j = f.Raw("LiquidHOver")) ReadArray(*j, LiquidHOver);
    if (const auto* j = f.Raw("WterDropColliderH")) ReadArray(*j, WterDropColliderH);
  } catch (const std::exception& e) {
    f.Fail(std::string("tunable list: ") + e.what());
  }
  if (const auto* j = f.Raw("Tips")) {
    if (!j->is_array()) f.Fail("field \"Tips\": expected a list");
    // A list in the template replaces the old one as a whole, so an empty list removes all tips.
    Tips.clear();
    for (size_t i = 0; i < j->size(); ++i) {
      plat::FieldReader r((*j)[i], f.context(), "GameConfig.Tips[" + std::to_string(i) + "]");
      TipDate tip;
      try {
        if (const auto* s = r.Raw("gameState")) tip.gameState = ReadState(*s);
      } catch (const std::exception& e) {
        r.Fail(std::string("field \"gameState\": ") + e.what());
      }
      // The text is the one required part of a tip; without the rest it has step None, time 0 and
      // no offset.
      r.Require("Tiptext", tip.Tiptext);
      r.Get("time", tip.time);
      r.Get("offset", tip.offset);
      r.Finish();
      Tips.push_back(tip);
    }
  }
  if (const auto* j = f.Raw("Celebrates")) {
    if (!j->is_array()) f.Fail("field \"Celebrates\": expected a list");
    // Sized in full before the loop, because GetRef receives point by reference and growing the
    // vector later could move the elements.
    Celebrates.assign(j->size(), CelebrateDate{});
    for (size_t i = 0; i < j->size(); ++i) {
      plat::FieldReader r((*j)[i], f.context(), "GameConfig.Celebrates[" + std::to_string(i) + "]");
      try {
        if (const auto* s = r.Raw("gameState")) Celebrates[i].gameState = ReadState(*s);
      } catch (const std::exception& e) {
        r.Fail(std::string("field \"gameState\": ") + e.what());
      }
      r.GetRef("point", Celebrates[i].point);
      r.Finish();
    }
  }
  // Keys left out of a look keep the value they had, so a template may change the colour alone.
  ReadLook(f, "initialColor", initialColor);
  ReadLook(f, "LiquidArg", LiquidArg);
}
