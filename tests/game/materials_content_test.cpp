#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/support/game_scene.h"

namespace {

// What the level table asks of the drawers and material templates.
class MaterialContentTest : public MaterialsTest {
 protected:
  plat::GameObject* Build(const std::string& path) {
    plat::GameObject* o = engine().resources().Instantiate(path, holder());
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  plat::Transform* holder() {
    if (!holder_) holder_ = engine().scene().CreateObject("Shelf");
    return holder_->transform();
  }
  plat::Ref<plat::GameObject> holder_;
};

// Each level's drawer offers the recipe of every perfume the customer may leave happy with:
// the ordered one, or for a special order any of the three offered.
TEST_F(MaterialContentTest, EveryLevelsDrawerHoldsTheRecipesItNeeds) {
  const GameData& data = GameData::Instance();
  for (size_t n = 0; n < data.levels.array.size(); ++n) {
    const Level& level = data.levels.array[n];
    plat::GameObject* drawer = Build("Prefabs/Drawer/" + level.Counter);
    if (!drawer) continue;
    std::set<int> offered;
    for (int k = 1; k <= Counter::kSlots; ++k) {
      plat::Transform* slot = drawer->transform()->Find(std::to_string(k));
      ASSERT_NE(slot, nullptr) << level.Counter << " slot " << k;
      ASSERT_NE(drawer->transform()->Find("Canvas/" + std::to_string(k)), nullptr);
      ASSERT_LE(slot->childCount(), 1);
      if (slot->childCount() == 1) {
        const auto* m = slot->GetChild(0)->gameObject()->GetComponent<MarkMaterial>();
        ASSERT_NE(m, nullptr) << level.Counter << " slot " << k;
        offered.insert(m->materialId);
      }
    }
    std::vector<int> perfumes{level.ClientPerfume};
    if (level.Type == 2) perfumes = level.Choose;
    for (int p : perfumes) {
      for (int id : data.perfumes.array[static_cast<size_t>(p)].Materials) {
        EXPECT_TRUE(offered.count(id)) << "level " << n + 1 << " drawer lacks material " << id;
      }
    }
    ASSERT_NE(drawer->GetComponent<plat::Animator>(), nullptr);
    EXPECT_TRUE(drawer->GetComponent<plat::Animator>()->HasState("In"));
    EXPECT_TRUE(drawer->GetComponent<plat::Animator>()->HasState("Out"));
  }
}

// Every raw material has a template whose pieces the hammer, the rod and the progress can
// read: named after the material, breakable, hit by the pointer's ray, and built as its kind.
TEST_F(MaterialContentTest, EveryRawMaterialIsMadeOfBreakablePiecesNamedAfterIt) {
  const int broken = plat::NameToLayer("Broken");
  for (const RawMaterial& row : GameData::Instance().rawMaterials.array) {
    SCOPED_TRACE(row.PathName);
    plat::GameObject* o = Build("Prefabs/Material/" + row.PathName);
    if (!o) continue;
    auto* m = o->GetComponent<MarkMaterial>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->materialId, row.Id);
    ASSERT_GE(o->transform()->childCount(), 2);
    EXPECT_EQ(m->ray.size(), static_cast<size_t>(o->transform()->childCount()));
    if (m->materialType == MaterialType::Bean) {
      EXPECT_FALSE(m->rb);
      EXPECT_EQ(m->datas.size(), m->ray.size());
    } else {
      ASSERT_TRUE(m->rb);
      EXPECT_TRUE(m->rb->isKinematic());
    }
    for (int i = 0; i < o->transform()->childCount(); ++i) {
      plat::GameObject* p = o->transform()->GetChild(i)->gameObject();
      EXPECT_EQ(control->GetIdByName(p->name()), row.Id) << p->name();
      EXPECT_EQ(p->layer(), broken) << p->name();
      EXPECT_NE(p->GetComponent<plat::Collider>(), nullptr) << p->name();
      auto* f = p->GetComponent<plat::Fracture>();
      ASSERT_NE(f, nullptr) << p->name();
      auto* body = p->GetComponent<plat::Rigidbody>();
      EXPECT_EQ(body != nullptr, m->materialType == MaterialType::Bean) << p->name();
      if (body) {
        EXPECT_TRUE(body->isKinematic());
      }
      // The hammer strikes pieces of 0.05 and more.
      f->Initialize();
      EXPECT_GE(f->boundsSize(), 0.05f) << p->name();
    }
    // A material broken only at depth 2 needs fragments the hammer still strikes.
    if (row.Depth >= 2) {
      float largest = 0.0f;
      auto* first = o->transform()->GetChild(0)->gameObject()->GetComponent<plat::Fracture>();
      for (plat::GameObject* f : first->Demolish()) {
        largest = std::max(largest, f->GetComponent<plat::Fracture>()->boundsSize());
      }
      EXPECT_GE(largest, 0.05f);
    }
  }
}

}  // namespace
