// Picking raw materials from the drawer and measuring how far they are broken.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/constant.h"
#include "core/game_control.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "frame/haptics.h"
#include "frame/message_center.h"
#include "frame/sound_manager.h"
#include "frame/utils.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/fracture/fracture.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/view/camera.h"
#include "tools/bezier_utils.h"
#include "tools/counter.h"
#include "tools/mark_material.h"
#include "tools/plate.h"

namespace {

constexpr float kRayLength = 100.0f;
constexpr int kFlightPoints = 15;
constexpr float kFlightSeconds = 1.0f;
constexpr float kIconRise = 0.3f;
constexpr float kIconSeconds = 1.6f;
constexpr float kIconScale = 10.0f;

const std::vector<RawMaterial>& MaterialTable() { return GameData::Instance().rawMaterials.array; }

// Ids double as indexes into the table. An id below zero or past the last row gives null, so
// callers have to test the result.
const RawMaterial* RawMaterialRow(int id) {
  const auto& table = MaterialTable();
  if (id < 0 || id >= static_cast<int>(table.size())) return nullptr;
  return &table[static_cast<size_t>(id)];
}

// An empty part would be found in every string, so it is refused here; a row with no PathName then
// matches no piece.
bool NameHas(const std::string& name, const std::string& part) {
  return !part.empty() && name.find(part) != std::string::npos;
}

bool Needs(const Perfume& perfume, int materialId) {
  return std::find(perfume.Materials.begin(), perfume.Materials.end(), materialId) !=
         perfume.Materials.end();
}

void Send(std::shared_ptr<Frame::s_message> msg) {
  Frame::MessageCenter::Instance()->add_message(std::move(msg));
}

// Moves t through the points along straight segments at an even speed.
plat::TweenHandle FlyAlong(plat::Transform* t, std::vector<plat::Vec3> points, float seconds) {
  // Running length of the path up to each point. Points at 0, 3 and 5 on one axis give 0, 3, 5; at
  // e = 0.8 the distance is 4, which lies on the second segment with s = (4 - 3) / 2 = 0.5, so t
  // stands at 4.
  std::vector<float> along(points.size(), 0.0f);
  for (size_t i = 1; i < points.size(); ++i) {
    along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
  }
  // The tween can outlive the object it moves, so the callback holds a Ref and looks it up on each
  // tick.
  plat::Ref<plat::Transform> target = t;
  auto onValue = [target, points = std::move(points), along = std::move(along)](float e) {
    plat::Transform* tr = target.Get();
    // This test has to come before along.back(), which is undefined on an empty vector.
    if (!tr || points.empty()) return;
    const float at = std::clamp(e, 0.0f, 1.0f) * along.back();
    size_t i = 1;
    while (i + 1 < points.size() && along[i] < at) ++i;
    // Reached with a single point, where there is no segment to interpolate on.
    if (i >= points.size()) {
      tr->SetPosition(points.back());
      return;
    }
    const float span = along[i] - along[i - 1];
    // Two equal neighbouring points make a segment of zero length; s = 1 avoids dividing by zero.
    const float s = span > 0.0f ? (at - along[i - 1]) / span : 1.0f;
    tr->SetPosition(glm::mix(points[i - 1], points[i], s));
  };
  return plat::Tweens::Value(0.0f, 1.0f, seconds, std::move(onValue))
      .SetEase(plat::Ease::Linear)
      .SetTarget(t);
}

}  // namespace

// Handles one tap on a material. The tag is its state: Untagged in the drawer, Tag_Flying on the
// way, Tag_Choose on the plate, and Untagged again once sent back. A pick or a return ends in
// SendChoose; the early exits report nothing.
void GameControl::Choose() {
  const plat::Camera* camera = plat::Camera::main();
  if (!camera) return;
  const int layer = plat::NameToLayer(Constant::layer.Layer_Broken);
  plat::RaycastHit hit;
  // The layer is tested first because shifting 1 by a negative number is undefined. The mask
  // limits the ray to that single layer.
  if (layer < 0 || !plat::PhysicsWorld::Of(engine()).RaycastFromScreen(
                       *camera, engine().input().mousePosition(), kRayLength, 1 << layer, hit)) {
    return;
  }
  if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
    sound->PlayMulty(Constant::sound.Select_Click, 1.0f);
  }
  plat::GameObject* hitObject = hit.gameObject();
  // The collider hit may belong to a piece below the material, so the marker is looked up through
  // the parents.
  MarkMaterial* material = hitObject ? hitObject->GetComponentInParent<MarkMaterial>() : nullptr;
  if (!material) return;
  plat::GameObject* object = material->gameObject();
  plat::Transform* t = material->transform();

  if (object->CompareTag(Constant::tag.Tag_Choose)) {
    // Back from the plate into its drawer slot.
    object->SetTag(Constant::tag.Tag_Untagged);
    ChangeChildrenPhysics(material, false);
    std::erase_if(materialInfo, [&](const plat::Ref<MarkMaterial>& m) { return m == material; });
    if (material->materialType != MaterialType::Bean) material->SetKinematic(true);
    Counter* counter = Counter::Instance();
    plat::GameObject* drawer = counter ? counter->drawer.Get() : nullptr;
    material->ReturnHome(drawer ? drawer->transform() : nullptr);
    Frame::Haptics::SoftImpact();
  } else if (object->CompareTag(Constant::tag.Tag_Untagged)) {
    plat::Transform* holder = materials.Get();
    if (!holder) {
      plat::Log::Error("GameControl: no holder for picked materials");
      return;
    }
    // Tested before anything changes, so a refused pick leaves tag, list and parent as they were.
    if (holder->childCount() >= maxCount) return;
    Frame::Haptics::SoftImpact();
    // Listed at take-off, not on landing, so the SendChoose at the end of this call already counts
    // it.
    materialInfo.emplace_back(material);
    // While this tag is set, another tap falls through to the last branch and can neither pick the
    // material twice nor send it back in mid-air.
    object->SetTag(Constant::tag.Tag_Flying);
    Plate* plate = Plate::Instance();
    platePos = plate ? plate->RandomPos() : holder->position();
    const plat::Vec3 start = t->position();
    const plat::Vec3 middle = (start + platePos) * 0.5f;
    // Bezier control point: the middle of the flight raised by flyHeight. From (0,0,0) to (2,0,0)
    // with flyHeight 1 it is (1,1,0).
    plat::Vec3 control = middle + plat::Vec3(0.0f, flyHeight, 0.0f);
    if (plat::Transform* point = controlPoint.Get()) {
      point->SetPosition(middle);
      // The point has to stand in the middle before it turns, since its up axis then gives the
      // direction of the lift. With start and target in one place there is no direction to look
      // along, so the turn is skipped.
      if (glm::length(platePos - start) > 1e-6f) point->LookAt(platePos);
      point->SetPosition(middle + point->up() * flyHeight);
      control = point->position();
    }
    t->SetParent(holder, true);
    plat::Ref<MarkMaterial> landing = material;
    FlyAlong(t, BezierUtils::GetBeizerList(start, control, platePos, kFlightPoints), kFlightSeconds)
        .OnComplete([landing] {
          MarkMaterial* m = landing.Get();
          // The material may be gone or may have changed state during the flight; landing only
          // finishes a flight that is still under way.
          if (!m || !m->gameObject()->CompareTag(Constant::tag.Tag_Flying)) return;
          m->SetKinematic(false);
          m->gameObject()->SetTag(Constant::tag.Tag_Choose);
          ChangeChildrenPhysics(m, true);
        });
    // The material is under the holder by now, so this count includes it. With maxCount 3, the
    // third pick sends the message and a fourth is turned away by the check above.
    if (holder->childCount() >= maxCount)
      Frame::GameSystem::SendMessage(Constant::Message_MaxMaterial);
    const int icon = Needs(choosePerfume, material->materialId) ? 0 : 1;
    EmojManage(icon, hit.point + plat::Vec3(0.0f, kIconRise, 0.0f), kIconSeconds, kIconScale);
    Frame::GameSystem::SendMessage(Constant::Message_HideSpinAnim);
  } else {
    return;
  }
  SendChoose();
}

// Reports the current picks against the perfume's recipe. The flags run parallel to the recipe:
// wanted {2, 5} with picks 5 and 7 gives {false, true}, and 7 sets wrong because the recipe does
// not contain it.
void GameControl::SendChoose() {
  const std::vector<int>& wanted = choosePerfume.Materials;
  std::vector<bool> flags(wanted.size(), false);
  bool wrong = false;
  for (size_t i = 0; i < wanted.size(); ++i) {
    for (const plat::Ref<MarkMaterial>& ref : materialInfo) {
      const MarkMaterial* pick = ref.Get();
      // Entries whose material has been destroyed stay in the list as empty refs and are passed
      // over.
      if (!pick) continue;
      if (!Needs(choosePerfume, pick->materialId)) wrong = true;
      if (pick->materialId == wanted[i]) {
        flags[i] = true;
        break;
      }
    }
  }
  Frame::Utils::PrintBoolArray(flags);
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = Constant::Message_Choose;
  msg->bools = flags;
  msg->m_bools = flags;
  msg->m_bool = wrong;
  Send(std::move(msg));
}

// Ids are appended to what MaterialIds already holds, and OneBroken gives each entry an equal
// share, so the list has to be empty beforehand for the shares to match the picks.
void GameControl::CalBrokenTimes() {
  for (const plat::Ref<MarkMaterial>& ref : materialInfo) {
    if (const MarkMaterial* m = ref.Get()) MaterialIds.push_back(m->materialId);
  }
  OpenRb();
}

// Sets which picked materials physics may move in the current state. Beans are left as they are.
void GameControl::OpenRb() {
  const bool grinding = State() == GameState::Grind;
  for (const plat::Ref<MarkMaterial>& ref : materialInfo) {
    MarkMaterial* m = ref.Get();
    if (!m || m->materialType == MaterialType::Bean) continue;
    if (grinding && m->materialType == MaterialType::Whole) {
      // A material still holding pieces stays put; the pieces are ground, not the holder.
      m->SetKinematic(m->transform()->childCount() > 0);
    } else {
      m->SetKinematic(false);
    }
  }
}

// Each entry of MaterialIds adds an equal share, scaled by how deep its pieces have split. Two
// materials at depth 2 of 4 and 2 of 2 give 0.5 * 0.5 + 0.5 * 1 = 0.75. With no ids the progress
// sent is 0.
void GameControl::OneBroken() {
  brokenCount += 1;
  float progress = 0.0f;
  if (!MaterialIds.empty()) {
    const float each = 1.0f / static_cast<float>(MaterialIds.size());
    for (int id : MaterialIds) {
      const RawMaterial* row = RawMaterialRow(id);
      // A material without a depth to reach counts as broken from the start.
      float share = 1.0f;
      if (row && row->Depth > 0) {
        // The cap keeps a piece split beyond the row's Depth from making up for another material
        // that lags behind.
        share = static_cast<float>(std::min(BrokenProcess(id), row->Depth)) /
                static_cast<float>(row->Depth);
      }
      progress += each * share;
    }
  }
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = Constant::Message_OneBroken;
  msg->m_float = std::clamp(progress, 0.0f, 1.0f);
  Send(std::move(msg));
  Frame::GameSystem::SendMessage(Constant::Message_HideSpinAnim);
}

// The deepest single piece decides, not an average. Pieces are matched by name, so two picks of
// the same material share one result. An unknown id or a missing manager gives 0.
int GameControl::BrokenProcess(int id) const {
  const RawMaterial* row = RawMaterialRow(id);
  const GameManager* manager = GameManager::Instance();
  if (!row || !manager) return 0;
  int deepest = 0;
  for (const plat::Ref<plat::Transform>& ref : manager->AllFragemts) {
    const plat::Transform* piece = ref.Get();
    if (!piece || !NameHas(piece->gameObject()->name(), row->PathName)) continue;
    if (const auto* f = piece->gameObject()->GetComponent<plat::Fracture>()) {
      deepest = std::max(deepest, f->currentDepth());
    }
  }
  return deepest;
}

// The first row whose PathName occurs in the name answers. Kind 0 asks for Depth, except that a
// name containing "_zi" gets 1; kind 2 asks for BrokenDepth; other kinds and unmatched names give
// 0.
int GameControl::GetArg(const std::string& name, int kind) const {
  for (const RawMaterial& row : MaterialTable()) {
    if (!NameHas(name, row.PathName)) continue;
    if (kind == 0) return NameHas(name, "_zi") ? 1 : row.Depth;
    if (kind == 2) return row.BrokenDepth;
    return 0;
  }
  return 0;
}

// Searches from the end, so the last matching row wins, where GetArg takes the first. The two can
// differ when one PathName is contained in another. Index 0 is also a valid row for
// RawMaterialRow, so the returned 0 alone does not reveal a miss.
int GameControl::GetIdByName(const std::string& name) const {
  const auto& table = MaterialTable();
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (NameHas(name, it->PathName)) return it->Id;
  }
  plat::Log::Error("未找到改碎片的材料id！碎片：" + name);
  return 0;
}
