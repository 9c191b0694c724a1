/*
 * Keeps the gold counter's text in step with the saved gold, driven by bus messages, and publishes
 * the live counter through an engine service. Messages either rewrite the text at once through
 * Refresh, pulse the icon, or start a count through ChangeText. While a count runs it owns shown_,
 * and the delayed and message-driven refreshes stand back until its completion calls Refresh.
 */
#include "tools/coin_ui.h"

#include <algorithm>
#include <string>

#include "core/constant.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tools/coin_fly_3d.h"
#include "tools/coin_pulse.h"

namespace {

struct CounterState {
  plat::Ref<CoinUI> instance;
};

}  // namespace

CoinUI* CoinUI::Instance() {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  return engine ? engine->Service<CounterState>().instance.Get() : nullptr;
}

void CoinUI::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("coinImg", coinImg);
  fields.GetRef("coinNum", coinNum);
}

void CoinUI::Awake() { engine().Service<CounterState>().instance = this; }

void CoinUI::Start() {
  Frame::MessageCenter::Instance()->add_handle(this);
  registered_ = true;
}

void CoinUI::OnEnable() {
  if (counting()) return;
  // A count may begin during the delay, so the callback checks again before writing over it.
  plat::Tweens::DelayedCall(kShowDelay, [this] {
    if (!counting()) Refresh();
  }).SetTarget(this);
}

void CoinUI::OnDestroy() {
  // Start does the registering, so a counter destroyed before Start has nothing to take off the
  // bus.
  if (!registered_) return;
  if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
}

void CoinUI::Show(int value) {
  shown_ = value;
  if (plat::Text* t = coinNum.Get()) t->SetText(std::to_string(value));
}

void CoinUI::Refresh() { Show(CoinFly3D::DisplayGold()); }

void CoinUI::Pulse() {
  pulse_.Kill();
  if (plat::Image* img = coinImg.Get()) pulse_ = PlayCoinPulse(img->transform());
}

void CoinUI::ChangeText(plat::Text* _text, int _add) {
  const int from = shown_;
  // A running count's target is the base, so gains add up: at 120 on the way to 150, adding 50
  // heads for 200, if the balance allows.
  int to = (counting() ? countTo_ : shown_) + _add;
  // A count never runs ahead of the gold there is to show.
  if (_add > 0) to = std::min(to, CoinFly3D::DisplayGold());
  count_.Kill();
  countTo_ = to;
  plat::Ref<plat::Text> text(_text);
  count_ = plat::Tweens::FromTo<int>(
               [this, text](const int& v) {
                 shown_ = v;
                 if (plat::Text* t = text.Get()) t->SetText(std::to_string(v));
               },
               from, to, kCountSeconds)
               .SetTarget(this)
               .OnComplete([this] { Refresh(); });
}

void CoinUI::message(const Frame::s_message& msg) {
  static const std::string arrive = Constant::Prefab_Coin + "Arrive";
  static const std::string firstArrive = Constant::Prefab_Coin + "FirstArrive";
  if (msg.m_type == Constant::Message_RefreshCoin) {
    // A running count ends on the balance anyway.
    if (!counting()) Refresh();
  } else if (msg.m_type == arrive) {
    Pulse();
  } else if (msg.m_type == firstArrive) {
    ChangeText(coinNum.Get(), msg.m_site);
  } else if (msg.m_type == Constant::Message_CoinAdd) {
    GameData& data = GameData::Instance();
    // The gold has to be added before ChangeText, which caps a gain at DisplayGold and would
    // otherwise cap it at the old balance.
    data.AddData(DataType::Gold, msg.m_site);
    data.SaveJson();
    ChangeText(coinNum.Get(), msg.m_site);
  }
}
