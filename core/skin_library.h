#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/scene/component.h"

namespace plat {
class FieldReader;
}

// A model a tool kind can wear: a template of meshes, each marked with the slot of the
// material it wears.
struct SkinMesh {
  std::string name;
  std::string path;  // the template's resource path
};

// A material a tool kind can wear: one look for each slot of a model ("body", "accent", ...).
struct SkinMat {
  std::string name;
  std::vector<std::pair<std::string, plat::Material>> looks;
  // The look of slot, the body's when this material gives none for it; null when it has none.
  const plat::Material* Look(const std::string& slot) const;
};

struct SkinMeshDate {
  std::vector<SkinMesh> SkinMeshs;
};
struct SkinMatDate {
  std::vector<SkinMat> SkinMats;
};

// Reads one tool kind's models and materials from a file of the assets folder:
// {"meshes": [{"name", "template"}], "materials": [{"name", "looks": {slot: look fields}}]}.
// A missing file, a model whose template does not exist or a bad look fails through fields.
void ReadSkinKind(const std::string& file, plat::FieldReader& fields, SkinMeshDate& meshes,
                  SkinMatDate& mats);

// One mesh of a skin model. Template field: "slot" (default "body").
class SkinPart : public plat::Component {
 public:
  OLF_COMPONENT(SkinPart)
  std::string slot = "body";
  void Deserialize(plat::FieldReader& fields) override;
};

// The holder of a tool's model: its children are the worn model, in the worn material.
class SkinDress : public plat::Component {
 public:
  OLF_COMPONENT(SkinDress)

  // Puts on mesh in mat; a null one keeps what is worn. A change builds the model afresh, so
  // its still parts keep being drawn together.
  void Wear(const SkinMesh* mesh, const SkinMat* mat);
  const std::string& meshName() const { return meshName_; }
  const std::string& materialName() const { return mat_.name; }

 private:
  void Rebuild();
  void ApplyLook();
  std::string meshName_;
  std::string meshPath_;
  SkinMat mat_;
};
