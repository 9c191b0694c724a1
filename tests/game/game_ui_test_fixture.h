/*
 * Builds a small running shop for the screen tests and gives them the means to play it: Row and
 * Play set up and open a level, Tap and Send feed it input and messages, and the remaining helpers
 * read back what a player or the log would see. The helpers advance the engine themselves, so game
 * time passes with each tap and message. Play must come before anything that uses ui, which is
 * null until then.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/customer_queue.h"
#include "core/customer_reactions.h"
#include "core/game.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "platform/anim/anim_components.h"
#include "platform/anim/animator.h"
#include "platform/core/prefs_store.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "platform/view/camera.h"
#include "services/analytics_log.h"
#include "tests/support/test_support.h"
#include "ui/game_ui.h"
#include "ui/qte_button.h"
#include "ui/ui_manager.h"

// The shop's screens over a bare scene: the start-up object, the level controller, the
// customer queue and a main camera, with a level table the test writes itself.
class GameUITest : public testsupport::EngineTest {
 protected:
  GameUITest() {
    // The animation systems, components, preferences and UI are installed before the first object
    // is created, as the objects below are built from them.
    plat::InstallAnimSystems(engine());
    RegisterGameComponents(engine().components());
    // Preferences live in memory, so a test neither reads nor leaves a save on disk.
    engine().Service<plat::PrefsStore>().OpenInMemory();
    plat::InstallUi(engine());
    plat::Scene& scene = engine().scene();
    auto* canvas = plat::CreateUiObject(scene, "Canvas", nullptr);
    canvas->gameObject()->AddComponent<plat::Canvas>();
    plat::RectTransform* panel = plat::CreateUiObject(scene, "UIPanel", canvas);
    // Anchors at opposite corners with no extra size make the panel cover the whole canvas.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    camera = scene.CreateObject("Main Camera")->AddComponent<plat::Camera>();
    scene.CreateObject("GameManager")->AddComponent<GameManager>();
    engine().resources().Instantiate("Prefabs/People/CustomerQueue", nullptr);
    control = scene.CreateObject("GameControl")->AddComponent<GameControl>();
    AnalyticsLog::Current().Open(dir.path() / "analytics.jsonl");
    Frames(1);  // tables, save and the main screen
  }

  // A level row of perfumes 0..2 that orders `ordered`.
  static Level Row(std::vector<GameState> steps, int type = 0, int ordered = 0) {
    Level row;
    row.ClientPerfume = ordered;
    row.ShowImg = "MorningRose";
    row.ClientWords = "Something fresh and rosy, please!";
    row.Choose = {0, 1, 2};
    // As the level tests use it: 0 is a normal order, 1 skips the perfume choice, 2 accepts any
    // perfume.
    row.Type = type;
    row.stepStates = std::move(steps);
    row.Bodys = {0, 1, 2};
    row.Caps = {2, 3, 4};
    return row;
  }

  // Plays `row` as level `number` (rows before it are copies): the main screen closes and
  // the level screen opens, as Start does.
  GameUI* Play(const Level& row, int number = 1) {
    GameData& data = GameData::Instance();
    // Level numbers start at 1: level 3 needs three rows, all alike here. A number of 0 would
    // leave the table empty.
    data.levels.array.assign(static_cast<size_t>(number), row);
    data.jsonData.PlayerData.level = number;
    // Runs after the table and the level number are written, so the controller starts from the new
    // row.
    control->Init();
    UIManager::Instance()->CloseUIThen([] { UIManager::Instance()->OpenUI(Constant::GameUI); });
    // Covers the closing of the old screen and the opening of the new one; delays that start on
    // opening have already used up part of this time.
    Seconds(0.7f);
    ui = dynamic_cast<GameUI*>(UIManager::Instance()->Find("GameUI"));
    // A fatal assertion needs a function that returns void, so a missing screen is recorded here
    // and null is returned.
    EXPECT_NE(ui, nullptr);
    return ui;
  }

  // Adding 0.5 rounds to the nearest frame: 0.7 s is 42 frames even if the product comes out just
  // under 42.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // Presses and releases the pointer over the middle of a UI object.
  void Tap(plat::Component* target) {
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_NE(target, nullptr);
    auto* rect = dynamic_cast<plat::RectTransform*>(target->transform());
    ASSERT_NE(rect, nullptr);
    plat::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so half their sum is the centre.
    const plat::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
    auto* canvas = engine().scene().Find("Canvas")->GetComponent<plat::Canvas>();
    const plat::Vec2 screen = canvas->CanvasToScreen({middle.x, middle.y});
    engine().input().QueuePress(screen);
    engine().input().QueueRelease(screen);
    // Press and release are queued together; two frames let both be handled before the caller
    // looks at the result.
    Frames(2);
  }
  void TapNext() { Tap(ui->nextBtn.Get()); }
  void TapChoice(int i) { Tap(ui->chooses[static_cast<size_t>(i)].button.Get()); }

  // Hands a message to the bus and lets one dispatch deliver it.
  void Send(const std::string& type, float value = 0.0f, int site = 0, std::vector<bool> bools = {},
            bool flag = false) {
    auto msg = std::make_shared<Frame::s_message>();
    msg->m_type = type;
    msg->m_float = value;
    msg->m_site = site;
    msg->bools = std::move(bools);
    msg->m_bool = flag;
    Frame::MessageCenter::Instance()->add_message(msg);
    Frames(2);
  }

  GameState State() const { return control->State(); }
  // An object that is on but sits under a hidden parent counts as hidden, and so does null.
  bool Shown(const plat::Component* c) const { return c && c->gameObject()->activeInHierarchy(); }
  bool Shown(const plat::Ref<plat::GameObject>& o) const { return o && o->activeInHierarchy(); }
  bool NextReady() const {
    plat::Button* next = ui->nextBtn.Get();
    // Being visible is not enough, as the button can be on show while it takes no taps.
    return Shown(next) && next->IsInteractable();
  }
  std::string TopScreen() const {
    auto top = UIManager::Instance()->CurrentUI();
    return top ? top->Name : "";
  }
  // This is the live save data, so a write takes effect in the game. Play overwrites the level.
  Player& player() { return GameData::Instance().jsonData.PlayerData; }

  // The quick-time buttons on show.
  std::vector<QTEButton*> LiveQTE() const {
    std::vector<QTEButton*> out;
    plat::Transform* parent = ui->qteParent.Get();
    // Without a parent the loop does not run and the list is empty.
    for (int i = 0; parent && i < parent->childCount(); ++i) {
      plat::GameObject* o = parent->GetChild(i)->gameObject();
      if (o->activeSelf()) out.push_back(o->GetComponent<QTEButton>());
    }
    return out;
  }

  // The progression events written so far, as "Status:name" texts.
  std::vector<std::string> Progression() const {
    std::vector<std::string> out;
    std::ifstream in(dir.path() / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      const auto j = nlohmann::json::parse(line);
      // A line without a type counts as another kind of event and is skipped before its status is
      // read. The file is read from the start on each call.
      if (j.value("type", "") != "progression") continue;
      out.push_back(j["status"].get<std::string>() + ":" + j["progression02"].get<std::string>());
    }
    return out;
  }

  testsupport::TempDir dir;
  plat::Camera* camera = nullptr;
  GameControl* control = nullptr;
  GameUI* ui = nullptr;
};
