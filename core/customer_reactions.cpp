/*
 * Shows a customer's mood by switching effect objects on and leaving delayed calls to switch them
 * off, and by creating pooled icons that go back after a set time. ActAfterChoose also animates
 * the first customer through the queue; the star effects and icons work without it.
 */
#include "core/customer_reactions.h"

#include <random>

#include "core/customer_fields.h"
#include "core/customer_queue.h"
#include "core/customer_random.h"
#include "core/score.h"
#include "frame/object_pool.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

struct LastReactions {
  plat::Ref<CustomerReactions> reactions;
};

void Show(plat::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

CustomerReactions* CustomerReactions::Instance() {
  return plat::Engine::Current().Service<LastReactions>().reactions.Get();
}

void CustomerReactions::Awake() {
  plat::Engine::Current().Service<LastReactions>().reactions = this;
  // A queue named in the template wins over the one on this object; if neither exists,
  // ActAfterChoose falls back to the newest queue.
  if (!queue) queue = gameObject()->GetComponent<CustomerQueue>();
}

void CustomerReactions::Deserialize(plat::FieldReader& f) {
  f.GetRef("happyFx", happyFx);
  f.GetRef("sadFx", sadFx);
  ReadRefList(f, "butterfly", butterfly);
  f.GetRef("EmojParent", EmojParent);
  std::vector<std::vector<std::string>> sets;
  if (f.Get("expressionDates", sets)) {
    expressionDates.clear();
    for (auto& s : sets) expressionDates.push_back({std::move(s)});
  }
  f.GetRef("queue", queue);
}

void CustomerReactions::ActAfterChoose(bool happy, const std::function<void()>& celebrate) {
  CustomerQueue* q = queue.Get() ? queue.Get() : CustomerQueue::Instance();
  plat::Ref<plat::GameObject> fx = happy ? happyFx : sadFx;
  if (happy) {
    if (q) q->FirstPlayAnim(RoleAnim::Happy);
    if (celebrate) celebrate();
    Show(happyFx.Get(), true);
    Show(sadFx.Get(), false);
    // Restarts the countdown. If a second pleased answer came 3 s after the first, the old call
    // would hide the effect 1 s later instead of after the full 4 s.
    happySeq.Kill();
    happySeq = plat::Tweens::DelayedCall(kMoodSeconds, [fx] { Show(fx.Get(), false); });
  } else {
    if (q) q->FirstPlayAnim(RoleAnim::Angry);
    // Hidden then shown, so its effect starts over.
    Show(sadFx.Get(), false);
    Show(sadFx.Get(), true);
    Show(happyFx.Get(), false);
    sadSeq.Kill();
    sadSeq = plat::Tweens::DelayedCall(kMoodSeconds, [fx] { Show(fx.Get(), false); });
  }
}

void CustomerReactions::PlayClientFeel() { PlayClientFeel(Score::starNum()); }

void CustomerReactions::PlayClientFeel(int starNum) {
  const char* name = starNum == 1 ? "Sick" : starNum == 2 ? "Helpless" : starNum == 3 ? "Heart" : "";
  bool found = false;
  for (const auto& ref : butterfly) {
    plat::GameObject* fx = ref.Get();
    // The loop goes on after a match, so several effects sharing the name all play.
    if (!fx || fx->name() != name) continue;
    found = true;
    fx->SetActive(true);
    plat::Ref<plat::GameObject> keep(fx);
    plat::Tweens::DelayedCall(kFeelSeconds, [keep] { Show(keep.Get(), false); });
  }
  if (!found) plat::Log::Error(std::string("未匹配特效：") + name);
}

plat::GameObject* CustomerReactions::EmojManage(int type, const plat::Vec3& position, float time,
                                                float scale) {
  if (type < 0 || type >= static_cast<int>(expressionDates.size()) ||
      expressionDates[type].expressions.empty()) {
    plat::Log::Error("未找到表情组：" + std::to_string(type));
    return nullptr;
  }
  const auto& set = expressionDates[type].expressions;
  // The upper bound is inclusive, hence size() - 1; the empty check above keeps that from wrapping
  // around.
  const std::string& path =
      set[std::uniform_int_distribution<size_t>(0, set.size() - 1)(CustomerRandom())];
  plat::Transform* parent = EmojParent.Get() ? EmojParent.Get() : transform();
  plat::GameObject* icon = Frame::ObjectPool::Instance()->Create(path, parent);
  if (!icon) return nullptr;
  icon->transform()->SetPosition(position);
  icon->transform()->SetLocalScale(plat::Vec3(scale));
  icon->SetActive(true);
  // Queued before the icon is returned, so the caller should not hold on to it for longer than
  // time seconds.
  Frame::ObjectPool::Instance()->Recycle(icon, time);
  return icon;
}
