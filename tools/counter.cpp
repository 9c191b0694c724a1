/*
 * Makes the level's drawer of materials under this object, names its six slots and slides it out
 * and in. The bus message "Init" runs Init, which empties the holder and loads the drawer, and
 * Update calls Open when the level enters Choose. Open and Close each start an animator state and
 * leave the rest to a task timed to that clip, so a call in the other direction first cancels the
 * pending task. The tasks hold a Ref instead of a raw pointer and check it when they fire.
 */
#include "tools/counter.h"

#include <string>

#include "core/constant.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "frame/task.h"
#include "frame/utils.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/view/camera.h"
#include "tools/level_link.h"
#include "tools/mark_material.h"
#include "tools/tool_support.h"

namespace {

// Held as an engine service, so Instance() gives null when no engine is current.
struct CounterHolderState {
  plat::Ref<Counter> instance;
};

constexpr const char* kDrawerPath = "Prefabs/Drawer/";
constexpr const char* kLabelCanvas = "Canvas";
// Labels sit at the front edge of their compartment, toward the player.
const plat::Vec3 kLabelOffset(0.0f, 0.0f, 0.085f);

// Takes the table row from the item's MarkMaterial, or else from its object name through the
// level. An id outside the table, such as -1, falls back to the object's own name, so a label
// still gets text.
std::string MaterialName(plat::Transform* item) {
  const auto& table = GameData::Instance().rawMaterials.array;
  int id = -1;
  if (const MarkMaterial* m = item->gameObject()->GetComponent<MarkMaterial>()) {
    id = m->materialId;
  } else {
    LevelLink* level = tools::Level();
    id = level ? level->GetIdByName(item->gameObject()->name()) : 0;
  }
  if (id < 0 || id >= static_cast<int>(table.size())) return item->gameObject()->name();
  return table[static_cast<size_t>(id)].Name;
}

}  // namespace

Counter* Counter::Instance() {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  return engine ? engine->Service<CounterHolderState>().instance.Get() : nullptr;
}

// Pending tasks go first: a close still waiting from the old drawer would otherwise empty the new
// one.
void Counter::Init() {
  Frame::Task::Cancel(loadTask_);
  Frame::Task::Cancel(openTask_);
  Frame::Task::Cancel(closeTask_);
  IsOpen = false;
  drawer.Reset();
  anim.Reset();
  if (transform()->childCount() == 0) {
    LoadDrawer();
    return;
  }
  Frame::Utils::DestoryChildren(transform());
  plat::Ref<Counter> self = this;
  // The new drawer waits kReloadDelay while the old children go. A second Init in that time
  // cancels this task, so only one drawer is made.
  loadTask_ = Frame::Task::After(kReloadDelay, [self] {
    if (Counter* c = self.Get()) c->LoadDrawer();
  });
}

// Adds to the holder without clearing it, so call it only on an emptied one. On a missing level or
// template it logs and leaves drawer and anim null, which the other methods accept.
void Counter::LoadDrawer() {
  const Level* level = GameData::Instance().CurrentLevel();
  if (!level) {
    plat::Log::Error("未找到关卡配置：" +
                     std::to_string(GameData::Instance().jsonData.PlayerData.level));
    return;
  }
  plat::Log::Info("name:" + level->Counter);
  plat::GameObject* made =
      engine().resources().Instantiate(kDrawerPath + level->Counter, transform());
  if (!made) {
    plat::Log::Error("未找到抽屉：" + std::string(kDrawerPath) + level->Counter);
    return;
  }
  plat::Transform* t = made->transform();
  t->SetLocalPosition(plat::Vec3(0.0f));
  t->SetLocalEulerAngles(plat::Vec3(0.0f));
  drawer = made;
  anim = made->GetComponent<plat::Animator>();
  for (int k = 1; k <= kSlots; ++k) {
    const std::string name = std::to_string(k);
    plat::Transform* label = t->Find(std::string(kLabelCanvas) + "/" + name);
    if (!label) continue;
    plat::Transform* slot = t->Find(name);
    // A slot without a material hides its label for good; the others take the name of the slot's
    // first child.
    if (!slot || slot->childCount() == 0) {
      label->gameObject()->SetActive(false);
      continue;
    }
    if (auto* text = label->gameObject()->GetComponentInChildren<plat::Text>(true)) {
      text->SetText(MaterialName(slot->GetChild(0)));
    }
  }
  ShowLabels(false);
}

// IsOpen is set before the slide ends, so repeated calls do nothing. PlaceLabels stays idle until
// the canvas is active.
void Counter::Open() {
  if (IsOpen) return;
  IsOpen = true;
  // The choice step has no pose of its own: the drawer view is shown whatever came before.
  tools::MoveMainCamera(kDrawerPose);
  Frame::Task::Cancel(closeTask_);
  // Without an animator the length stays 0, and the task still shows the labels and sends the
  // message.
  float length = 0.0f;
  if (plat::Animator* a = anim.Get()) {
    a->Play("In", -1, 0.0f);
    length = Frame::GameSystem::GetAnimatorLength(a, "In");
  }
  plat::Ref<Counter> self = this;
  openTask_ = Frame::Task::After(length, [self] {
    Counter* c = self.Get();
    if (!c || !c->IsOpen) return;
    c->ShowLabels(true);
    Frame::GameSystem::SendMessage(Constant::Message_CarOver);
  });
}

void Counter::Close() {
  if (!IsOpen) return;
  IsOpen = false;
  Frame::Task::Cancel(openTask_);
  ShowLabels(false);
  float length = 0.0f;
  if (plat::Animator* a = anim.Get()) {
    a->Play("Out", -1, 0.0f);
    length = Frame::GameSystem::GetAnimatorLength(a, "Out");
  }
  plat::Ref<Counter> self = this;
  closeTask_ = Frame::Task::After(length, [self] {
    Counter* c = self.Get();
    if (!c) return;
    // Clears the children of each drawer but keeps the drawer object itself, so the next Init
    // finds a child and takes the delayed path.
    plat::Transform* holder = c->transform();
    for (int i = 0; i < holder->childCount(); ++i)
      Frame::Utils::DestoryChildren(holder->GetChild(i));
  });
}

void Counter::ShowLabels(bool show) {
  plat::GameObject* d = drawer.Get();
  if (!d) return;
  if (plat::Transform* canvas = d->transform()->Find(kLabelCanvas)) {
    // Must come before PlaceLabels, which skips an inactive canvas. Placing at once keeps the
    // labels from appearing at an old position.
    canvas->gameObject()->SetActive(show);
    if (show) PlaceLabels();
  }
}

void Counter::PlaceLabels() {
  plat::GameObject* d = drawer.Get();
  const plat::Camera* camera = plat::Camera::main();
  if (!d || !camera) return;
  plat::Transform* canvasObject = d->transform()->Find(kLabelCanvas);
  if (!canvasObject || !canvasObject->gameObject()->activeInHierarchy()) return;
  const auto* canvas = canvasObject->gameObject()->GetComponent<plat::Canvas>();
  if (!canvas) return;
  for (int k = 1; k <= kSlots; ++k) {
    const std::string name = std::to_string(k);
    plat::Transform* slot = d->transform()->Find(name);
    auto* label = dynamic_cast<plat::RectTransform*>(canvasObject->Find(name));
    if (!slot || !label) continue;
    const plat::Vec3 screen = camera->WorldToScreenPoint(slot->TransformPoint(kLabelOffset));
    if (screen.z <= 0.0f) continue;  // behind the camera
    // With both anchors at zero the anchored position counts from the canvas corner, whatever
    // anchors the template gave the label.
    label->SetAnchors(plat::Vec2(0.0f), plat::Vec2(0.0f));
    label->SetAnchoredPosition(canvas->ScreenToCanvas(plat::Vec2(screen)));
  }
}

void Counter::message(const Frame::s_message& msg) {
  if (msg.m_type == Constant::Message_Init) Init();
}

void Counter::Awake() {
  engine().Service<CounterHolderState>().instance = this;
  Frame::MessageCenter::Instance()->add_handle(this);
}

void Counter::Update() {
  const GameState state = tools::LevelState();
  // Reacts to the change into Choose, not to the state itself, so a drawer closed during Choose is
  // not opened again on the next frame.
  if (state == GameState::Choose && lastState_ != GameState::Choose) Open();
  lastState_ = state;
}

void Counter::LateUpdate() {
  if (IsOpen) PlaceLabels();
}

void Counter::OnDestroy() {
  Frame::Task::Cancel(loadTask_);
  Frame::Task::Cancel(openTask_);
  Frame::Task::Cancel(closeTask_);
  if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
}
