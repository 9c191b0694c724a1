/*
 * Dresses a customer figure from a row of the people table and keeps the animations of body and
 * clothes in step. InitRole returns the worn parts to the object pool, attaches new ones and
 * starts the idle state. PlayAnim sends one state name to the animators in use, and Update watches
 * a single animator as the clock that brings the figure back to idle. Figures of type Old are
 * assembled from parts and vary their animations at random; the others drive a fixed list of
 * animators. ReleaseParts gives the parts back and clears the references to them.
 */
#include "core/role_control.h"

#include <random>

#include "core/customer_fields.h"
#include "core/customer_random.h"
#include "data/game_data.h"
#include "frame/object_pool.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"

namespace {

// The newest figure of the current run.
struct LastRole {
  plat::Ref<RoleControl> role;
};

// The result refers either to an entry of the list or to scratch, so both have to outlive its use.
const std::string& PickOne(const std::vector<std::string>& list, std::string_view fallback,
                           std::string& scratch) {
  if (list.empty()) {
    scratch = std::string(fallback);
    return scratch;
  }
  // Both bounds are inclusive, hence size - 1. The empty list has to be handled before this, as
  // the subtraction would wrap around.
  std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
  return list[pick(CustomerRandom())];
}

}  // namespace

RoleControl* RoleControl::Instance() {
  return plat::Engine::Current().Service<LastRole>().role.Get();
}

// Each new figure replaces the previous one here, so Instance() gives the one that woke last.
void RoleControl::Awake() { plat::Engine::Current().Service<LastRole>().role = this; }

void RoleControl::Deserialize(plat::FieldReader& f) {
  if (const nlohmann::json* t = f.Raw("roleType")) {
    if (t->is_string() && *t == "New") {
      type = RoleType::New;
    } else if (t->is_string() && *t == "Old") {
      type = RoleType::Old;
    } else if (t->is_number_integer() && (*t == 0 || *t == 1)) {
      // Only 0 and 1 get this far, so the cast cannot produce a value outside the two types.
      type = static_cast<RoleType>(t->get<int>());
    } else {
      f.Fail("field \"roleType\": expected \"Old\" or \"New\"");
    }
  }
  f.Get("walkSpeed", walkSpeed);
  f.GetRef("hairParent", hairParent);
  f.GetRef("roleAnimator", roleAnimator);
  f.GetRef("clothAnimator", clothAnimator);
  f.GetRef("shoeAnimator", shoeAnimator);
  f.GetRef("upAnimator", upAnimator);
  f.GetRef("downAnimator", downAnimator);
  ReadRefList(f, "manAnimator", manAnimator);
  f.Get("vipPath", vipPath);
}

// Takes a part from the pool and resets its pose, which may be left over from another figure.
// Gives null when the pool has nothing for the path, and callers have to allow for that.
plat::GameObject* RoleControl::Attach(const std::string& path, plat::Transform* parent) {
  plat::GameObject* part = Frame::ObjectPool::Instance()->Create(path, parent);
  if (!part) return nullptr;
  part->transform()->SetLocalPosition(plat::Vec3(0.0f));
  part->transform()->SetLocalRotation(plat::Quat(1, 0, 0, 0));
  return part;
}

void RoleControl::RecycleChild(plat::GameObject* part) {
  if (!part) return;
  // Idle parts wait beside the figure, so they survive it when it is destroyed.
  if (plat::Transform* holder = transform()->parent()) part->transform()->SetParent(holder, false);
  Frame::ObjectPool::Instance()->Recycle(part);
}

// Can be called again on a figure already dressed: old parts go back before new ones come in. An
// id outside the table is logged and leaves the figure as it was.
void RoleControl::InitRole(int id) {
  const auto& rows = GameData::Instance().peoples.array;
  if (id < 0 || id >= static_cast<int>(rows.size())) {
    plat::Log::Error("未找到顾客配置：" + std::to_string(id));
    return;
  }
  people = rows[id];

  if (type == RoleType::Old) {
    if (plat::Transform* parent = hairParent.Get()) {
      while (parent->childCount() > 0) RecycleChild(parent->GetChild(0)->gameObject());
      hair_ = Attach("Prefabs/Hair/" + people.Hair, parent);
    }

    if (transform()->childCount() > 1) RecycleChild(transform()->GetChild(1)->gameObject());
    for (plat::GameObject* worn : {cloth_.Get(), top_.Get(), bottom_.Get()}) RecycleChild(worn);
    cloth_.Reset();
    top_.Reset();
    bottom_.Reset();
    // An empty Cloth means a two-piece outfit of top and bottom. The animators of the other kind
    // are cleared in both branches, because PlayAnim looks at clothAnimator to decide which to
    // drive.
    if (people.Cloth.empty()) {
      top_ = Attach("Prefabs/Cloth/" + people.Top, transform());
      bottom_ = Attach("Prefabs/Cloth/" + people.Bottom, transform());
      upAnimator = top_ ? top_->GetComponent<plat::Animator>() : nullptr;
      downAnimator = bottom_ ? bottom_->GetComponent<plat::Animator>() : nullptr;
      clothAnimator.Reset();
    } else {
      cloth_ = Attach("Prefabs/Cloth/" + people.Cloth, transform());
      clothAnimator = cloth_ ? cloth_->GetComponent<plat::Animator>() : nullptr;
      upAnimator.Reset();
      downAnimator.Reset();
    }

    // Shoes are found by name, not through shoe_, so a pair not attached by this code is replaced
    // as well. This has to happen before the new pair is attached, or the search could pick that
    // one.
    for (int i = 0; i < transform()->childCount(); ++i) {
      plat::GameObject* child = transform()->GetChild(i)->gameObject();
      if (child->activeSelf() && child->name().find("Shoe") != std::string::npos) {
        RecycleChild(child);
        // Recycling may have changed the child list, so the walk ends here.
        break;
      }
    }
    shoe_ = Attach("Prefabs/Shoe/" + people.Shoes, transform());
    if (shoe_) shoeAnimator = shoe_->GetComponent<plat::Animator>();
  }

  // Played after dressing, so the new clothes start idle together with the body.
  PlayAnim(RoleAnim::Idle);

  RecycleChild(vip_.Get());
  vip_.Reset();
  if (people.Type == 1) {
    vip_ = Attach(vipPath, transform());
    if (vip_) vip_->transform()->SetAsLastSibling();
  }
}

// Plays the state for a kind of animation and returns the name used, which for an Old figure may
// be a random variant. An empty variant list falls back to the default state, and an unknown kind
// plays idle.
std::string RoleControl::PlayAnim(RoleAnim anim) {
  std::string_view state = DefaultRoleState(anim);
  std::string scratch;
  if (state.empty()) {
    plat::Log::Warning("未识别类型");
    state = DefaultRoleState(RoleAnim::Idle);
  } else if (type == RoleType::Old) {
    switch (anim) {
      case RoleAnim::Happy: state = PickOne(happyStrs, state, scratch); break;
      case RoleAnim::Talk: state = PickOne(talkStrs, state, scratch); break;
      case RoleAnim::Special: state = PickOne(specialStrs, state, scratch); break;
      case RoleAnim::Change: state = PickOne(changeStrs, state, scratch); break;
      default: break;
    }
  }
  // The view may point into scratch or a variant list, so the name is copied into a string the
  // caller can keep.
  std::string played(state);
  PlayAnim(std::string_view(played));
  return played;
}

// Starts the named state from time 0 on each animator in use, which keeps body, clothes and shoes
// on the same frame. Empty references are skipped.
void RoleControl::PlayAnim(std::string_view name) {
  auto play = [name](const plat::Ref<plat::Animator>& a) {
    if (plat::Animator* animator = a.Get()) animator->Play(name, -1, 0.0f);
  };
  if (type == RoleType::Old) {
    play(roleAnimator);
    if (clothAnimator) {
      play(clothAnimator);
    } else {
      play(upAnimator);
      play(downAnimator);
    }
    play(shoeAnimator);
  } else {
    for (const auto& a : manAnimator) play(a);
  }
}

void RoleControl::Update() {
  // A once-state that has ended hands back to idle, as the controllers' exit transitions do.
  const plat::Animator* clock = type == RoleType::Old ? roleAnimator.Get()
                                : manAnimator.empty() ? nullptr
                                                      : manAnimator.front().Get();
  if (!clock) return;
  const plat::AnimatorStateInfo info = clock->GetCurrentAnimatorStateInfo();
  // A normalized time of 1 means one full run of the state. Looping states pass that mark too, so
  // they are excluded.
  if (!info.loop && info.normalizedTime >= 1.0f && clock->HasState(DefaultRoleState(RoleAnim::Idle))) {
    PlayAnim(DefaultRoleState(RoleAnim::Idle));
  }
}

std::vector<plat::GameObject*> RoleControl::Parts() const {
  std::vector<plat::GameObject*> out;
  for (const auto* ref : {&hair_, &cloth_, &top_, &bottom_, &shoe_, &vip_}) {
    if (plat::GameObject* o = ref->Get()) out.push_back(o);
  }
  return out;
}

void RoleControl::ReleaseParts(plat::Transform* holder) {
  // Parts() returns its own list of pointers, so moving the objects to another parent does not
  // disturb the loop.
  for (plat::GameObject* part : Parts()) {
    part->transform()->SetParent(holder, false);
    Frame::ObjectPool::Instance()->Recycle(part);
  }
  // The pool may hand these parts to another figure, so no reference may remain through which this
  // one could animate or recycle them again. The body's own animator is kept.
  hair_.Reset();
  cloth_.Reset();
  top_.Reset();
  bottom_.Reset();
  shoe_.Reset();
  vip_.Reset();
  clothAnimator.Reset();
  upAnimator.Reset();
  downAnimator.Reset();
  shoeAnimator.Reset();
}
