#include "tools/tray.h"

#include "platform/scene/templates.h"

Tray* Tray::Instance() { return nullptr; }
void Tray::InitTray() {}
void Tray::TrayIn() {}
void Tray::TrayOut() {}
void Tray::Show(bool) {}
void Tray::Clear() {}
void Tray::Deserialize(plat::FieldReader&) {}
void Tray::Awake() {}
void Tray::Start() {}
void Tray::Update() {}
void Tray::OnDestroy() {}
