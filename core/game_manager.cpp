/*
 * Starts the game and passes the engine's calls on to callback lists that live in an engine
 * service, not in the component. Awake claims the instance slot, then Start silences the console,
 * finds the scene's UI anchors, loads the data and opens the main screen. After that, the
 * per-frame overrides invoke their lists directly, while pause, focus and quit go through a guard
 * that logs an exception. Listeners subscribe through the static accessors, which need a current
 * engine.
 */
#include "core/game_manager.h"

#include <exception>

#include "core/constant.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "platform/view/camera.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"

namespace {

// The hub's run state.
struct Hub {
  plat::Ref<GameManager> instance;
  VoidCallback quit, onGui, onDrawGizmos, update, fixedUpdate, lateUpdate;
  BoolCallback pause, focus;
};

Hub& TheHub() { return plat::Engine::Current().Service<Hub>(); }

// App notifications must not take the game down: the first failure ends the raise.
template <class List, class... Args>
void RaiseGuarded(const List& list, Args... args) {
  // The try wraps the whole Invoke, so an exception from one listener also skips the listeners
  // after it. Types not derived from std::exception still pass through.
  try {
    list.Invoke(args...);
  } catch (const std::exception& e) {
    plat::Log::Error(e.what());
  }
}

}  // namespace

GameManager* GameManager::Instance() {
  // TheHub needs a current engine, so this is tested first and a caller without one gets null.
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  return engine ? TheHub().instance.Get() : nullptr;
}

VoidCallback& GameManager::eventOnApplicationQuit() { return TheHub().quit; }
BoolCallback& GameManager::eventOnApplicationPause() { return TheHub().pause; }
BoolCallback& GameManager::eventOnApplicationFocus() { return TheHub().focus; }
VoidCallback& GameManager::eventUpdate() { return TheHub().update; }
VoidCallback& GameManager::eventFixedUpdate() { return TheHub().fixedUpdate; }
VoidCallback& GameManager::eventOnGUI() { return TheHub().onGui; }
VoidCallback& GameManager::eventOnDrawGizmos() { return TheHub().onDrawGizmos; }
VoidCallback& GameManager::eventLateUpdate() { return TheHub().lateUpdate; }

void GameManager::ResetFragments() {
  Fragments.clear();
  AllFragemts.clear();
  FragemtCount = 0.0f;
}

void GameManager::Deserialize(plat::FieldReader& fields) {
  // Without a "config" field, config keeps the values it already has.
  if (const nlohmann::json* j = fields.Raw("config")) {
    plat::FieldReader r(*j, fields.context(), "GameManager.config");
    config.Deserialize(r);
    r.Finish();
  }
  fields.GetRef("promptParent", promptParent);
}

void GameManager::Awake() {
  Hub& hub = TheHub();
  // The first object to wake holds the slot; a later one leaves it alone while the reference is
  // set.
  if (!hub.instance) hub.instance = this;
}

void GameManager::Start() {
  // Nothing the game logs from here on reaches the console.
  plat::Log::SetOutputEnabled(false);
  engine().runInBackground = true;
  // Has to come before OpenUI below: it clears the screen manager, and would take the main screen
  // with it if it ran afterwards.
  PrepareScene();
  // Tables first, then the save, which reads them.
  GameData::Instance().Init();
  UIManager::Instance()->OpenUI(Constant::MainUI);
}

void GameManager::PrepareScene() {
  UIManager::Instance()->Clear();
  const Frame::SceneAnchors anchors = Frame::GameSystem::InitScene();
  canvas = anchors.canvas.Get();
  commonParents = anchors.commonParents;
  flyParent = anchors.flyParent;
  uiParents = anchors.uiParents;
  // Unlike the other anchors, which are overwritten even when empty, an earlier camera is kept if
  // the scene supplies none.
  if (anchors.uiCamera) uiCamera = anchors.uiCamera.Get();
}

void GameManager::Update() {
  // Back runs ahead of the update list, so listeners see its effect in the same frame.
  if (engine().input().GetKeyDown(plat::Key::Escape)) UIManager::Instance()->Back();
  if (!TheHub().update.empty()) TheHub().update.Invoke();
}

void GameManager::FixedUpdate() {
  if (!TheHub().fixedUpdate.empty()) TheHub().fixedUpdate.Invoke();
}

void GameManager::LateUpdate() {
  if (!TheHub().lateUpdate.empty()) TheHub().lateUpdate.Invoke();
}

void GameManager::OnApplicationPause(bool paused) { RaiseGuarded(TheHub().pause, paused); }
void GameManager::OnApplicationFocus(bool focused) { RaiseGuarded(TheHub().focus, focused); }
void GameManager::OnApplicationQuit() { RaiseGuarded(TheHub().quit); }
