/*
 * Loads the meshes and materials of a skin from a JSON file and puts them on a model. ReadSkinKind
 * checks each entry while it fills the two lists; SkinDress then remembers the current choice,
 * rebuilds the model under its holder and paints each SkinPart with the look for its slot. Wear is
 * the entry point, and its path and material must be stored before Rebuild and ApplyLook, which
 * read them.
 */
#include "core/skin_library.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/view/mesh_renderer.h"

// An exact slot match wins wherever it stands in the list, so the search goes on after "body" has
// been noted as the fallback. Gives null when neither exists. The pointer refers into looks and
// lasts until that list changes.
const plat::Material* SkinMat::Look(const std::string& slot) const {
  const plat::Material* body = nullptr;
  for (const auto& [name, look] : looks) {
    if (name == slot) return &look;
    if (name == "body") body = &look;
  }
  return body;
}

void ReadSkinKind(const std::string& file, plat::FieldReader& fields, SkinMeshDate& meshes,
                  SkinMatDate& mats) {
  plat::Resources& resources = plat::Engine::Current().resources();
  const std::filesystem::path full = resources.assetsDir() / file;
  std::ifstream in(full);
  if (!in) fields.Fail("cannot read the skin file " + full.string());
  // With exceptions turned off, malformed JSON comes back as a discarded value and is reported by
  // the same check as a wrong shape.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  // The order matters: value() throws on anything but an object, so is_object is tested first. A
  // missing key yields null, which is not an array and fails as well.
  if (j.is_discarded() || !j.is_object() || !j.value("meshes", nlohmann::json()).is_array() ||
      !j.value("materials", nlohmann::json()).is_array()) {
    fields.Fail(full.string() + ": expected an object with the lists \"meshes\" and \"materials\"");
  }
  for (const nlohmann::json& m : j.at("meshes")) {
    SkinMesh mesh;
    if (!m.is_object() || !m.value("name", nlohmann::json()).is_string() ||
        !m.value("template", nlohmann::json()).is_string()) {
      fields.Fail(full.string() + ": a mesh needs a \"name\" and a \"template\"");
    }
    mesh.name = m.at("name").get<std::string>();
    mesh.path = m.at("template").get<std::string>();
    // Checked while loading, so a wrong template path is reported with its mesh name and not first
    // met when Rebuild instantiates it.
    if (!resources.HasTemplate(mesh.path)) {
      fields.Fail(full.string() + ": mesh \"" + mesh.name + "\": no template " + mesh.path);
    }
    // Entries are appended, so reading a second file into the same lists adds to them.
    meshes.SkinMeshs.push_back(std::move(mesh));
  }
  for (const nlohmann::json& m : j.at("materials")) {
    if (!m.is_object() || !m.value("name", nlohmann::json()).is_string() ||
        !m.value("looks", nlohmann::json()).is_object()) {
      fields.Fail(full.string() + ": a material needs a \"name\" and its \"looks\"");
    }
    SkinMat mat;
    mat.name = m.at("name").get<std::string>();
    for (const auto& [slot, look] : m.at("looks").items()) {
      plat::FieldReader r(look, fields.context(),
                          full.string() + ": material \"" + mat.name + "\" slot \"" + slot + "\"");
      plat::Material material;
      plat::ReadMaterial(r, material);
      r.Finish();
      mat.looks.emplace_back(slot, material);
    }
    mats.SkinMats.push_back(std::move(mat));
  }
}

void SkinPart::Deserialize(plat::FieldReader& fields) { fields.Get("slot", slot); }

void SkinDress::Wear(const SkinMesh* mesh, const SkinMat* mat) {
  // A null argument leaves that half of the outfit as it is, and choices are compared by name, so
  // wearing the same names again does nothing.
  const bool meshChanged = mesh && mesh->name != meshName_;
  const bool matChanged = mat && mat->name != mat_.name;
  if (!meshChanged && !matChanged) return;
  if (mesh) {
    meshName_ = mesh->name;
    meshPath_ = mesh->path;
  }
  if (mat) mat_ = *mat;
  if (meshPath_.empty()) {
    ApplyLook();  // the model the holder came with is not known by name: restyle it in place
    return;
  }
  // A new material alone also rebuilds a known model. ApplyLook merges flags into what the
  // renderer has, so starting from a new instance drops those of the former look.
  Rebuild();
}

void SkinDress::Rebuild() {
  plat::Transform* holder = transform();
  plat::Scene& scene = gameObject()->scene();
  // Counts down because detaching a child shifts the indexes of those after it.
  for (int i = holder->childCount() - 1; i >= 0; --i) {
    plat::GameObject* child = holder->GetChild(i)->gameObject();
    // Detached before Destroy, since an object awaiting destruction under the holder would still
    // be found by the part search in ApplyLook.
    child->transform()->SetParent(nullptr, false);
    child->SetActive(false);
    scene.Destroy(child);
  }
  plat::Engine::Current().resources().Instantiate(meshPath_, holder);
  ApplyLook();
}

void SkinDress::ApplyLook() {
  // With no looks chosen yet, the model keeps the materials it came with.
  if (mat_.looks.empty()) return;
  for (SkinPart* part : gameObject()->GetComponentsInChildren<SkinPart>(true)) {
    auto* renderer = part->gameObject()->GetComponent<plat::MeshRenderer>();
    const plat::Material* look = mat_.Look(part->slot);
    if (!renderer || !look) continue;
    // The model's own flags (two-sided, no shadow) stay with its shape.
    const uint32_t flags = renderer->material.flags | look->flags;
    // This overwrites the flags too, so the union is worked out beforehand and restored
    // afterwards: flags 1 on the model and 2 in the look give 3.
    renderer->material = *look;
    renderer->material.flags = flags;
  }
}
