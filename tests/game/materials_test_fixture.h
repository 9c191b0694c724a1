#pragma once

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "frame/i_message.h"
#include "frame/message_center.h"
#include "platform/anim/anim_components.h"
#include "platform/anim/animator.h"
#include "platform/core/prefs_store.h"
#include "platform/fracture/fracture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "tests/support/test_support.h"
#include "tools/camera_info.h"
#include "tools/counter.h"
#include "tools/mark_material.h"
#include "tools/plate.h"

// Keeps every bus message it is handed.
class BusRecorder : public plat::Component, public Frame::IMessage {
 public:
  OLF_COMPONENT(BusRecorder)
  std::vector<Frame::s_message> seen;

  void Awake() override { Frame::MessageCenter::Instance()->add_handle(this); }
  void message(const Frame::s_message& msg) override { seen.push_back(msg); }

  int Count(const std::string& type) const {
    int n = 0;
    for (const auto& m : seen) n += m.m_type == type;
    return n;
  }
  const Frame::s_message* Last(const std::string& type) const {
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
      if (it->m_type == type) return &*it;
    }
    return nullptr;
  }
};

// The shop's material corner: the stage (plate, drawer holder), a level controller pointed at
// it, the start-up object's fragment lists and the main camera at the drawer's pose.
class MaterialsTest : public testsupport::EngineTest {
 protected:
  MaterialsTest() {
    plat::InstallAnimSystems(engine());
    plat::InstallPhysics(engine());
    RegisterGameComponents(engine().components());
    engine().Service<plat::PrefsStore>().OpenInMemory();
    GameData::Instance().Init();

    plat::Scene& scene = engine().scene();
    camera = scene.CreateObject("Main Camera")->AddComponent<plat::Camera>();
    PoseCamera(Counter::kDrawerPose);
    // Only the hub's fragment lists are wanted, not its start (which opens the screens).
    manager = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    manager->SetEnabled(false);
    recorder = scene.CreateObject("Recorder")->AddComponent<BusRecorder>();

    stage = engine().resources().Instantiate("Prefabs/Tools/MaterialStage", nullptr);
    control = scene.CreateObject("GameControl")->AddComponent<GameControl>();
    control->materials = stage->transform()->Find("Plate/Tilt/MaterialsRoot/Materials");
    control->controlPoint = stage->transform()->Find("ControlPoint");
    counter = Counter::Instance();
    plate = Plate::Instance();
    Frames(1);
  }

  void PoseCamera(int index) {
    std::ifstream in(engine().resources().assetsDir() / "scene" / "camera_rig.json");
    const auto poses = CameraInfoListFromJson(nlohmann::json::parse(in)["infoes"]);
    const CameraInfo& pose = poses.at(static_cast<size_t>(index));
    camera->transform()->SetPosition(pose.pos);
    camera->transform()->SetEulerAngles(pose.rot);
    camera->fieldOfView = pose.fov;
  }

  // A new level: the controller's reset, then the drawer is in and loaded.
  void StartLevel(int level, int perfume) {
    GameData::Instance().jsonData.PlayerData.level = level;
    control->choosePerfume = GameData::Instance().perfumes.array.at(static_cast<size_t>(perfume));
    control->Init();
    Frames(4);
  }
  // The Choose step: the drawer slides out.
  void OpenDrawer() {
    control->SetState(GameState::Choose);
    Frames(45);
  }

  MarkMaterial* InSlot(int k) const {
    plat::GameObject* d = counter->drawer.Get();
    plat::Transform* slot = d ? d->transform()->Find(std::to_string(k)) : nullptr;
    if (!slot || slot->childCount() == 0) return nullptr;
    return slot->GetChild(0)->gameObject()->GetComponent<MarkMaterial>();
  }
  // Screen pixels of a point of the material the pointer can hit: its first piece's centre.
  plat::Vec2 ScreenOf(const MarkMaterial* m) const {
    plat::Vec3 at = m->transform()->position();
    if (const auto* c = m->gameObject()->GetComponentInChildren<plat::Collider>()) {
      at = c->bounds().center;
    }
    return plat::Vec2(camera->WorldToScreenPoint(at));
  }
  // A tap as the player makes it: down in one frame, up in the next.
  void Tap(plat::Vec2 pixels) {
    engine().input().QueuePress(pixels);
    engine().input().QueueRelease(pixels);
    Frames(3);
  }
  void Tap(const MarkMaterial* m) { Tap(ScreenOf(m)); }
  // A tap on a drawer material, then its whole flight.
  void Pick(const MarkMaterial* m) {
    Tap(m);
    Frames(65);
  }

  static bool Kinematic(const MarkMaterial* m) { return m->rb && m->rb->isKinematic(); }

  plat::Camera* camera = nullptr;
  GameManager* manager = nullptr;
  BusRecorder* recorder = nullptr;
  plat::GameObject* stage = nullptr;
  GameControl* control = nullptr;
  Counter* counter = nullptr;
  Plate* plate = nullptr;
};
