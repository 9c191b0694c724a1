/*
 * Turns a held finger into hammer blows during the Broken step and decides which contacts may
 * split a piece. Update polls the level state through FollowFlow, then the pointer: a press sets
 * knock and enables the head's trigger, and the release undoes both. Contacts arrive through
 * OnTriggerEnter or HammerHead and meet in OnHeadEnter, which filters them and hands the rest to
 * Split. No stroke starts until a clip event has set canKnock. The tweens that move the hammer
 * have its game object as target, so one Kill stops them.
 */
#include "tools/hammer.h"

#include <algorithm>

#include "core/constant.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/message_center.h"
#include "frame/object_pool.h"
#include "frame/sound_manager.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/fracture/fracture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "tools/level_link.h"
#include "tools/mark_material.h"
#include "tools/plate.h"
#include "tools/tool_support.h"

namespace {

constexpr float kFollowSeconds = 0.1f;
constexpr float kRestSeconds = 0.8f;
constexpr float kEffectSeconds = 3.0f;
constexpr float kEmojRise = 0.1f;
constexpr float kEmojSeconds = 2.0f;
constexpr float kEmojScale = 10.0f;
const char* const kEffectFolder = "Prefabs/Fx/";

// Held as an engine service, so the first hammer is tracked per engine. Once the reference is
// empty, the next hammer to wake takes the place.
struct HammerRun {
  plat::Ref<Hammer> first;
};

// Hands the head trigger's contacts to the hammer when the head is its own object.
class HammerHead : public plat::Component {
 public:
  OLF_COMPONENT(HammerHead)
  plat::Ref<Hammer> hammer;
  void OnTriggerEnter(plat::Collider* other) override {
    if (Hammer* h = hammer.Get()) h->OnHeadEnter(other);
  }
};

// True when the hammer itself receives the collider's contacts: it sits on the hammer's object, or
// its nearest body up the hierarchy is the hammer's. A head that fails this gets a HammerHead
// relay in Awake.
bool Reaches(const plat::Component* hammer, const plat::Collider* c) {
  if (c->gameObject() == hammer->gameObject()) return true;
  const auto* body = c->gameObject()->GetComponentInParent<plat::Rigidbody>();
  return body && body->gameObject() == hammer->gameObject();
}

}  // namespace

Hammer* Hammer::Instance() {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  return engine ? engine->Service<HammerRun>().first.Get() : nullptr;
}

void Hammer::Deserialize(plat::FieldReader& f) {
  plat::ReadAnimatorController(f, "animMove", animMove);
  plat::ReadAnimatorController(f, "animKnock", animKnock);
  f.GetRef("collider", collider);
  f.Get("hammerHorSpeed", hammerHorSpeed);
  f.Get("hammerVerSpeed", hammerVerSpeed);
}

void Hammer::Awake() {
  HammerRun& run = engine().Service<HammerRun>();
  if (!run.first) run.first = this;
  animator = gameObject()->GetComponent<plat::Animator>();
  if (!collider) {
    for (plat::Collider* c : gameObject()->GetComponentsInChildren<plat::Collider>(true)) {
      if (c->isTrigger()) {
        collider = c;
        break;
      }
    }
  }
  if (plat::Collider* head = collider.Get(); head && !Reaches(this, head)) {
    head->gameObject()->AddComponent<HammerHead>()->hammer = this;
  }
  if (plat::Collider* head = collider.Get()) head->SetEnabled(false);
  tools::KeepFragmentListsClean();
}

void Hammer::Start() {
  putPos = transform()->position();
  putRot = transform()->eulerAngles();
  Frame::MessageCenter::Instance()->add_handle(this);
  registered_ = true;
  seenState_ = tools::LevelState();
}

void Hammer::OnDestroy() {
  if (!registered_) return;
  if (Frame::MessageCenter* bus = Frame::MessageCenter::instance()) bus->remove_handle(this);
}

void Hammer::message(const Frame::s_message& msg) {
  if (msg.m_type == Constant::Message_Init) Init();
}

void Hammer::SwapController(const std::shared_ptr<const plat::AnimatorController>& controller) {
  plat::Animator* a = animator.Get();
  if (!a || !controller || a->runtimeAnimatorController() == controller) return;
  a->SetRuntimeAnimatorController(controller);
}

void Hammer::Init() {
  demoish.clear();
  // Killed before the pose is written, or a follow or rest tween still running would pull the
  // hammer away again.
  plat::Tweens::Kill(gameObject());
  transform()->SetPosition(putPos);
  transform()->SetEulerAngles(putRot);
  canKnock = false;
  knock = false;
  SwapController(animMove);
}

void Hammer::HammerEnter() {
  SwapController(animMove);
  Play("MoveIn");
  if (plat::Collider* head = collider.Get()) head->SetEnabled(false);
  // Striking time adds up over strokes, so it is cleared here, once per entry into the step.
  knockTime = 0.0f;
  if (Plate* plate = Plate::Instance()) plate->SwitchBorder(true);
}

void Hammer::CanKnock() {
  canKnock = true;
  // The position is saved across the controller swap, so the hammer stays where "MoveIn" left it.
  const plat::Vec3 at = transform()->position();
  SwapController(animKnock);
  transform()->SetPosition(at);
  Frame::GameSystem::SendMessage(Constant::Message_HammerOver);
}

void Hammer::CantKnock() { canKnock = true; }

void Hammer::Stop() {
  Play("Empty");
  if (plat::Collider* head = collider.Get()) head->SetEnabled(false);
  knock = false;
  plat::Tweens::Kill(gameObject());
  plat::Tweens::Move(transform(), putPos, kRestSeconds).SetTarget(gameObject());
}

void Hammer::Play(const std::string& _name) {
  if (plat::Animator* a = animator.Get()) a->Play(_name);
}

void Hammer::KnockSound() {
  if (tools::LevelState() != GameState::Broken) return;
  if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
    sound->PlayOnce(Constant::sound.Hammer_dodo02, 1.0f, false);
  }
}

void Hammer::OnAnimationEvent(const plat::AnimationEvent& e) {
  if (e.functionName == "CanKnock") {
    CanKnock();
  } else if (e.functionName == "CantKnock") {
    CantKnock();
  } else if (e.functionName == "KnockSound") {
    KnockSound();
  } else if (e.functionName == "Play") {
    Play(e.stringParameter);
  } else if (e.functionName == "Stop") {
    Stop();
  }
}

// Finds state changes by comparing with the state seen last. A state that came and went between
// two Updates is not noticed.
void Hammer::FollowFlow() {
  const GameState now = tools::LevelState();
  if (now == seenState_) return;
  const GameState before = seenState_;
  seenState_ = now;
  if (now == GameState::Broken) {
    HammerEnter();
    tools::MoveMainCamera(kPlatePose);
  } else if (before == GameState::Broken) {
    Stop();
  }
}

void Hammer::Update() {
  FollowFlow();
  if (tools::LevelState() != GameState::Broken || !canKnock) return;
  const plat::Input& input = engine().input();
  const plat::Vec2 pointer = input.mousePosition();
  // A press that begins over the UI leaves knock false, and the holds that follow return below, so
  // sliding off a button starts no stroke. Such frames also skip the two timers.
  if (input.GetMouseButtonDown(0) && !Frame::GameSystem::IsPointerOverUI()) {
    Play("Knock");
    knock = true;
    if (plat::Collider* head = collider.Get()) head->SetEnabled(true);
    startInput = plat::Vec3(pointer, 0.0f);
    startPos = transform()->position();
  }
  if (input.GetMouseButton(0)) {
    if (!knock) return;
    plat::Tweens::Kill(gameObject());
    // Measured from the start of the stroke, not from the last frame, so the tween's lag does not
    // add up. Screen y becomes world z. With speeds 0.002 and 0.001, a drag of 100 pixels right
    // and 50 up aims 0.2 along x and 0.05 along z from startPos.
    const plat::Vec3 to(startPos.x + (pointer.x - startInput.x) * hammerHorSpeed,
                        transform()->position().y,
                        startPos.z + (pointer.y - startInput.y) * hammerVerSpeed);
    plat::Tweens::Move(transform(), to, kFollowSeconds).SetTarget(gameObject());
  } else if (input.GetMouseButtonUp(0)) {
    if (!knock) return;
    Play("Empty");
    if (plat::Collider* head = collider.Get()) head->SetEnabled(false);
    knock = false;
  }
  const float dt = engine().time().deltaTime;
  if (time >= 0.0f) time -= dt;
  if (knock) {
    knockTime += dt;
    // Strokes of 4 and 6 seconds also make ten. After the reset, another ten seconds send the
    // message again.
    if (knockTime >= kFallbackSeconds) {
      knockTime = 0.0f;
      tools::Post(Constant::Message_OneBroken, 1.0f);
    }
  }
}

void Hammer::OnTriggerEnter(plat::Collider* other) {
  if (collider && other && Reaches(this, collider.Get())) OnHeadEnter(other);
}

void Hammer::OnHeadEnter(plat::Collider* other) {
  if (!other || tools::LevelState() != GameState::Broken || !knock || time > 0.0f) return;
  plat::GameObject* piece = other->gameObject();
  if (std::any_of(demoish.begin(), demoish.end(),
                  [piece](const plat::Ref<plat::GameObject>& r) { return r.Get() == piece; })) {
    return;
  }
  auto* fracture = piece->GetComponent<plat::Fracture>();
  if (!fracture) return;
  const float size = fracture->boundsSize();
  // A size of zero or less passes this check; 0.04 is turned away.
  if (size > 0.0f && size < kMinStrikeSize) return;
  // Counted before the holder and depth checks, so a contact that splits nothing still shifts the
  // odd and even cool-downs.
  ++num;
  LevelLink* gc = tools::Level();
  const int id = gc ? gc->GetIdByName(piece->name()) : 0;
  const auto& rows = GameData::Instance().rawMaterials.array;
  if (id >= 0 && id < static_cast<int>(rows.size())) {
    plat::Transform* parent = gc ? gc->EffectsHolder() : nullptr;
    if (plat::GameObject* fx =
            Frame::ObjectPool::Instance()->Create(kEffectFolder + rows[id].BrokenEffect, parent)) {
      fx->transform()->SetPosition(piece->transform()->position());
      Frame::ObjectPool::Instance()->Recycle(fx, kEffectSeconds);
    }
  }
  if (plat::GameObject* holder = piece->parent()) {
    auto* material = holder->GetComponent<MarkMaterial>();
    // The first blow on a NoWhole holder splits nothing: it makes the holder's body kinematic,
    // prepares the children's fractures and marks the holder Whole. Neither the cool-down nor
    // demoish changes, so a later contact can split the same piece.
    if (material && material->materialType == MaterialType::NoWhole) {
      if (auto* body = holder->GetComponent<plat::Rigidbody>()) body->SetIsKinematic(true);
      for (plat::GameObject* child : holder->children()) {
        auto* f = child->GetComponent<plat::Fracture>();
        if (f && !f->initialized()) f->Initialize();
      }
      material->materialType = MaterialType::Whole;
      return;
    }
  }
  // The depth must be strictly below the limit: with a limit of 2, pieces at depth 0 and 1 split
  // and those at 2 stay.
  if (!gc || gc->GetArg(piece->name(), 2) <= fracture->currentDepth()) return;
  Split(piece);
}

bool Hammer::Split(plat::GameObject* piece) {
  time = num % 2 == 1 ? kOddCooldown : kEvenCooldown;
  if (LevelLink* gc = tools::Level()) {
    gc->EmojManage(0, piece->transform()->position() + plat::Vec3(0.0f, kEmojRise, 0.0f),
                   kEmojSeconds, kEmojScale);
  }
  auto* fracture = piece->GetComponent<plat::Fracture>();
  tools::KeepFragmentsWithTheMaterials();
  const bool split = fracture && !fracture->Demolish().empty();
  // Empty references are dropped first. The piece is then listed even if it did not split, so it
  // is not struck again before Init clears the list.
  std::erase_if(demoish, [](const plat::Ref<plat::GameObject>& r) { return !r; });
  demoish.emplace_back(piece);
  return split;
}
