#include "tools/bottle_control.h"

#include "platform/scene/templates.h"

namespace {
plat::Ref<BottleControl>& Current() {
  static plat::Ref<BottleControl> current;
  return current;
}
}  // namespace

BottleControl* BottleControl::Instance() { return Current().Get(); }
void BottleControl::LoadBody(const std::string&) {}
void BottleControl::ClearBottle() {}
void BottleControl::LoadCap(const std::string&) {}
void BottleControl::ClearCap() {}
void BottleControl::StartRotate() {}
void BottleControl::StopRotate() {}
void BottleControl::SetBottleTrans(const plat::Vec3&, const plat::Vec3&) {}
void BottleControl::TopShow(bool) {}
void BottleControl::Deserialize(plat::FieldReader&) {}
void BottleControl::Awake() {}
void BottleControl::Start() {}
void BottleControl::OnDestroy() {}
