// Tool skins: the skin stage seen by the skin camera, its display models and the working
// tools of the level, each dressed in a mesh and a material of its kind.
#include <string>

#include "core/game_control.h"
#include "data/game_data.h"
#include "frame/task.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "tools/camera_control.h"

namespace {

void Show(plat::Transform* t, bool show) {
  if (t) t->gameObject()->SetActive(show);
}

bool ValidKind(int type) { return type >= 0 && type <= 2; }

}  // namespace

void GameControl::ShowSkinCamera(bool show) {
  // Opening raises the flag that SetSkinState hands to MoveCamera; closing leaves it as it is.
  if (show) SkinFirstEnter = true;
  if (plat::GameObject* stage = SkinCamera.Get()) stage->SetActive(show);
}

void GameControl::SetSkinState(::SkinState state) {
  // Stored first because HideSkin reads skinState, not the argument.
  skinState = state;
  plat::GameObject* stage = SkinCamera.Get();
  if (auto* rig = stage ? stage->GetComponentInChildren<CameraControl>(true) : nullptr) {
    // The enum's number is the pose index, so the rig's poses must keep the order plate, hammer,
    // rod.
    rig->MoveCamera(static_cast<int>(state), SkinFirstEnter);
  }
  HideSkin();
}

void GameControl::HideSkin() {
  switch (skinState) {
    case ::SkinState::Plat:
      Show(HammerMesh.Get(), false);
      return;
    case ::SkinState::Hammer:
      Show(HammerMesh.Get(), true);
      return;
    case ::SkinState::Rod:
      break;
  }
  // One drop at a time: choosing the rod again within the 0.8 seconds neither restarts the wait
  // nor moves the holder.
  if (rodDrop) return;
  plat::Transform* rod = RodMesh.Get();
  plat::Transform* holder = rod ? rod->parent() : nullptr;
  if (!holder) return;
  // Set only once a holder is found; set earlier, a missing holder would block later drops, since
  // only the task below clears it.
  rodDrop = true;
  auto* body = holder->gameObject()->GetComponent<plat::Rigidbody>();
  // The body is frozen before it is moved to the start pose, so gravity cannot pull it away while
  // the rod is hidden.
  if (body) body->SetIsKinematic(true);
  holder->SetLocalPosition(plat::Vec3(0.0f));
  holder->SetLocalEulerAngles(plat::Vec3(0.0f));
  Show(rod, false);
  plat::Ref<GameControl> self(this);
  plat::Ref<plat::Rigidbody> dropping(body);
  Frame::Task::Cancel(rodDropTask_);
  // Runs even if another kind was chosen meanwhile, so rodDrop is cleared in any case as long as
  // the controller exists.
  rodDropTask_ = Frame::Task::After(kRodDropSeconds, [self, dropping] {
    GameControl* gc = self.Get();
    if (!gc) return;
    gc->rodDrop = false;
    if (plat::Rigidbody* b = dropping.Get()) b->SetIsKinematic(false);  // it falls into place
    Show(gc->RodMesh.Get(), true);
  });
}

const SkinMesh* GameControl::GetMesh(int type, const std::string& meshName) const {
  if (!ValidKind(type)) return nullptr;
  for (const SkinMesh& m : SkinMeshs[type].SkinMeshs) {
    if (m.name == meshName) return &m;
  }
  return nullptr;
}

const SkinMat* GameControl::GetMat(int type, const std::string& matName) const {
  if (!ValidKind(type)) return nullptr;
  for (const SkinMat& m : SkinMats[type].SkinMats) {
    if (m.name == matName) return &m;
  }
  return nullptr;
}

void GameControl::DressTool(plat::Transform* holder, int type, const std::string& meshName,
                            const std::string& materialName) {
  // Mesh and material are looked up separately, so with one name unknown the other still goes on
  // and Wear gets null for the missing part.
  if (!holder) return;
  const SkinMesh* mesh = GetMesh(type, meshName);
  const SkinMat* mat = GetMat(type, materialName);
  // Better the look it had than an invisible tool.
  if (!mesh) plat::Log::Error("皮肤模型不存在：" + std::to_string(type) + " " + meshName);
  if (!mat) plat::Log::Error("皮肤材质不存在：" + std::to_string(type) + " " + materialName);
  auto* dress = holder->gameObject()->GetComponent<SkinDress>();
  if (!dress) dress = holder->gameObject()->AddComponent<SkinDress>();
  dress->Wear(mesh, mat);
}

void GameControl::ChangeSkin(int type, const std::string& meshName,
                             const std::string& materialName) {
  // Listed in kind order, as type is the index; these are the display models, and the working
  // tools change only through DressWorkingTools.
  plat::Transform* models[] = {PlateMesh.Get(), HammerMesh.Get(), RodMesh.Get()};
  if (!ValidKind(type)) return;
  DressTool(models[type], type, meshName, materialName);
}

const Skin* GameControl::WornSkin(int type) {
  const Player& p = GameData::Instance().jsonData.PlayerData;
  const auto& rows = GameData::Instance().skins.array;
  const int worn[] = {p.skinPlate, p.skinHammer, p.skinGrind};
  if (!ValidKind(type)) return nullptr;
  const int id = worn[type];
  // The saved id must lie in the table and name a row of the right kind. With hammer id 7 and 5
  // rows, or an id that names a rod skin, the answer is rows[1] instead. The save itself is not
  // corrected, so the error is logged on each call until it changes.
  if (id >= 0 && id < static_cast<int>(rows.size()) && rows[id].Type == type) return &rows[id];
  plat::Log::Error("穿戴的皮肤不存在：" + std::to_string(id));
  // The skin table starts with the three kinds' starting skins, in kind order.
  return type < static_cast<int>(rows.size()) ? &rows[type] : nullptr;
}

void GameControl::DressWorkingTools() {
  plat::Transform* tools[] = {PlateMeshSkin.Get(), HammerMeshSkin.Get(), RodMeshSkin.Get()};
  for (int type = 0; type < 3; ++type) {
    // A kind for which the table has no row keeps its present look, and the other kinds are still
    // dressed.
    if (const Skin* skin = WornSkin(type)) {
      DressTool(tools[type], type, skin->MeshName, skin->MaterialName);
    }
  }
}
