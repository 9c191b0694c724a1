/*
 * Gives the tool tests a running engine with the game's components and physics but no screens,
 * plus small helpers to build props, step time and queue touches. The constructor brings up
 * systems, data, manager and controller, then hooks BusLog to the message centre, so a test can
 * drive the controller and afterwards ask what was sent. The input helpers only queue, so run a
 * frame before checking their effect.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/game.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/anim/anim_components.h"
#include "platform/core/prefs_store.h"
#include "platform/fracture/fracture.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/view/mesh_renderer.h"
#include "tests/support/test_support.h"

// Every bus message as it is delivered.
struct BusLog : Frame::IMessage {
  struct Seen {
    std::string type;
    float value;
    bool hasObject;
  };
  std::vector<Seen> seen;
  void message(const Frame::s_message& msg) override {
    seen.push_back({msg.m_type, msg.m_float, !msg.m_object.empty()});
  }
  int Count(const std::string& type) const {
    int n = 0;
    for (const Seen& s : seen) n += s.type == type;
    return n;
  }
  // Values come in order of delivery, so back() is the newest. A type that was not seen gives an
  // empty vector, so test for that before calling back().
  std::vector<float> Values(const std::string& type) const {
    std::vector<float> out;
    for (const Seen& s : seen) {
      if (s.type == type) out.push_back(s.value);
    }
    return out;
  }
};

// An engine with the game's components, tweens, physics, the shipped tables, a start-up object
// (its start-up left out) and a level controller.
class ToolTest : public testsupport::EngineTest {
 protected:
  ToolTest() {
    plat::InstallAnimSystems(engine());
    plat::InstallPhysics(engine());
    RegisterGameComponents(engine().components());
    // Opened before GameData is initialised, so whatever is saved through the store stays in
    // memory.
    engine().Service<plat::PrefsStore>().OpenInMemory();
    GameData::Instance().Init();
    plat::GameObject* hub = engine().scene().CreateObject("GameManager");
    manager = hub->AddComponent<GameManager>();
    manager->SetEnabled(false);  // no screens: only its lists and tunables are wanted
    control = engine().scene().CreateObject("GameControl")->AddComponent<GameControl>();
    // Added last: messages delivered during the set-up above are not logged, while those from a
    // derived fixture's constructor are.
    Frame::MessageCenter::Instance()->add_handle(&bus);
  }
  ~ToolTest() override {
    // The centre was given the address of bus, a member that dies right after this body, so it has
    // to be taken out here.
    if (auto* center = Frame::MessageCenter::instance()) center->remove_handle(&bus);
  }

  // Rounds to the nearest frame at 60 a second: 0.02 s is 1.2 frames and becomes 1. Many short
  // calls can therefore drift from one long call.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // A static slab whose top is at height y.
  plat::GameObject* Floor(float y, const plat::Vec3& size = plat::Vec3(4.0f, 0.2f, 4.0f)) {
    plat::GameObject* o = engine().scene().CreateObject("Floor");
    // For y = 1 and the default thickness of 0.2 the centre goes to 0.9, which puts the top at 1.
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
    // Called by hand once layer, position and mesh are in place, so the piece is ready on return
    // without a frame.
    f->Initialize();
    return f;
  }

  // Fragments made so far (alive), whatever their lineage.
  int FragmentCount() {
    plat::FractureManager* m = plat::FractureManager::Find(engine());
    if (!m) return 0;
    int n = 0;
    // An object marked for destruction can still be listed as a child, so it is left out of the
    // count.
    for (plat::GameObject* c : m->gameObject()->children()) n += !c->destroyPending();
    return n;
  }

  void Press(plat::Vec2 p) { engine().input().QueuePress(p); }
  void Move(plat::Vec2 p) { engine().input().QueueMove(p); }
  void Release() { engine().input().QueueRelease(); }

  GameManager* manager = nullptr;
  GameControl* control = nullptr;
  BusLog bus;
};
