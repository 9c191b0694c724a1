#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/anim/anim_components.h"
#include "platform/core/prefs_store.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/ui_components.h"
#include "platform/view/camera.h"
#include "tests/support/test_support.h"
#include "tools/fragrance_control.h"
#include "tools/straw_control.h"

// Every bus message as delivered: its type and its first name, if any.
struct PaletteBus : Frame::IMessage {
  struct Seen {
    std::string type;
    std::string name;
  };
  std::vector<Seen> seen;
  void message(const Frame::s_message& msg) override {
    seen.push_back({msg.m_type, msg.m_string.empty() ? std::string() : msg.m_string.front()});
  }
  int Count(const std::string& type) const {
    int n = 0;
    for (const Seen& s : seen) n += s.type == type;
    return n;
  }
  // The messages among `types`, in delivery order, as "type:name".
  std::vector<std::string> Sequence(const std::vector<std::string>& types) const {
    std::vector<std::string> out;
    for (const Seen& s : seen) {
      for (const std::string& t : types) {
        if (s.type == t) out.push_back(s.type + ":" + s.name);
      }
    }
    return out;
  }
};

// The palette stage as the shop holds it: a level controller pointed at the stage's slots,
// pouring points, mark holder and straw, a start-up object for the tunables (its start-up left
// out), and the main camera framing the mortar.
class PaletteTest : public testsupport::EngineTest {
 protected:
  PaletteTest() {
    plat::InstallAnimSystems(engine());
    plat::InstallPhysics(engine());
    plat::InstallUi(engine());
    RegisterGameComponents(engine().components());
    engine().Service<plat::PrefsStore>().OpenInMemory();
    GameData::Instance().Init();
    plat::Scene& scene = engine().scene();
    camera = scene.CreateObject("Main Camera")->AddComponent<plat::Camera>();
    camera->transform()->SetPosition(plat::Vec3(-1.2f, 2.45f, 2.25f));
    camera->transform()->LookAt(plat::Vec3(-1.2f, 1.2f, 0.55f));
    camera->fieldOfView = 50.0f;
    manager = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    manager->SetEnabled(false);
    control = scene.CreateObject("GameControl")->AddComponent<GameControl>();
    stage = engine().resources().Instantiate("Prefabs/Tools/PaletteStage", nullptr);
    plat::Transform* s = stage->transform();
    control->FragranceBottles = s->Find("FragranceBottles");
    control->RawMaterialPoss = s->Find("RawMaterialPoss");
    control->LeftPoint = s->Find("LeftPoint");
    control->RightPoint = s->Find("RightPoint");
    control->Straw = s->Find("Straw")->gameObject();
    Frame::MessageCenter::Instance()->add_handle(&bus);
    Frames(1);
  }
  ~PaletteTest() override {
    if (!plat::Engine::CurrentOrNull()) return;
    if (auto* center = Frame::MessageCenter::instance()) center->remove_handle(&bus);
  }

  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  Level& CurrentLevel() {
    return GameData::Instance().levels.array.at(
        static_cast<size_t>(GameData::Instance().jsonData.PlayerData.level - 1));
  }

  plat::Transform* Slot(int k) const { return control->FragranceBottles->GetChild(k); }
  FragranceControl* BottleIn(int k) const {
    plat::Transform* slot = Slot(k);
    return slot->childCount() > 0
               ? slot->GetChild(0)->gameObject()->GetComponent<FragranceControl>()
               : nullptr;
  }
  // Screen pixels of the middle of a bottle's collider.
  plat::Vec2 ScreenOf(const FragranceControl* bottle) const {
    const auto* c = bottle->gameObject()->GetComponentInChildren<plat::Collider>();
    return plat::Vec2(camera->WorldToScreenPoint(c->bounds().center));
  }
  // A press or a release, and the frame after it, by which the bus has delivered its news.
  void Press(plat::Vec2 pixels) {
    engine().input().QueuePress(pixels);
    Frames(2);
  }
  void Release() {
    engine().input().QueueRelease();
    Frames(2);
  }

  plat::Camera* camera = nullptr;
  GameManager* manager = nullptr;
  GameControl* control = nullptr;
  plat::GameObject* stage = nullptr;
  PaletteBus bus;
};
