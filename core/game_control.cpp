/*
 * Holds the state of the level being played and drives the scene from it. Awake gives the camera
 * code ways to read that state, Start refreshes the room and customers, and Init clears what the
 * last level left behind. SetState records a step and then moves the camera, while Update reads
 * the recorded step to decide what a mouse press or release means. Customer work is handed on to
 * CustomerQueue and CustomerReactions, and timed work goes through Frame::Task. Scene objects and
 * singletons are mostly looked up at the moment of use and checked for null, so a scene without
 * one of them skips that part.
 */
#include "core/game_control.h"

#include <algorithm>

#include "core/constant.h"
#include "core/customer_queue.h"
#include "core/customer_reactions.h"
#include "core/game_manager.h"
#include "core/role_control.h"
#include "core/score.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/haptics.h"
#include "frame/message_center.h"
#include "frame/sound_manager.h"
#include "frame/task.h"
#include "frame/utils.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref_list.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/view/camera.h"
#include "services/game_system.h"
#include "tools/bottle_control.h"
#include "tools/camera_control.h"
#include "tools/fragrance_control.h"
#include "tools/mark_material.h"
#include "tools/tray.h"

namespace {

// Where the picked materials' holder and the fragments' holder sit at each level start.
const plat::Vec3 kMaterialsHome(-2.401111f, -1.248445f, 2.12333f);
constexpr float kEndBottleScale = 3.5f;

// A null object is accepted and ignored, so callers can pass optional scene references straight
// in.
void Show(plat::GameObject* obj, bool show) {
  if (obj) obj->SetActive(show);
}
void Show(plat::Transform* t, bool show) {
  if (t) t->gameObject()->SetActive(show);
}

// Gives null for a null parent or an index out of range: with one child, index 0 is found and
// index 1 gives null. Show accepts that null, so the two can be nested.
plat::Transform* ChildAt(plat::Transform* t, int index) {
  return (t && index >= 0 && index < t->childCount()) ? t->GetChild(index) : nullptr;
}

// Null when there is no main camera or it carries no CameraControl; callers have to check.
CameraControl* MainCameraControl() {
  plat::Camera* cam = plat::Camera::main();
  return cam ? cam->gameObject()->GetComponent<CameraControl>() : nullptr;
}

void DestroyChildren(plat::Transform* t) {
  if (!t) return;
  plat::Scene& scene = t->gameObject()->scene();
  // Counts down because each pass detaches a child: with three children it takes 2, 1, 0, and
  // every index is still valid when it is used. Counting up would skip children as the rest moved
  // down.
  for (int i = t->childCount() - 1; i >= 0; --i) {
    plat::GameObject* child = t->GetChild(i)->gameObject();
    // Detached at once so the holder reads as empty for the rest of this frame.
    child->transform()->SetParent(nullptr, true);
    child->SetActive(false);
    scene.Destroy(child);
  }
}

// Update calls this in every frame while DropDown is set, so the push is continuous rather than a
// single knock. The body must stop being kinematic first, since a kinematic body does not respond
// to forces.
void PullDown(plat::Transform* piece) {
  if (!piece) return;
  if (auto* rb = piece->gameObject()->GetComponent<plat::Rigidbody>()) {
    rb->SetIsKinematic(false);
    rb->AddForce(plat::Vec3(0.0f, -1.0f, 0.0f), plat::ForceMode::Acceleration);
  }
}

}  // namespace

void GameControl::Deserialize(plat::FieldReader& f) {
  // Start reads this flag: CheckRoom runs only for an object whose fields came from a template.
  fromTemplate_ = true;
  f.GetRef("GrindingRod", GrindingRod);
  f.GetRef("Straw", Straw);
  f.GetRef("BottleParents", BottleParents);
  f.GetRef("yanmobo", yanmobo);
  f.GetRef("EmojParent", EmojParent);
  f.GetRef("SkinCamera", SkinCamera);
  f.GetRef("PlateMesh", PlateMesh);
  f.GetRef("HammerMesh", HammerMesh);
  f.GetRef("RodMesh", RodMesh);
  f.GetRef("PlateMeshSkin", PlateMeshSkin);
  f.GetRef("HammerMeshSkin", HammerMeshSkin);
  f.GetRef("RodMeshSkin", RodMeshSkin);
  f.GetRef("glass", glass);
  f.GetRef("perfumeFxPoint", perfumeFxPoint);
  f.GetRef("clientParents", clientParents);
  f.GetRef("fade", fade);
  f.GetRef("coinUI", coinUI);
  f.GetRef("showPos", showPos);
  ReadRefList(f, "desks", desks);
  ReadRefList(f, "fornitures", fornitures);
  ReadRefList(f, "decors", decors);
  ReadRefList(f, "butterfly", butterfly);
  f.GetRef("happyFx", happyFx);
  f.GetRef("sadFx", sadFx);
  f.GetRef("endFx", endFx);
  f.GetRef("fxParent", fxParent);
  f.GetRef("LiquidPartic", LiquidPartic);
  f.GetRef("BottleEffect", BottleEffect);
  f.GetRef("Celebrate", Celebrate);
  f.GetRef("Tutorial", Tutorial);
  f.GetRef("RawMaterialPoss", RawMaterialPoss);
  f.GetRef("FragranceBottles", FragranceBottles);
  f.GetRef("materials", materials);
  f.GetRef("yamoboani", yamoboani);
  ReadRefList(f, "Bottles", Bottles);
  f.GetRef("controlPoint", controlPoint);
  f.GetRef("LeftPoint", LeftPoint);
  f.GetRef("RightPoint", RightPoint);
  f.Get("skinsArr", skinsArr);
  std::vector<std::string> kinds;
  if (f.Get("skinKinds", kinds)) {
    // The loop below uses the same index for kinds, SkinMeshs and SkinMats, so the counts have to
    // agree before it runs.
    if (kinds.size() != SkinMeshs.size()) f.Fail("field \"skinKinds\": one file per tool kind");
    for (size_t i = 0; i < kinds.size(); ++i) ReadSkinKind(kinds[i], f, SkinMeshs[i], SkinMats[i]);
  }
  f.Get("flyHeight", flyHeight);
  f.Get("maxCount", maxCount);
  // The scale's heights are the scene's: it may set where fill 0 and each tenth stand.
  f.Get("StartPos", StartPos);
  // Read into a vector first, so the count can be checked before the fixed array of heights is
  // overwritten. When the field is not read, the array keeps the values it had.
  std::vector<float> heights;
  if (f.Get("interval", heights)) {
    if (heights.size() != interval.size()) f.Fail("field \"interval\": 10 heights, one a tenth");
    std::copy(heights.begin(), heights.end(), interval.begin());
  }
}

void GameControl::Awake() {
  SingletonMono<GameControl>::Awake();
  CameraControl::Sources& sources = CameraControl::sources();
  // These sources capture nothing and look the instance up on each call. They can therefore
  // outlive this object, answering None or 0 when there is no GameControl.
  sources.state = [] {
    GameControl* gc = GameControl::Instance();
    return gc ? gc->State() : GameState::None;
  };
  sources.skinState = [] {
    GameControl* gc = GameControl::Instance();
    return gc ? static_cast<int>(gc->skinState) : 0;
  };
  // Returns a reference, so the camera code can change the flag as well as read it. The static
  // bool gives that reference something lasting to point at when there is no instance; a plain
  // local would be gone on return.
  sources.skinFirstEnter = []() -> bool& {
    static bool none = false;
    GameControl* gc = GameControl::Instance();
    return gc ? gc->SkinFirstEnter : none;
  };
  Frame::Task::After(1.0f, [] { Services::GameSystem::GameDayCount(); });
  // The animator set in the scene wins; the one on yanmobo is only the fallback.
  if (!yamoboani && yanmobo) yamoboani = yanmobo->gameObject()->GetComponent<plat::Animator>();
}

void GameControl::Start() {
  if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
    sound->PlayOnce(Constant::sound.Main01Music, 1.0f, true);
  }
  // Comes before RefreshRoom, so the refresh works on the room as CheckRoom leaves it.
  if (fromTemplate_) CheckRoom();
  RefreshRoom();
  RefreshClients();
  Frame::Haptics::SetEnabled(GameData::Instance().jsonData.PlayerData.shake);
}

// Stops timed work that could otherwise still fire after this object has gone. That includes the
// queue's leaving sequence, which belongs to CustomerQueue, so the queue may already be absent
// here.
void GameControl::OnDestroy() {
  Frame::Task::Cancel(fadeTask);
  Frame::Task::Cancel(rodDropTask_);
  pourSeq.Kill();
  if (CustomerQueue* q = CustomerQueue::Instance()) q->leaveSeq.Kill();
  SingletonMono<GameControl>::OnDestroy();
}

void GameControl::SetState(GameState state) {
  // Stored before the camera moves, because the camera's state source reads this same value and
  // must see the new step. The state changes even when there is no camera to move.
  state_ = state;
  if (CameraControl* cam = MainCameraControl()) cam->MoveCamera(state);
}

// Brings the level back to its starting condition: picks, bottle, mortar, timer and effects. It
// does not set state_, so the caller chooses the step that follows.
void GameControl::Init() {
  Frame::Task::After(1.0f, [] { Services::GameSystem::GameDayCount(); });
  // Cleared so that Update stops pulling pieces down in the new level.
  DropDown = false;
  Bottole = {};
  PicMats.clear();
  PicMatNums.clear();
  if (plat::Transform* slots = FragranceBottles.Get()) {
    for (int i = 0; i < slots->childCount(); ++i) {
      plat::Transform* slot = slots->GetChild(i);
      // The slots themselves stay and only their contents go. The child named "Canvas" is left
      // whole.
      if (slot->gameObject()->name() != "Canvas") DestroyChildren(slot);
    }
  }
  if (BottleControl* bottle = BottleControl::Instance()) bottle->ClearBottle();
  DestroyChildren(RawMaterialPoss.Get());
  if (plat::Transform* mortar = yanmobo.Get()) {
    if (plat::Transform* marks = mortar->Find("Kedu")) Show(marks, false);
    if (plat::Transform* drop = mortar->Find("WterDropCollider")) {
      const GameManager* manager = GameManager::Instance();
      const GameConfig defaults;
      // Without a GameManager the built-in defaults stand in, which puts the collider at a height
      // of -1.36. The first of the three heights is the level's starting one.
      const float h = (manager ? manager->config : defaults).WterDropColliderH[0];
      drop->SetLocalPosition(plat::Vec3(0.0f, h, 0.0f));
      Show(drop, false);
    }
  }
  if (materials) materials->SetLocalPosition(kMaterialsHome);
  if (plat::FractureManager* manager = plat::FractureManager::Find(engine())) {
    engine().scene().Destroy(manager->gameObject());
  }
  DressWorkingTools();
  GameTime = 0.0f;
  StartTiming = false;
  materialInfo.clear();
  MaterialIds.clear();
  // A start time of 0 replays the clip from its beginning, even if it was already playing.
  if (yamoboani) yamoboani->Play("Ideal", -1, 0.0f);
  if (GameManager* manager = GameManager::Instance()) manager->ResetFragments();
  DestroyChildren(materials.Get());
  Show(Straw.Get(), false);
  Frame::GameSystem::SendMessage("Init");
  Show(GrindingRod.Get(), false);
  for (auto& fx : butterfly) Show(fx.Get(), false);
  Show(happyFx.Get(), false);
  Show(sadFx.Get(), false);
  Score::InitScore();
  Show(ChildAt(showPos.Get(), 1), false);
  if (Tray* tray = Tray::Instance()) tray->Show(true);
  InitSprinkle();
}

// Order matters here: state_ is tested again after Choose, so a step changed by that click already
// counts for the Palette test in the same frame.
void GameControl::Update() {
  const float dt = engine().time().deltaTime;
  const plat::Input& input = engine().input();
  if (DropDown) {
    if (GameManager* manager = GameManager::Instance()) {
      for (auto& piece : manager->AllFragemts) PullDown(piece.Get());
    }
    for (auto& m : materialInfo) {
      // An entry whose transform has no children is left alone.
      if (m && m->transform()->childCount() > 0) PullDown(m->transform());
    }
  }
  // Picking acts on release, and a release over the UI is ignored so that a button click does not
  // also pick something behind it.
  if (state_ == GameState::Choose && input.GetMouseButtonUp(0) &&
      !Frame::GameSystem::IsPointerOverUI()) {
    Choose();
  }
  if (StartTiming) GameTime += dt;
  StepIdle(dt);
  if (state_ == GameState::Palette) {
    if (input.GetMouseButtonDown(0) && !Frame::GameSystem::IsPointerOverUI()) {
      ChoosePalette();
    } else if (input.GetMouseButtonUp(0)) {
      // The release is handled even over the UI, unlike the press, so a drag that ends on a button
      // still sends the held bottle back.
      if (FragranceControl* held = fragranceControl.Get()) held->Back();
    }
  }
}

// Idle steps run in two cases only: customers are queued during Enter, or the queue reports
// ifInIdle during Talk. In other states the queue gets no idle time from here.
void GameControl::StepIdle(float dt) {
  CustomerQueue* q = CustomerQueue::Instance();
  if (!q) return;
  const bool waiting = !q->roles.empty() && state_ == GameState::Enter;
  const bool talking = state_ == GameState::Talk && q->ifInIdle;
  if (waiting || talking) q->IdleStep(dt);
}

namespace {

// The lit copy pulses about its middle, which lies on the button's middle whatever pivot the
// button has.
void CentreOver(plat::RectTransform* cut, plat::RectTransform* button) {
  plat::Vec3 corners[4];
  // Corners 0 and 2 are diagonally opposite, so their average is the middle: (0, 0) and (200, 80)
  // give (100, 40).
  button->GetWorldCorners(corners);
  // The pivot is set before the position, because the position places the pivot; at 0.5 that is
  // the middle of the copy.
  cut->SetPivot(plat::Vec2(0.5f));
  cut->SetPosition((corners[0] + corners[2]) * 0.5f);
}

}  // namespace

// Keeps the lit copy on a button that moves, once Update has run. Only the position is followed;
// the sprite and size are those TutorialGuid copied when it was called.
void GameControl::LateUpdate() {
  if (!tutorialFix_) return;
  plat::Button* button = tutorialTarget_.Get();
  plat::Transform* tutorial = Tutorial.Get();
  if (!button || !tutorial || !tutorial->gameObject()->activeSelf()) return;
  auto* cut = dynamic_cast<plat::RectTransform*>(tutorial->Find("ClickButton"));
  auto* target = dynamic_cast<plat::RectTransform*>(button->transform());
  if (cut && target) CentreOver(cut, target);
}

void GameControl::TutorialGuid(bool show, plat::Button* button, bool fix) {
  plat::Transform* tutorial = Tutorial.Get();
  if (!tutorial) return;
  Show(tutorial, show);
  tutorialTarget_ = button;
  // Following needs all three: the tutorial shown, fix asked for and a button given. Any later
  // call without them, such as one that hides the tutorial, ends the following.
  tutorialFix_ = show && fix && button;
  if (!button) return;
  plat::Transform* cut = tutorial->Find("ClickButton");
  if (!cut) return;
  auto* cutImage = cut->gameObject()->GetComponent<plat::Image>();
  auto* buttonImage = button->gameObject()->GetComponent<plat::Image>();
  if (cutImage && buttonImage) cutImage->SetSprite(buttonImage->sprite());
  auto* cutRect = dynamic_cast<plat::RectTransform*>(cut);
  auto* buttonRect = dynamic_cast<plat::RectTransform*>(button->transform());
  if (cutRect && buttonRect) {
    cutRect->SetSizeDelta(buttonRect->rect().size());
    CentreOver(cutRect, buttonRect);
  }
}

// Plays the fade from its start and runs action part of the way through. process is a fraction of
// the clip, not seconds: 0.5 of a 2 second clip runs action after 1 second. With no fade animator
// an error is logged and action is not run.
void GameControl::PlayFade(float process, std::function<void()> action) {
  plat::Animator* anim = fade.Get();
  if (!anim) {
    plat::Log::Error("过渡动画为空！！！");
    return;
  }
  process = std::clamp(process, 0.0f, 1.0f);
  anim->gameObject()->SetActive(true);
  anim->Play("Fade", -1, 0.0f);
  // Cancelled even when no new action is given, so a restarted fade drops the action still waiting
  // from the one before.
  Frame::Task::Cancel(fadeTask);
  if (action) {
    const float length = Frame::GameSystem::GetAnimatorLength(anim, "Fade");
    fadeTask = Frame::Task::After(process * length, std::move(action));
  }
}

// Child 0 of showPos marks where the finished bottle stands and child 1 is an object shown with
// it. Init hides child 1 again for the next level.
void GameControl::OnEndUI() {
  SetState(GameState::End);
  Show(coinUI.Get(), true);
  Show(ChildAt(showPos.Get(), 1), true);
  BottleControl* bottle = BottleControl::Instance();
  plat::Transform* pose = ChildAt(showPos.Get(), 0);
  if (bottle && bottle->body && pose) {
    bottle->body->SetActive(true);
    bottle->SetBottleTrans(pose->position(), pose->eulerAngles());
    bottle->body->transform()->SetLocalScale(plat::Vec3(kEndBottleScale));
  }
}

// Hides only the bottle; coinUI and the showPos child stay as they are.
void GameControl::DisableEndUI() {
  BottleControl* bottle = BottleControl::Instance();
  if (bottle && bottle->body) bottle->body->SetActive(false);
}

// Null when there is no queue, so callers check before using the result.
RoleControl* GameControl::First() const {
  CustomerQueue* q = CustomerQueue::Instance();
  return q ? q->First() : nullptr;
}

bool GameControl::clientWalking() const {
  CustomerQueue* q = CustomerQueue::Instance();
  return q && q->clientWalking;
}

// Like the queue calls after it, this does nothing when the scene has no CustomerQueue.
void GameControl::FirstPlayAnim(RoleAnim anim) {
  if (CustomerQueue* q = CustomerQueue::Instance()) q->FirstPlayAnim(anim);
}

void GameControl::LoadClients() {
  if (CustomerQueue* q = CustomerQueue::Instance()) q->LoadClients();
}

void GameControl::RefreshClients() {
  if (CustomerQueue* q = CustomerQueue::Instance()) q->RefreshClients();
}

void GameControl::DeQueue(bool anim) {
  if (CustomerQueue* q = CustomerQueue::Instance()) q->DeQueue(anim);
}

void GameControl::ActAfterChoose(bool happy) {
  if (CustomerReactions* r = CustomerReactions::Instance()) {
    // The callback looks the instance up when it runs instead of capturing this, so a reaction
    // that ends after GameControl has gone does no harm.
    r->ActAfterChoose(happy, [] {
      if (GameControl* gc = GameControl::Instance()) gc->PlayCelebrate();
    });
  }
}

void GameControl::PlayClientFeel() {
  if (CustomerReactions* r = CustomerReactions::Instance()) r->PlayClientFeel();
}

plat::GameObject* GameControl::EmojManage(int type, const plat::Vec3& position, float time,
                                          float scale) {
  // The result is null when there is no CustomerReactions, so callers must check it.
  CustomerReactions* r = CustomerReactions::Instance();
  return r ? r->EmojManage(type, position, time, scale) : nullptr;
}

// Scores the picks against the chosen perfume and then lists which picks counted. Score receives
// every pick, repeats and wrong ones included, while addScoresId keeps each needed id once, in the
// order picked. With 1, 2 and 3 needed and 2, 5, 2, 1 picked, it ends as 2, 1.
void GameControl::CalScore() {
  std::vector<int> picked;
  for (auto& m : materialInfo) {
    if (m) picked.push_back(m->materialId);
  }
  Score::CalScore(picked, choosePerfume.Materials);
  // Emptied first, so calling this again does not add to the earlier list.
  addScoresId.clear();
  for (int id : picked) {
    const bool needed = std::find(choosePerfume.Materials.begin(), choosePerfume.Materials.end(),
                                  id) != choosePerfume.Materials.end();
    if (needed && std::find(addScoresId.begin(), addScoresId.end(), id) == addScoresId.end()) {
      addScoresId.push_back(id);
    }
  }
}
