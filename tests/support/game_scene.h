#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/anim/anim_components.h"
#include "platform/anim/animator.h"
#include "platform/core/prefs_store.h"
#include "platform/fracture/fracture.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/ui_components.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/test_support.h"
#include "tools/camera_info.h"
#include "tools/counter.h"
#include "tools/fragrance_control.h"
#include "tools/mark_material.h"
#include "tools/plate.h"
#include "tools/straw_control.h"

namespace testsupport {

// A piece of the shop without its screens: the game's components, tweens, physics and UI, the
// shipped tables, a start-up object (its start left out, so only its lists and tunables are
// there) and a level controller. `bus` records every message once Listen() is called.
class GameSceneTest : public EngineTest {
 protected:
  GameSceneTest() {
    plat::InstallAnimSystems(engine());
    plat::InstallPhysics(engine());
    plat::InstallUi(engine());
    RegisterGameComponents(engine().components());
    engine().Service<plat::PrefsStore>().OpenInMemory();
    GameData::Instance().Init();
    plat::Scene& scene = engine().scene();
    manager = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    manager->SetEnabled(false);
    control = scene.CreateObject("GameControl")->AddComponent<GameControl>();
  }

  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // A shop stage from its template, at the origin.
  plat::GameObject* Stage(const std::string& path) {
    plat::GameObject* stage = engine().resources().Instantiate(path, nullptr);
    EXPECT_NE(stage, nullptr) << path;
    return stage;
  }
  // The main camera; made at its first use.
  plat::Camera* MainCamera() {
    if (!camera)
      camera = engine().scene().CreateObject("Main Camera")->AddComponent<plat::Camera>();
    return camera;
  }
  // The main camera at one of the shop's level poses.
  void PoseCamera(int index) {
    std::ifstream in(engine().resources().assetsDir() / "scene" / "camera_rig.json");
    const auto poses = CameraInfoListFromJson(nlohmann::json::parse(in)["infoes"]);
    const CameraInfo& pose = poses.at(static_cast<size_t>(index));
    plat::Camera* cam = MainCamera();
    cam->transform()->SetPosition(pose.pos);
    cam->transform()->SetEulerAngles(pose.rot);
    cam->fieldOfView = pose.fov;
  }
  // Screen pixels of the middle of the first collider at or under the object.
  plat::Vec2 ScreenOf(const plat::Component* c) {
    plat::Vec3 at = c->transform()->position();
    if (const auto* collider = c->gameObject()->GetComponentInChildren<plat::Collider>()) {
      at = collider->bounds().center;
    }
    return plat::Vec2(MainCamera()->WorldToScreenPoint(at));
  }
  Level& CurrentLevel() {
    return GameData::Instance().levels.array.at(
        static_cast<size_t>(GameData::Instance().jsonData.PlayerData.level - 1));
  }

  GameManager* manager = nullptr;
  GameControl* control = nullptr;
  plat::Camera* camera = nullptr;
  BusRecorder bus;
};

}  // namespace testsupport

// The tools on their own: a bare scene, the pieces and floors a test makes itself.
class ToolTest : public testsupport::GameSceneTest {
 protected:
  ToolTest() { bus.Listen(); }

  // A static slab whose top is at height y.
  plat::GameObject* Floor(float y, const plat::Vec3& size = plat::Vec3(4.0f, 0.2f, 4.0f)) {
    plat::GameObject* o = engine().scene().CreateObject("Floor");
    o->transform()->SetPosition(plat::Vec3(0.0f, y - size.y * 0.5f, 0.0f));
    o->AddComponent<plat::BoxCollider>()->SetSize(size);
    return o;
  }
  // A breakable ball named after a raw material, set up with its own body.
  plat::Fracture* Piece(const std::string& name, const plat::Vec3& at, float radius = 0.05f,
                        plat::Transform* parent = nullptr) {
    plat::GameObject* o = engine().scene().CreateObject(name, parent);
    o->SetLayer(plat::NameToLayer("Broken"));
    o->transform()->SetPosition(at);
    plat::MeshShape ball;
    ball.shape = "Sphere";
    ball.radius = radius;
    ball.rings = 6;
    ball.segments = 8;
    o->AddComponent<plat::MeshRenderer>()->SetShape(ball);
    auto* f = o->AddComponent<plat::Fracture>();
    f->Initialize();
    return f;
  }
  // Fragments made so far (alive), whatever their lineage.
  int FragmentCount() {
    plat::FractureManager* m = plat::FractureManager::Find(engine());
    if (!m) return 0;
    int n = 0;
    for (plat::GameObject* c : m->gameObject()->children()) n += !c->destroyPending();
    return n;
  }
  void Press(plat::Vec2 p) { engine().input().QueuePress(p); }
  void Move(plat::Vec2 p) { engine().input().QueueMove(p); }
  void Release() { engine().input().QueueRelease(); }
};

// The shop's material corner: the stage (plate, drawer holder) with the level controller
// pointed at it, and the main camera at the drawer's pose.
class MaterialsTest : public testsupport::GameSceneTest {
 protected:
  MaterialsTest() {
    PoseCamera(Counter::kDrawerPose);
    stage = Stage("Prefabs/Tools/MaterialStage");
    control->materials = stage->transform()->Find("Plate/Tilt/MaterialsRoot/Materials");
    control->controlPoint = stage->transform()->Find("ControlPoint");
    counter = Counter::Instance();
    plate = Plate::Instance();
    bus.Listen();
    Frames(1);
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

  plat::GameObject* stage = nullptr;
  Counter* counter = nullptr;
  Plate* plate = nullptr;
};

// The palette stage as the shop holds it: the level controller pointed at the stage's slots,
// pouring points, mark holder and straw, and the main camera framing the mortar.
class PaletteTest : public testsupport::GameSceneTest {
 protected:
  PaletteTest() {
    plat::Camera* cam = MainCamera();
    cam->transform()->SetPosition(plat::Vec3(-1.2f, 2.45f, 2.25f));
    cam->transform()->LookAt(plat::Vec3(-1.2f, 1.2f, 0.55f));
    cam->fieldOfView = 50.0f;
    stage = Stage("Prefabs/Tools/PaletteStage");
    plat::Transform* s = stage->transform();
    control->FragranceBottles = s->Find("FragranceBottles");
    control->RawMaterialPoss = s->Find("RawMaterialPoss");
    control->LeftPoint = s->Find("LeftPoint");
    control->RightPoint = s->Find("RightPoint");
    control->Straw = s->Find("Straw")->gameObject();
    bus.Listen();
    Frames(1);
  }

  plat::Transform* Slot(int k) const { return control->FragranceBottles->GetChild(k); }
  FragranceControl* BottleIn(int k) const {
    plat::Transform* slot = Slot(k);
    return slot->childCount() > 0
               ? slot->GetChild(0)->gameObject()->GetComponent<FragranceControl>()
               : nullptr;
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

  plat::GameObject* stage = nullptr;
};
