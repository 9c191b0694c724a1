/*
 * Sets up an engine for customer tests: the constructor installs the animation systems, registers
 * both component sets, opens the preference store in memory and loads the game tables. Dressed
 * then takes a figure from the object pool, parents it to the shared holder object and runs
 * InitRole on it.
 */
#pragma once

#include <string>

#include "core/customer_components.h"
#include "core/customer_queue.h"
#include "core/customer_reactions.h"
#include "core/game.h"
#include "core/role_control.h"
#include "data/game_data.h"
#include "frame/object_pool.h"
#include "platform/anim/anim_components.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "tests/support/test_support.h"

// An engine with the game's components, tweens and the shipped tables.
class CustomerTest : public testsupport::EngineTest {
 protected:
  CustomerTest() {
    plat::InstallAnimSystems(engine());
    RegisterGameComponents(engine().components());
    RegisterCustomerComponents(engine().components());
    engine().Service<plat::PrefsStore>().OpenInMemory();
    GameData::Instance().Init();
  }

  plat::GameObject* Make(const std::string& path, plat::Transform* parent = nullptr) {
    plat::GameObject* o = engine().resources().Instantiate(path, parent);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // A figure dressed for customer id, the way the queue makes one.
  RoleControl* Dressed(int id) {
    // id is used directly as an index into the peoples array, so it must be a valid position
    // counted from 0.
    const std::string path = "Prefabs/People/" + GameData::Instance().peoples.array[id].Name;
    plat::GameObject* o = Frame::ObjectPool::Instance()->Create(path, holder()->transform());
    auto* role = o->GetComponent<RoleControl>();
    role->InitRole(id);
    return role;
  }
  plat::GameObject* holder() {
    // Created on first use, so a test that dresses nobody has no holder in its scene.
    if (!holder_) holder_ = engine().scene().CreateObject("Holder", nullptr);
    return holder_.Get();
  }
  static std::string Playing(const plat::Ref<plat::Animator>& a) {
    return a ? a->GetCurrentAnimatorStateInfo().name : std::string("<none>");
  }

  plat::Ref<plat::GameObject> holder_;
};
