// The palette step: the scale marks, the fragrance bottles and the skin icons.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/constant.h"
#include "core/game_control.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "frame/object_pool.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "tools/fragrance_control.h"
#include "tools/world_labels.h"
#include "ui/ui_text.h"

namespace {

const std::string kMarkPath = "Prefabs/Game/RawMat";
const std::string kBottlePath = "Prefabs/FragranceBottles/";
const std::string kIconPath = "Sprites/Min/";
// The scale mark material every mark starts from: its pictures as drawn, fully visible.
const plat::Color kPicMat{1.0f, 1.0f, 1.0f, 1.0f};
// Where a mark sits on the scale, in the marks' holder, apart from its height.
constexpr float kMarkX = 1.576f;
constexpr float kMarkZ = -1.957f;
constexpr float kBlinkTime = 0.2f;
constexpr int kBlinkFlips = 4;  // a count above this ends the blinking
constexpr float kRayLength = 100.0f;

// The id is the row's position in the table, so an id outside 0 to size - 1 gives null and callers
// must test for it.
const RawMaterial* RawMaterialRow(int id) {
  const auto& rows = GameData::Instance().rawMaterials.array;
  return id >= 0 && id < static_cast<int>(rows.size()) ? &rows[id] : nullptr;
}

const Fragrance* FragranceRow(int id) {
  const auto& rows = GameData::Instance().fragrances.array;
  return id >= 0 && id < static_cast<int>(rows.size()) ? &rows[id] : nullptr;
}

// An unknown id gives an empty path, not the bare icon folder.
std::string IconOf(int rawMaterialId) {
  const RawMaterial* row = RawMaterialRow(rawMaterialId);
  return row ? kIconPath + row->Icon : std::string();
}

// A mark's colour on its pictures and on its own mesh (which keeps its tint, taking the alpha).
void PaintMark(plat::GameObject* mark, const plat::Color& color) {
  if (!mark) return;
  for (plat::Image* image : mark->GetComponentsInChildren<plat::Image>(true)) {
    image->SetColor(color);
  }
  for (plat::MeshRenderer* mesh : mark->GetComponentsInChildren<plat::MeshRenderer>(true)) {
    mesh->material.opacity = color.a;
  }
}

void Send(const std::string& type) {
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = type;
  Frame::MessageCenter::Instance()->add_message(std::move(msg));
}

// The height of a mark for fill fraction p on the scale; worked in single precision, so a
// fraction such as 0.6 lands on its own scale step.
float HeightOnScale(float p, float startPos, const std::array<float, 10>& interval) {
  // c is the whole tenth that p has reached: p 0.5 gives c 5, base interval[4] = 1.2481 and no
  // remainder, so a mark for one half stands at 1.2481. Below the first tenth the base is
  // startPos, as interval[0] already belongs to 0.1.
  const int c = static_cast<int>(p / 0.1f);
  // The read of interval[c + 1] below needs c no higher than 8; from c 9 up, or for a negative c,
  // the answer is startPos.
  if (c < 0 || c + 1 >= static_cast<int>(interval.size())) return startPos;
  const float base = c == 0 ? startPos : interval[c - 1];
  const float step = static_cast<float>(c) * 0.1f;
  return base + (p - step) / 0.1f * (interval[c + 1] - interval[c]);
}

}  // namespace

float GameControl::MarkHeight(float p) const { return HeightOnScale(p, StartPos, interval); }

// Only switches objects off: nothing goes back to the pool and PicMats and PicMatNums keep their
// entries, so ids still match the marks. A bottle still following the pointer is sent Back before
// the slots are emptied from view.
void GameControl::PutAwayPalette() {
  if (FragranceControl* held = fragranceControl.Get(); held && held->isFollow) held->Back();
  // The marks not reached go with them: the scale is the palette's alone.
  if (plat::Transform* marks = RawMaterialPoss.Get()) {
    for (int k = 0; k < marks->childCount(); ++k)
      marks->GetChild(k)->gameObject()->SetActive(false);
  }
  plat::Transform* slots = FragranceBottles.Get();
  if (!slots) return;
  // The label holder "Canvas" is itself a child of FragranceBottles, so this loop hides the labels
  // along with the bottles.
  for (int k = 0; k < slots->childCount(); ++k) {
    plat::Transform* slot = slots->GetChild(k);
    for (int b = 0; b < slot->childCount(); ++b) slot->GetChild(b)->gameObject()->SetActive(false);
  }
}

// Marks are appended to the holder, PicMats and PicMatNums without clearing them, so all three
// must be empty beforehand; index i then names the same mark in each, which PicDisApear depends
// on. Without a current level nothing is set up.
void GameControl::StartPalatte() {
  const Level* level = GameData::Instance().CurrentLevel();
  if (!level) return;
  Frame::ObjectPool* pool = Frame::ObjectPool::Instance();

  plat::Transform* marks = RawMaterialPoss.Get();
  for (size_t i = 0; i < level->RawMaterials.size() && marks; ++i) {
    // A recipe with fewer percents than raw materials puts the surplus marks at 0, which is
    // StartPos.
    const float p = i < level->Percents.size() ? level->Percents[i] : 0.0f;
    plat::GameObject* mark = pool->Create(kMarkPath, marks);
    // Stops rather than skips: a missing mark would shift the later ones against the recipe order
    // that their ids follow.
    if (!mark) break;
    mark->transform()->SetLocalPosition(plat::Vec3(kMarkX, MarkHeight(p), kMarkZ));
    mark->SetActive(true);
    PicMats.push_back(kPicMat);
    PicMatNums.push_back(0);
    PaintMark(mark, kPicMat);
    const std::string icon = IconOf(level->RawMaterials[i]);
    for (plat::Image* image : mark->GetComponentsInChildren<plat::Image>(true)) {
      image->SetSprite(icon);
    }
    // Neighbouring marks are close on the scale: their icons take turns on either side.
    if (auto* label = mark->GetComponentInChildren<WorldLabels>(true)) {
      // Taking the absolute value first makes the side depend on i alone, even when the offset is
      // already negative from earlier use: with 0.3, mark 0 gets 0.3, mark 1 gets -0.3 and mark 2
      // gets 0.3 again.
      label->offset.x = (i % 2 == 0 ? 1.0f : -1.0f) * std::abs(label->offset.x);
    }
  }

  plat::Transform* slots = FragranceBottles.Get();
  if (!slots) return;
  plat::Transform* labels = slots->Find("Canvas");
  // The labels all go dark first and only those of filled slots come back below, so a level with
  // fewer fragrances than the one before shows no stale name.
  for (int k = 0; labels && k < labels->childCount(); ++k) {
    labels->GetChild(k)->gameObject()->SetActive(false);
  }
  for (size_t k = 0; k < level->Fragrances.size(); ++k) {
    const Fragrance* f = FragranceRow(level->Fragrances[k]);
    const int index = static_cast<int>(k);
    // Slot, label and recipe position share one index, so an unknown fragrance or one without a
    // slot leaves its place empty and the others do not move up.
    if (!f || index >= slots->childCount()) continue;
    plat::Transform* slot = slots->GetChild(index);
    plat::GameObject* bottle = pool->Create(kBottlePath + f->PathName, slot);
    if (!bottle) continue;
    plat::Transform* t = bottle->transform();
    // A bottle from the pool may still carry another parent or pose, so both are set anew and it
    // stands at its slot's origin.
    t->SetParent(slot, false);
    t->SetLocalPosition(plat::Vec3(0.0f));
    t->SetLocalRotation(plat::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* fc = bottle->GetComponent<FragranceControl>()) {
      fc->RawMatieralID = f->RawMatieralID;
      // Called once the bottle stands in its slot and has its raw material id, so InitSlot can
      // rely on both.
      fc->InitSlot();
    }
    plat::Transform* label =
        labels && index < labels->childCount() ? labels->GetChild(index) : nullptr;
    if (!label) continue;
    if (plat::Transform* image = label->Find("Image")) {
      if (auto* img = image->gameObject()->GetComponent<plat::Image>()) {
        img->SetSprite(IconOf(f->RawMatieralID));
      }
    }
    if (plat::Transform* text = label->Find("Text")) {
      if (auto* txt = text->gameObject()->GetComponent<plat::Text>())
        txt->SetText(Frame::TranslateText(f->Name));
    }
    label->gameObject()->SetActive(true);
  }
}

// The bottle ChoosePalette took last. Putting the palette away does not clear it, so isFollow is
// what tells whether it is still in hand.
FragranceControl* GameControl::HeldFragrance() const { return fragranceControl.Get(); }

// Casts a ray from the main camera through the pointer against the fragrance layer alone; a press
// that misses leaves fragranceControl as it was.
void GameControl::ChoosePalette() {
  const plat::Camera* camera = plat::Camera::main();
  const int layer = plat::NameToLayer(Constant::layer.Layer_Fragrance);
  // A negative layer must stop here, because a shift by a negative count is undefined.
  if (!camera || layer < 0) return;
  plat::RaycastHit hit;
  if (!plat::PhysicsWorld::Of(engine()).RaycastFromScreen(*camera, engine().input().mousePosition(),
                                                          kRayLength, 1 << layer, hit)) {
    return;
  }
  plat::GameObject* hitObject = hit.gameObject();
  // The collider sits on a child of the object that carries FragranceControl, so the parent of
  // what was hit is asked.
  plat::GameObject* owner = hitObject ? hitObject->parent() : nullptr;
  FragranceControl* bottle = owner ? owner->GetComponent<FragranceControl>() : nullptr;
  if (!bottle) return;
  fragranceControl = bottle;
  // Sent after fragranceControl is set, so a receiver that asks HeldFragrance gets the new bottle.
  Send(Constant::Message_PaletteSelect);
  bottle->isFollow = true;
}

void GameControl::PicDisApear(int id) {
  if (id < 0 || id >= static_cast<int>(PicMatNums.size()) ||
      id >= static_cast<int>(PicMats.size())) {
    return;
  }
  // Each finished flip raises the count and calls this method again. From alpha 1 and count 0 the
  // flips end on 0, 1, 0, 1, 0; the fifth makes the count 5, which is above 4, so the mark stays
  // invisible after about one second. An odd number of flips is what leaves it hidden.
  if (PicMatNums[id] > kBlinkFlips) return;
  const float from = PicMats[id].a;
  // The direction comes from where the last flip ended, so the exact comparison needs that flip to
  // finish on 0 itself.
  const float to = from == 0.0f ? 1.0f : 0.0f;
  plat::Ref<GameControl> self = this;
  // The mark is the id-th child of the holder: the level reset empties it and marks are
  // appended in recipe order.
  plat::Transform* marks = RawMaterialPoss.Get();
  plat::Ref<plat::GameObject> mark =
      marks && id < marks->childCount() ? marks->GetChild(id)->gameObject() : nullptr;
  plat::Tweens::Value(from, to, kBlinkTime,
                      [self, id, mark](float alpha) {
                        GameControl* gc = self.Get();
                        // The arrays may have been emptied while the tween ran, so the owner and
                        // the index are tested again before writing.
                        if (!gc || id >= static_cast<int>(gc->PicMats.size())) return;
                        gc->PicMats[id].a = alpha;
                        PaintMark(mark.Get(), gc->PicMats[id]);
                      })
      .SetEase(plat::Ease::Linear)
      .SetTarget(this)
      .OnComplete([self, id] {
        GameControl* gc = self.Get();
        if (!gc || id >= static_cast<int>(gc->PicMatNums.size())) return;
        ++gc->PicMatNums[id];
        gc->PicDisApear(id);
      });
}

std::string GameControl::GetSprite(const std::string& name, int type) {
  if (type != static_cast<int>(SpriteType::Skin)) {
    plat::Log::Info("未匹配图片组：" + std::to_string(type));
    return {};
  }
  std::string found;
  for (const std::string& path : skinsArr) {
    const size_t slash = path.rfind('/');
    const std::string pictureName = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the part after the last slash is compared, so the path a/b answers to b. The loop does
    // not stop at a match: of two paths with the same ending, the later one wins.
    if (pictureName == name) found = path;
  }
  if (found.empty()) plat::Log::Error("未找到图片：" + name);
  return found;
}
