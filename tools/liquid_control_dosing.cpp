// The liquids' dilution, fragrance dosing and bottling: water drops and poured fragrances raise
// the mortar and are judged against the level's recipe; a pouring bottle's essence drains; the
// perfume bottle fills at bottling.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/constant.h"
#include "core/game_config.h"
#include "core/score.h"
#include "frame/message_center.h"
#include "platform/anim/tweens.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "tools/fragrance_control.h"
#include "tools/level_link.h"
#include "tools/liquid_control.h"
#include "tools/liquid_volume.h"
#include "tools/tool_support.h"

namespace {

// The values are the icon group numbers passed to EmojManage, so their order matters.
enum Emoj { kPleased = 0, kDispleased = 1, kNotYet = 2 };

constexpr float kDoseStep = 0.1f;        // one filling or draining step, of the level
constexpr float kFillSeconds = 2.0f;     // per filling step: 0.05 a second
constexpr float kDrainSeconds = 1.0f;    // per draining step: 0.1 a second
constexpr float kEmptyBottle = 0.1f;     // a bottle at or below this has run dry
constexpr float kFullBottle = 0.6f;      // a bottle back in its slot is full again
constexpr float kEarlyShare = 0.2f;      // of the way to a segment, the wrong bottle spoils it
constexpr float kMortarBottled = 0.13f;  // the mortar after the pour into the bottle
constexpr float kPerfumeBottled = 0.7f;
constexpr float kBottlingSeconds = 2.0f;
constexpr float kWaterSeconds = 0.2f;

// Asked anew at each use, because the held bottle can change while a pour is running.
FragranceControl* HeldBottle() {
  LevelLink* gc = tools::Level();
  return gc ? gc->HeldFragrance() : nullptr;
}

void Pop(int group, const plat::Vec3& at, float scale) {
  if (LevelLink* gc = tools::Level()) gc->EmojManage(group, at, 2.0f, scale);
}

void MarkReached(int segment) {
  if (LevelLink* gc = tools::Level()) gc->PicDisApear(segment);
}

void SendPerfect(bool perfect) {
  auto msg = tools::Message(Constant::Message_PalettePeferct);
  msg->m_bool = perfect;
  tools::Post(std::move(msg));
}

// Hands the tween back instead of storing it in the member tween as LevelTween does, so filling
// and draining can be killed on their own. Linear easing keeps the pouring rate even.
plat::TweenHandle LevelTo(LiquidVolume* r, float target, float duration) {
  plat::Ref<LiquidVolume> renderer(r);
  return plat::Tweens::To<float>([renderer] { return renderer ? renderer->level : 0.0f; },
                                 [renderer](const float& v) {
                                   if (LiquidVolume* lv = renderer.Get()) lv->level = v;
                                 },
                                 target, duration)
      .SetEase(plat::Ease::Linear)
      .SetTarget(r);
}

}  // namespace

bool LiquidControl::InBottle(const std::string& bottle) const {
  const plat::GameObject* parent = gameObject()->parent();
  return type == LiquidType::None && parent && parent->name() == bottle;
}

// The level shown at this moment; value is the target of the mortar's tween and can be ahead of
// it.
float LiquidControl::LiquidLevel() const {
  const LiquidVolume* r = liquidRenderer.Get();
  return r ? r->level : 0.0f;
}

void LiquidControl::OnDiluentWater() {
  const GameConfig& config = tools::Tunables();
  // Drops add to value and not to the level shown, so a drop that lands during the tween still
  // counts in full. The judging below uses this new target at once.
  value = std::min(value + config.LiquidHIncrease, config.LiquidHOver[2]);
  LevelTween(value, kWaterSeconds);
  const float v = value;
  const plat::Vec3 face = transform()->position() + plat::Vec3(0.0f, 0.1f, 0.0f);
  auto target = [&](float x, float h) {
    if (plat::Transform* hit = WaterHit.Get()) hit->SetLocalPosition(plat::Vec3(x, h, 0.0f));
  };
  // The first test that holds wins. Were LiquidHBest 0.3 and 0.4 and LiquidHOver[1] 0.6, a value
  // of 0.35 would score 60 and one of 0.5 would score 100.
  if (v < config.LiquidHBest[0]) {
    target(0.0f, config.WterDropColliderH[0]);
    Pop(kNotYet, face, 10.0f);
    Score::SetScore(ScoreType::Liquid, 40);
  } else if (v < config.LiquidHBest[1]) {
    Pop(kNotYet, face, 10.0f);
    Score::SetScore(ScoreType::Liquid, 60);
  } else if (v < config.LiquidHOver[1]) {
    Pop(kPleased, face, 10.0f);
    target(0.0f, config.WterDropColliderH[1]);
    Score::SetScore(ScoreType::Liquid, 100);
  } else if (v >= config.LiquidHOver[0]) {
    Pop(kDispleased, face, 10.0f);
  }
  if (v >= config.LiquidHOver[1]) {
    // Over the top the target steps aside, so further drops miss the liquid.
    target(1.0f, config.WterDropColliderH[2]);
    Score::SetScore(ScoreType::Liquid, 40);
  }
  // NextMessage climbs from 0 to 2 and returns to 0 only in OnInit, so each message goes out once
  // per round. A single drop that passes both marks sends both, in this order.
  if (v >= config.LiquidHBest[0] && NextMessage == 0) {
    NextMessage = 1;
    tools::Post(tools::Message(Constant::Message_DiluentNext));
  }
  if (v >= config.LiquidHOver[0] && NextMessage == 1) {
    NextMessage = 2;
    tools::Post(tools::Message(Constant::Message_DiluentPeferct));
  }
}

void LiquidControl::OnPaletteSelect() {
  FragranceControl* held = HeldBottle();
  if (!held) return;
  const float level = LiquidLevel();
  for (const auto& [segment, reached] : FPercents) {
    // Only the first segment above the level counts, the one the held bottle would fill next. With
    // the whole recipe filled, nothing pops up.
    if (segment.percent <= level) continue;
    plat::Transform* slot = held->transform()->parent();
    const plat::Vec3 at = (slot ? slot->position() : held->transform()->position()) -
                          plat::Vec3(0.0f, 0.0f, 0.1f);
    Pop(held->RawMatieralID == segment.RawMatieralID ? kPleased : kDispleased, at, 5.0f);
    return;
  }
}

void LiquidControl::OnLiquidFragrance(const std::string& bottle) {
  if (type == LiquidType::Yanmobo) {
    FragranceControl* held = HeldBottle();
    if (!held) return;
    LiquidVolume* r = liquidRenderer.Get();
    if (r) {
      r->liquidRaySteps = Originalvolume.liquidRaySteps;
      r->foamRaySteps = Originalvolume.foamRaySteps;
    }
    plat::Transform* t = held->transform();
    if (std::find(Fragrances.begin(), Fragrances.end(), plat::Ref<plat::Transform>(t)) ==
        Fragrances.end()) {
      Fragrances.emplace_back(t);
    }
    const size_t poured = Fragrances.size();
    // Fragrances holds distinct bottles, so taking one up again does not raise the count. The
    // count picks the colour slot and the bottle added last gives the colour: the second sets
    // liquidColor2, the third emissionColor. A fourth changes no colour.
    if (r && poured >= 1 && poured <= 3) {
      plat::Transform* source = Fragrances[poured - 1].Get();
      plat::Transform* essence = source ? source->Find("jingyouping") : nullptr;
      LiquidVolume* from = essence ? essence->gameObject()->GetComponent<LiquidVolume>() : nullptr;
      if (from) {
        plat::Color& into = poured == 1 ? r->liquidColor1
                            : poured == 2 ? r->liquidColor2
                                          : r->emissionColor;
        into = from->liquidColor1;
      }
    }
    const float level = LiquidLevel();
    // A wrong bottle spoils the segment being filled as soon as the pour starts. With segments at
    // 0.3 and 0.6 and a level of 0.35, that is the second one.
    for (size_t i = 0; i < FPercents.size(); ++i) {
      if (FPercents[i].first.percent < level) continue;
      if (held->RawMatieralID != FPercents[i].first.RawMatieralID) Perfects[i] = false;
      break;
    }
    FillStep();
  } else if (InBottle(bottle)) {
    DrainStep();
  }
}

void LiquidControl::FillStep() {
  LiquidAdd.Kill();
  LiquidVolume* r = liquidRenderer.Get();
  if (!r) return;
  plat::Ref<LiquidControl> self = this;
  // Each step starts the next on completion, so filling goes on until OnLiquidFragrancePause kills
  // LiquidAdd. Segments are judged during the step, because a mark can lie between its two ends.
  LiquidAdd = LevelTo(r, std::min(r->level + kDoseStep, 1.0f), kFillSeconds)
                  .OnUpdate([self] {
                    if (LiquidControl* c = self.Get()) c->JudgeSegments(c->LiquidLevel());
                  })
                  .OnComplete([self] {
                    if (LiquidControl* c = self.Get()) c->FillStep();
                  });
}

void LiquidControl::JudgeSegments(float level) {
  const FragranceControl* held = HeldBottle();
  const int heldId = held ? held->RawMatieralID : -1;
  const int count = static_cast<int>(FPercents.size());
  for (int i = 0; i < count; ++i) {
    auto& [segment, reached] = FPercents[i];
    // The flag makes a segment count once, as this loop runs on every update of the tween. One
    // update may reach several segments.
    if (reached || segment.percent > level) continue;
    reached = true;
    if (i == count - 1) tools::Post(tools::Message(Constant::Message_PaletteNext));
    // Both must hold: the right bottle at the moment the mark is reached, and no spoiling earlier
    // in the segment.
    if (heldId == segment.RawMatieralID && Perfects[i]) {
      SendPerfect(true);
    } else {
      ++badNum;
      Score::SetScore(ScoreType::Palette, Score::PaletteValue(count, badNum));
      SendPerfect(false);
    }
    MarkReached(i);
  }
  // The wrong bottle poured a fifth of the way into a middle segment already spoils it.
  for (int i = 1; i < count - 1; ++i) {
    const FPercentArgs& segment = FPercents[i].first;
    if (segment.percent <= level) continue;
    const float previous = FPercents[i - 1].first.percent;
    // Between segments at 0.3 and 0.6 the limit is 0.3 + 0.3 * 0.2 = 0.36.
    if (level >= previous + (segment.percent - previous) * kEarlyShare &&
        heldId != segment.RawMatieralID) {
      Perfects[i] = false;
    }
    break;
  }
}

// Steps follow one another as in FillStep. A bottle at 0.6 runs dry after five steps, or 5
// seconds, in which the mortar gains 5 * 0.05 = 0.25.
void LiquidControl::DrainStep() {
  LiquidSub.Kill();
  LiquidVolume* r = liquidRenderer.Get();
  if (!r) return;
  plat::Ref<LiquidControl> self = this;
  LiquidSub = LevelTo(r, std::max(r->level - kDoseStep, 0.0f), kDrainSeconds).OnComplete([self] {
    LiquidControl* c = self.Get();
    if (!c) return;
    // Five steps of 0.1 from 0.6 leave a hair above 0.1 in single precision; that is dry too.
    if (c->LiquidLevel() <= kEmptyBottle + 1e-4f) {
      // The pause goes over the bus because the mortar's LiquidAdd belongs to another
      // LiquidControl and has to stop too.
      tools::Post(tools::Message(Constant::Message_LiquidFragrancePause));
      if (FragranceControl* held = HeldBottle()) held->HideLiquid();
    } else {
      c->DrainStep();
    }
  });
}

void LiquidControl::OnLiquidFragrancePause() {
  // The next step starts only from OnComplete, so killing the running one ends the chain. The
  // levels stay where they are.
  LiquidAdd.Kill();
  LiquidSub.Kill();
}

void LiquidControl::OnLiquidFragranceRecover(const std::string& bottle) {
  if (!InBottle(bottle)) return;
  if (LiquidVolume* r = liquidRenderer.Get()) r->level = kFullBottle;
}

void LiquidControl::OnLiquidHight(float level) {
  // Takes effect at once, without a tween, and leaves value as it was.
  if (LiquidVolume* r = liquidRenderer.Get()) r->level = level;
}

void LiquidControl::OnBotLiquid() {
  // Both tweens last 2 seconds, so the mortar sinks while the perfume bottle fills. Only the
  // perfume side reports BottlingEnd, when its tween completes; a fragrance bottle's essence
  // ignores the message.
  if (type == LiquidType::Yanmobo) {
    LevelTween(kMortarBottled, kBottlingSeconds);
  } else if (type == LiquidType::Perfume) {
    LevelTween(kPerfumeBottled, kBottlingSeconds);
    tween.OnComplete([] {
      if (LevelLink* gc = tools::Level()) gc->BottlingEnd();
    });
  }
}
