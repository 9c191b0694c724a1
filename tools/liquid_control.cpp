/*
 * Keeps a liquid's renderer in line with bus messages: its level, colours and turbulence. Start
 * registers with the bus; message() then sorts what arrives by message type, liquid kind and
 * bottle name and calls the handler. For the mortar's liquid, value holds the level aimed at while
 * the renderer's level follows by tween. The look saved in Awake is the base that OnInit restores
 * and that grinding rises from, so it has to be taken before a message changes the renderer.
 */
#include "tools/liquid_control.h"

#include <algorithm>

#include "core/constant.h"
#include "core/game_config.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/anim/tweens.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "tools/level_link.h"
#include "tools/liquid_volume.h"
#include "tools/mark_material.h"
#include "tools/tool_support.h"

namespace {

constexpr float kCalmSpeed = 1.2f;
constexpr float kCalmFrequency = 0.2f;
// The grinding level rises by this share of LiquidH per second of grinding, twice over.
constexpr float kGrindRate = 0.08f;
constexpr float kLevelSeconds = 0.2f;

// Ids are indexes into the table. An id outside it gives null, which the callers read as colour
// order 0 and no colour.
const RawMaterial* RawMaterialRow(int id) {
  const auto& rows = GameData::Instance().rawMaterials.array;
  return id >= 0 && id < static_cast<int>(rows.size()) ? &rows[id] : nullptr;
}

}  // namespace

std::optional<LiquidType> LiquidTypeOf(const std::any& item) {
  if (const auto* t = std::any_cast<LiquidType>(&item)) return *t;
  if (const auto* n = std::any_cast<int>(&item)) return static_cast<LiquidType>(*n);
  return std::nullopt;
}

// An empty result compares unequal to a kind, so message() drops a level message that carries no
// kind.
std::optional<LiquidType> LiquidTypeOf(const Frame::s_message& msg) {
  if (msg.m_object.empty()) return std::nullopt;
  return LiquidTypeOf(msg.m_object.front());
}

void LiquidControl::Deserialize(plat::FieldReader& f) {
  int kind = static_cast<int>(type);
  if (f.Get("liquidType", kind)) {
    if (kind < 0 || kind > 2) f.Fail("field \"liquidType\": 0 (None), 1 (Yanmobo) or 2 (Perfume)");
    type = static_cast<LiquidType>(kind);
  }
  f.Get("value", value);
}

void LiquidControl::Awake() {
  liquidRenderer = gameObject()->GetComponent<LiquidVolume>();
  if (type == LiquidType::Perfume) {
    if (LiquidVolume* r = liquidRenderer.Get()) r->extentsScale = plat::Vec3(1.0f, 1.25f, 1.0f);
  }
  if (type == LiquidType::Yanmobo) TakeOriginalLook();
}

void LiquidControl::Start() {
  Frame::MessageCenter::Instance()->add_handle(this);
  registered_ = true;
  if (LevelLink* gc = tools::Level()) {
    if (plat::Transform* mortar = gc->Mortar()) WaterHit = mortar->Find("WterDropCollider");
  }
}

void LiquidControl::OnDestroy() {
  tween.Kill();
  LiquidAdd.Kill();
  LiquidSub.Kill();
  if (!registered_) return;
  if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
}

// Runs once: a second pass would save colours already changed by play as the original ones. It
// also overwrites value with the renderer's level, so the mortar's liquid does not keep the
// template's "value" when it has a renderer.
void LiquidControl::TakeOriginalLook() {
  LiquidVolume* r = liquidRenderer.Get();
  if (!r || lookTaken_) return;
  lookTaken_ = true;
  Originalvolume.level = r->level;
  Originalvolume.liquidColor1 = r->liquidColor1;
  Originalvolume.liquidColor2 = r->liquidColor2;
  Originalvolume.foamColor = r->foamColor;
  Originalvolume.emissionColor = r->emissionColor;
  Originalvolume.smokeColor = r->smokeColor;
  Originalvolume.liquidRaySteps = r->liquidRaySteps;
  Originalvolume.foamRaySteps = r->foamRaySteps;
  Originalvalue = value = r->level;
}

void LiquidControl::message(const Frame::s_message& msg) {
  if (msg.m_type == Constant::Message_LiquidWave) {
    OnLiquidWave(msg.m_float);
    return;
  }
  const std::string bottle = msg.m_string.empty() ? std::string() : msg.m_string.front();
  // These reach liquids of every kind; type and bottle name decide which of them respond.
  if (msg.m_type == Constant::Message_LiquidFragrancePause) {
    OnLiquidFragrancePause();
  } else if (msg.m_type == Constant::Message_LiquidFragrance) {
    OnLiquidFragrance(bottle);
  } else if (msg.m_type == Constant::Message_LiquidFragranceRecover) {
    if (InBottle(bottle)) OnLiquidFragranceRecover(bottle);
  } else if (msg.m_type == Constant::Message_LiquidHight) {
    if (LiquidTypeOf(msg) == type) OnLiquidHight(msg.m_float);
  } else if (msg.m_type == Constant::Message_BotLiquid) {
    OnBotLiquid();
  }
  // From here on the messages concern the mortar alone; without this return, resets and grinding
  // would alter the bottles too.
  if (type != LiquidType::Yanmobo) return;
  if (msg.m_type == Constant::Message_Init) {
    OnInit();
  } else if (msg.m_type == Constant::Message_AddLiquid) {
    if (LiquidTypeOf(msg) == type) OnAddLiquid(msg.m_float);
  } else if (msg.m_type == Constant::Message_DiluentWater) {
    if (LiquidTypeOf(msg) == type) OnDiluentWater();
  } else if (msg.m_type == Constant::Message_PaletteSelect) {
    OnPaletteSelect();
  }
}

void LiquidControl::OnInit() {
  init = false;
  NextMessage = 0;
  badNum = 0;
  if (LiquidVolume* r = liquidRenderer.Get()) {
    r->level = Originalvolume.level;
    r->liquidColor1 = Originalvolume.liquidColor1;
    r->liquidColor2 = Originalvolume.liquidColor2;
    r->foamColor = Originalvolume.foamColor;
    r->emissionColor = Originalvolume.emissionColor;
    r->smokeColor = Originalvolume.smokeColor;
    value = r->level;
    r->turbulenceSpeed = kCalmSpeed;
    r->turbulenceFrequency = kCalmFrequency;
  }
  tween.Kill();
  FPercents.clear();
  Perfects.clear();
  if (const ::Level* level = GameData::Instance().CurrentLevel()) {
    // FPercents and Perfects run in parallel, one entry per percent, and the dosing indexes both
    // with the same number. A percent without a raw material gets id 0.
    for (size_t i = 0; i < level->Percents.size(); ++i) {
      FPercentArgs segment;
      segment.percent = level->Percents[i];
      segment.RawMatieralID = i < level->RawMaterials.size() ? level->RawMaterials[i] : 0;
      FPercents.emplace_back(segment, false);
      Perfects.push_back(true);
    }
  }
  Fragrances.clear();
}

void LiquidControl::ApplyGrindColours() {
  std::vector<int> ids;
  if (LevelLink* gc = tools::Level()) {
    for (const auto& piece : gc->MaterialPieces()) {
      if (!piece) continue;
      if (std::find(ids.begin(), ids.end(), piece->materialId) == ids.end()) {
        ids.push_back(piece->materialId);
      }
    }
  }
  // The stable sort keeps the pieces' order where ColorOrder is equal. The first three ids then
  // set liquidColor1, liquidColor2 and emissionColor: ids 5 and 3 with orders 2 and 1 give
  // material 3 the first colour. With fewer ids the remaining colours stay as they are.
  std::stable_sort(ids.begin(), ids.end(), [](int a, int b) {
    const RawMaterial* ra = RawMaterialRow(a);
    const RawMaterial* rb = RawMaterialRow(b);
    return (ra ? ra->ColorOrder : 0) < (rb ? rb->ColorOrder : 0);
  });
  LiquidVolume* r = liquidRenderer.Get();
  if (!r) return;
  auto foam = [&](size_t i) -> const plat::Color* {
    const RawMaterial* row = i < ids.size() ? RawMaterialRow(ids[i]) : nullptr;
    return row ? &row->FoamColor : nullptr;
  };
  if (const plat::Color* c = foam(0)) r->liquidColor1 = *c;
  if (const plat::Color* c = foam(1)) r->liquidColor2 = *c;
  if (const plat::Color* c = foam(2)) r->emissionColor = *c;
  r->liquidRaySteps = Originalvolume.liquidRaySteps;
  r->foamRaySteps = Originalvolume.foamRaySteps;
}

void LiquidControl::OnAddLiquid(float grindTime) {
  if (!init) {
    init = true;
    ApplyGrindColours();
    emojitime = 0.0f;
    apearTime = 2.0f;
  }
  const bool pieceInside = tools::AnyPieceInMortar();
  // grindTime is a running total, so the wait is measured from the time of the last icon. With a
  // piece inside, a first message of 7 pops one at once, as 7 - 0 >= 2; after that the wait is 2,
  // 3 or 4 seconds.
  if (grindTime - emojitime >= apearTime && pieceInside) {
    emojitime = grindTime;
    apearTime = static_cast<float>(std::uniform_int_distribution<int>(2, 4)(tools::Random()));
    if (LevelLink* gc = tools::Level()) {
      gc->EmojManage(0, transform()->position() + plat::Vec3(0.1f, 0.2f, 0.0f), 2.0f, 10.0f);
    }
  }
  const float liquidH = tools::Tunables().LiquidH;
  // Equality still passes, so a full level keeps being reported. Once dilution has lifted value
  // above LiquidH, grinding no longer changes it.
  if (value <= liquidH) {
    // Computed from the total time and not added up per message, so the frame rate does not
    // matter. With Originalvalue 0.1, LiquidH 0.5 and 4 seconds it gives 0.1 + 2 * 4 * 0.5 * 0.08
    // = 0.42. Once no piece is left, the target is LiquidH straight away.
    value = pieceInside ? Originalvalue + 2.0f * grindTime * liquidH * kGrindRate : liquidH;
    value = std::clamp(value, 0.0f, liquidH);
    tools::Post(Constant::Message_LiquidProcess, value);
    LevelTween(value, kLevelSeconds);
  }
}

void LiquidControl::OnLiquidWave(float wave) {
  LiquidVolume* r = liquidRenderer.Get();
  if (!r) return;
  // A wave of -1 is the signal for calm. A wave of 0.3 gives speed 0.9 and frequency 0.35; from
  // 0.4 up the frequency stays at 0.4.
  if (wave == -1.0f) {
    r->turbulenceSpeed = kCalmSpeed;
    r->turbulenceFrequency = kCalmFrequency;
  } else {
    r->turbulenceSpeed = wave + 0.6f;
    r->turbulenceFrequency = std::min(wave * 0.5f + 0.2f, 0.4f);
  }
}

void LiquidControl::LevelTween(float target, float duration) {
  tween.Kill();
  LiquidVolume* r = liquidRenderer.Get();
  if (!r) return;
  // The callbacks hold a reference and not the pointer, since the renderer may be destroyed while
  // the tween runs.
  plat::Ref<LiquidVolume> renderer(r);
  tween = plat::Tweens::To<float>([renderer] { return renderer ? renderer->level : 0.0f; },
                                  [renderer](const float& v) {
                                    if (LiquidVolume* lv = renderer.Get()) lv->level = v;
                                  },
                                  target, duration)
              .SetEase(plat::Ease::Linear)
              .SetTarget(r);
}
