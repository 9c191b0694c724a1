#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/mesh_gen.h"
#include "platform/scene/component.h"

namespace plat {

class Renderer;

// What procedural mesh an object shows.
// Template field "mesh": {"shape": "Box"|"RoundedBox"|"Cylinder"|"Lathe"|"Sphere"|"Capsule"|
// "Torus", "size": [x, y, z], "radius": r, "height": h, "segments": n, "rings": n,
// "minor": r (torus), "profile": [[r, y], ...] (lathe)}.
struct MeshShape {
  // Steps over each rounded edge of a "RoundedBox" that gives no "segments".
  static constexpr int kRoundedBoxSegments = 4;

  std::string shape = "Box";
  Vec3 size{1.0f};
  float radius = 0.5f;
  float height = 1.0f;
  float minor = 0.1f;
  int segments = 16;
  int rings = 8;
  std::vector<Vec2> profile;

  bool operator==(const MeshShape&) const = default;
  std::string Key() const;
  MeshData Build() const;
  // Reads a shape object of a template (the fields above); an unknown shape is an error.
  void Deserialize(FieldReader& fields);
};

// Meshes made from shapes, shared by every renderer that shows the same shape.
class MeshCache {
 public:
  const MeshData& Get(const MeshShape& shape);
  MeshId Upload(const MeshShape& shape, Renderer& renderer);
  // A mesh made at run time (a fracture piece), uploaded once while someone holds it.
  MeshId Upload(const std::shared_ptr<const MeshData>& mesh, Renderer& renderer);
  // Frees the uploads of run-time meshes nobody holds any more.
  void ReleaseUnused(Renderer& renderer);
  void ForgetUploads() {
    uploads_.clear();
    custom_.clear();
  }

 private:
  struct Entry {
    MeshData data;
  };
  std::vector<std::pair<std::string, std::unique_ptr<Entry>>> meshes_;
  std::vector<std::pair<std::string, MeshId>> uploads_;
  std::unordered_map<const MeshData*, std::pair<std::weak_ptr<const MeshData>, MeshId>> custom_;
};

// Reads the look fields of a template ("color", "shininess", "specular", "emission", "opacity",
// "flags") into m; fields left out keep m's values.
void ReadMaterial(FieldReader& fields, Material& m);

// Draws a procedural mesh with a material.
// Template fields: "mesh" (above), "color", "shininess", "specular", "emission", "opacity",
// "flags" (list of "unlit", "doubleSided", "glass", "noShadowCast", "noShadowReceive").
class MeshRenderer : public Component {
 public:
  OLF_COMPONENT(MeshRenderer)

  MeshShape shape;
  Material material;
  // When set, shown instead of the shape.
  std::shared_ptr<const MeshData> custom;

  void SetShape(MeshShape s) { shape = std::move(s); }
  void Deserialize(FieldReader& fields) override;
};

}  // namespace plat
