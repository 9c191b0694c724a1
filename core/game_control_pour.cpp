// Tipping the broken pieces into the mortar and starting the dilution.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/constant.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "frame/game_system.h"
#include "frame/sound_manager.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/fracture/convex_split.h"
#include "platform/fracture/fracture.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/view/mesh_renderer.h"
#include "tools/grinding_rod_control.h"
#include "tools/mark_material.h"
#include "tools/plate.h"
#include "tools/tool_support.h"

namespace {

constexpr float kLandingSoundAt = 0.5f;
// The pieces are let go this long before the tipping clip ends.
constexpr float kReleaseBefore = 0.8f;
constexpr float kBackAfter = 0.2f;
constexpr float kSettleAfterBack = 0.3f;
// Pieces in the mortar split in two from now on.
constexpr int kMortarFragmentCount = 2;

// The world pose is kept, so the object stays where it is and only stops following its former
// parent.
void Detach(plat::Transform* t) {
  if (t) t->SetParent(nullptr, true);
}

void Show(plat::Transform* t, bool show) {
  if (t) t->gameObject()->SetActive(show);
}

// The corners of a box collider, in its object's space.
std::vector<plat::Vec3> BoxCorners(const plat::BoxCollider& box) {
  std::vector<plat::Vec3> corners;
  const plat::Vec3 h = box.size() * 0.5f;
  // The three low bits of k pick the sign on x, y and z, which covers the eight corners once each.
  // For a box of size 2, 4, 6 centred on the origin, k 5 (binary 101) gives 1, -2, 3.
  for (int k = 0; k < 8; ++k) {
    corners.push_back(box.center() +
                      plat::Vec3((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z));
  }
  return corners;
}

// A piece's box gives way to a convex hull of its own mesh, so it rolls as it looks.
void UseConvexCollider(plat::GameObject* piece) {
  auto* box = piece->GetComponent<plat::BoxCollider>();
  // A piece without a box is left alone, so running this again over pieces that already have a
  // hull changes nothing.
  if (!box) return;
  std::vector<plat::Vec3> points;
  if (const auto* view = piece->GetComponent<plat::MeshRenderer>()) {
    points = plat::DistinctPositions(view->custom ? *view->custom : view->shape.Build());
  }
  // Fewer than four distinct points cannot enclose a volume; the box's corners then stand in and
  // the hull has the old box's shape.
  if (points.size() < 4) points = BoxCorners(*box);
  // The flag is read while the box still exists, and the box is disabled before Destroy so that it
  // does not act beside the hull, whenever the removal takes effect.
  const bool trigger = box->isTrigger();
  box->SetEnabled(false);
  piece->scene().Destroy(box);
  auto* hull = piece->AddComponent<plat::MeshCollider>();
  hull->SetConvex(true);
  hull->SetIsTrigger(trigger);
  hull->SetPoints(std::move(points));
}

bool Listed(const std::vector<plat::Ref<plat::Transform>>& list, const plat::Transform* t) {
  return std::any_of(list.begin(), list.end(), [t](const auto& r) { return r.Get() == t; });
}

}  // namespace

// The steps are timed from the clip lengths PlayAnim returns. With a tip of 2 seconds the landing
// sound comes at 0.5, the release at 1.2 and the plate's return at 2.2; with a back clip of 1
// second the settling step follows 1.3 later, at 3.5. Without a plate both lengths are 0, so the
// release comes at once and the later steps still run.
void GameControl::Pour() {
  // The view turns to the mortar as the plate starts to tip, so the pieces are seen falling
  // in rather than an emptied plate until the rod comes.
  if (State() == GameState::Grind) tools::MoveMainCamera(GrindingRodControl::kMortarPose);
  Plate* plate = Plate::Instance();
  const float tip = plate ? plate->PlayAnim("Pour") : 0.0f;
  // Ends the steps still pending from an earlier pour. pourSeq holds first the sequence and later
  // the delayed call, so a pour is caught in either stage.
  pourSeq.Kill();
  pourSeq =
      plat::Tweens::Sequence()
          .InsertCallback(kLandingSoundAt,
                          [] {
                            if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
                              sound->PlayMulty(Constant::sound.FallOnThePlate01, 1.0f);
                            }
                          })
          .InsertCallback(std::max(0.0f, tip - kReleaseBefore),
                          [this] {
                            // The materials holder and the fracture manager's object both leave
                            // their parents here, before the plate swings back, so neither is
                            // carried along from now on.
                            Detach(materials.Get());
                            if (plat::FractureManager* m = plat::FractureManager::Find(engine())) {
                              Detach(m->transform());
                            }
                            DropDown = true;
                          })
          .InsertCallback(
              tip + kBackAfter,
              [this] {
                // Looked up again rather than captured, since this runs seconds later and the
                // plate may be gone.
                Plate* p = Plate::Instance();
                const float back = p ? p->PlayAnim("Back") : 0.0f;
                if (GameManager* manager = GameManager::Instance()) {
                  for (const auto& ref : manager->Fragments) {
                    if (!ref) continue;
                    if (auto* f = ref->gameObject()->GetComponent<plat::Fracture>()) {
                      f->fragmentCount = kMortarFragmentCount;
                    }
                  }
                }
                // The length of the back clip is known only now, so the last step is a tween of
                // its own rather than part of the sequence.
                pourSeq = plat::Tweens::DelayedCall(back + kSettleAfterBack, [this] {
                            DropDown = false;
                            if (plat::GameObject* rod = GrindingRod.Get()) {
                              rod->SetActive(true);
                            }
                            GameManager* manager = GameManager::Instance();
                            // The pieces fall with the colliders they had and change to hulls only
                            // here, after the settling time.
                            for (const auto& ref : materialInfo) {
                              if (!ref) continue;
                              for (plat::GameObject* child : ref->gameObject()->children()) {
                                UseConvexCollider(child);
                                // A piece already listed must not be added twice, because the
                                // count below is the size of this list.
                                if (manager && !Listed(manager->Fragments, child->transform())) {
                                  manager->Fragments.emplace_back(child->transform());
                                }
                              }
                            }
                            if (manager) {
                              manager->FragemtCount = static_cast<float>(manager->Fragments.size());
                            }
                            // Sent last, when the rod is active and FragemtCount is final.
                            Frame::GameSystem::SendMessage(Constant::Message_CanSpin);
                          }).SetTarget(this);
              })
          .SetTarget(this);
}

// Swaps the rod for the straw. The two mortar parts are looked up by name, and a name not found is
// passed over without a log, so renaming either in the scene would leave it as it was.
void GameControl::DilutionStart() {
  if (plat::Transform* mortar = yanmobo.Get()) {
    Show(mortar->Find("Kedu"), true);
    Show(mortar->Find("WterDropCollider"), true);
  }
  if (plat::GameObject* rod = GrindingRod.Get()) rod->SetActive(false);
  if (plat::GameObject* straw = Straw.Get()) straw->SetActive(true);
}
