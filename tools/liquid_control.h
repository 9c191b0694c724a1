#pragma once

#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/i_message.h"
#include "platform/anim/tween_handle.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class LiquidVolume;

// The kind of a scene liquid: a fragrance bottle's essence, the mortar's liquid or the
// perfume bottle's. Messages carry it boxed as the first item of m_object.
enum class LiquidType { None = 0, Yanmobo = 1, Perfume = 2 };

// The liquid kind boxed in a message item (a LiquidType, or its number); none otherwise.
std::optional<LiquidType> LiquidTypeOf(const std::any& item);
// The first m_object item of a message as a liquid kind.
std::optional<LiquidType> LiquidTypeOf(const Frame::s_message& msg);

// A snapshot of a liquid renderer's look.
struct LiquidLookArgs {
  float level = 0.0f;
  plat::Color liquidColor1{1.0f}, liquidColor2{1.0f}, foamColor{1.0f}, emissionColor{0.0f},
      smokeColor{0.0f};
  int32_t liquidRaySteps = 0, foamRaySteps = 0;
};

// One recipe segment: the mortar level up to which this raw material's fragrance is poured.
struct FPercentArgs {
  float percent = 0.0f;
  int32_t RawMatieralID = 0;
};

// Drives one liquid of the scene through its liquid renderer, from bus messages only.
// The mortar's liquid ("Yanmobo") resets on "Init", rises with the grinding on "AddLiquid"
// (reporting "LiquidProcess") and takes the grind colours of the level's raw materials; every
// liquid stirs on "LiquidWave". The dilution, palette filling and bottling messages
// ("DiluentWater", "PaletteSelect", "LiquidFragrance"…, "LiquidHight", "BotLiquid") are
// handled in liquid_control_dosing.cpp.
// Template fields: "liquidType" (0, 1, 2; "type" names the component), "value".
class LiquidControl : public plat::Component, public Frame::IMessage {
 public:
  OLF_COMPONENT(LiquidControl)

  LiquidType type = LiquidType::None;
  plat::Ref<LiquidVolume> liquidRenderer;
  float value = 0.0f;
  LiquidLookArgs Originalvolume;
  float Originalvalue = 0.0f;
  bool init = false;
  float emojitime = 0.0f;
  float apearTime = 2.0f;
  int NextMessage = 0;
  int badNum = 0;
  plat::Ref<plat::Transform> WaterHit;
  std::vector<plat::Ref<plat::Transform>> Fragrances;
  // The level's recipe segments in recipe order, each with its "reached" flag.
  std::vector<std::pair<FPercentArgs, bool>> FPercents;
  std::vector<bool> Perfects;
  plat::TweenHandle tween, LiquidAdd, LiquidSub;

  void message(const Frame::s_message& msg) override;

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Message handlers, one per message type.
  void OnInit();
  void OnAddLiquid(float grindTime);
  void OnLiquidWave(float wave);

  // Tweens the renderer's level to target over duration (handle `tween`).
  void LevelTween(float target, float duration);

  // Dilution, fragrance dosing and bottling.
  void OnDiluentWater();
  void OnPaletteSelect();
  void OnLiquidFragrance(const std::string& bottle);
  void OnLiquidFragrancePause();
  void OnLiquidFragranceRecover(const std::string& bottle);
  void OnLiquidHight(float level);
  void OnBotLiquid();

 private:
  void ApplyGrindColours();
  void TakeOriginalLook();
  // The essence of the fragrance bottle of that name.
  bool InBottle(const std::string& bottle) const;
  float LiquidLevel() const;
  void FillStep();
  void JudgeSegments(float level);
  void DrainStep();
  bool registered_ = false;
  bool lookTaken_ = false;
};
