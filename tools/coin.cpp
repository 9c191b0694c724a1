/*
 * Reacts to the messages of a coin burst: each arriving coin pulses the image, and the first one
 * starts a count-up of the text. The count is only for show, so it ends in Refresh, which writes
 * the balance to display. Start joins the message center and OnDestroy leaves it.
 */
#include "tools/coin.h"

#include <charconv>
#include <string>

#include "core/constant.h"
#include "frame/message_center.h"
#include "platform/anim/tweens.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tools/coin_fly_3d.h"
#include "tools/coin_pulse.h"

namespace {

// The whole text must be a number: "120" passes, while "1,200", "120 " and an empty text fail.
bool ParseWhole(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

void Coin::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("coinImg", coinImg);
  fields.GetRef("coinText", coinText);
  fields.GetRef("coinPos", coinPos);
}

void Coin::Start() {
  Frame::MessageCenter::Instance()->add_handle(this);
  registered_ = true;
  Refresh();
}

void Coin::OnDestroy() {
  if (!registered_) return;
  if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
}

void Coin::Refresh() {
  if (plat::Text* t = coinText.Get()) t->SetText(std::to_string(CoinFly3D::DisplayGold()));
}

void Coin::ChangeText(plat::Text* _text, int _diff) {
  int from = 0;
  if (!_text || !ParseWhole(_text->text(), from)) return;
  // A second burst restarts from the number on screen; from 110 with 50 more it runs to 160.
  count_.Kill();
  // The tween may outlast the text, hence a Ref that is checked on every step.
  plat::Ref<plat::Text> text(_text);
  count_ = plat::Tweens::FromTo<int>(
               [text](const int& v) {
                 if (plat::Text* t = text.Get()) t->SetText(std::to_string(v));
               },
               from, from + _diff, kCountSeconds)
               .SetTarget(this)
               .OnComplete([this] { Refresh(); });
}

void Coin::message(const Frame::s_message& msg) {
  // Matches what CoinFly3D sends only when the burst's prefab path is Constant::Prefab_Coin.
  static const std::string arrive = Constant::Prefab_Coin + "Arrive";
  static const std::string firstArrive = Constant::Prefab_Coin + "FirstArrive";
  if (msg.m_type == arrive) {
    pulse_.Kill();
    if (plat::Image* img = coinImg.Get()) pulse_ = PlayCoinPulse(img->transform());
  } else if (msg.m_type == firstArrive) {
    ChangeText(coinText.Get(), msg.m_site);
  }
}
