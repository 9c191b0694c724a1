/*
 * Reads part shapes and materials from templates, generates the meshes and uploads them for
 * drawing. A shape is identified by the text of its values, so parts with equal shapes share one
 * built mesh and one upload. Run-time meshes are tracked by address instead, and are freed by
 * ReleaseUnused once their owners let go.
 */
#include "platform/view/mesh_renderer.h"

#include <sstream>

#include "platform/render/renderer.h"
#include "platform/scene/templates.h"

namespace plat {

// Any field that Build uses must appear here, or different shapes would share a mesh. The
// separators keep neighbouring numbers apart, as 1 and 23 from 12 and 3.
std::string MeshShape::Key() const {
  std::ostringstream k;
  k << shape << '|' << size.x << ',' << size.y << ',' << size.z << '|' << radius << '|' << height
    << '|' << minor << '|' << segments << '|' << rings;
  for (const Vec2& p : profile) k << '|' << p.x << ',' << p.y;
  return k.str();
}

// "Box" has no test of its own and is the fallback. Mind the argument order: Sphere takes rings
// before segments, Torus the reverse.
MeshData MeshShape::Build() const {
  if (shape == "RoundedBox") return mesh_gen::RoundedBox(size, radius, segments);
  if (shape == "Cylinder") return mesh_gen::Cylinder(radius, height, segments);
  if (shape == "Lathe") return mesh_gen::Lathe(profile, segments);
  if (shape == "Sphere") return mesh_gen::Sphere(radius, rings, segments);
  if (shape == "Capsule") return mesh_gen::Capsule(radius, height, segments);
  if (shape == "Torus") return mesh_gen::Torus(radius, minor, segments, rings);
  return mesh_gen::Box(size);
}

void MeshShape::Deserialize(FieldReader& r) {
  r.Get("shape", shape);
  // Keep in step with Build: a shape added only there would be reported as unknown here.
  static const char* kShapes[] = {"Box",    "RoundedBox", "Cylinder", "Lathe",
                                  "Sphere", "Capsule",    "Torus"};
  bool known = false;
  for (const char* s : kShapes) known = known || shape == s;
  if (!known) r.Fail("unknown shape \"" + shape + "\"");
  r.Get("size", size);
  r.Get("radius", radius);
  r.Get("height", height);
  r.Get("minor", minor);
  // The default of 16 is steps around a full turn; a rounded edge is a quarter of one.
  if (!r.Get("segments", segments) && shape == "RoundedBox") segments = kRoundedBoxSegments;
  r.Get("rings", rings);
  r.Get("profile", profile);
  if (shape == "Lathe" && profile.size() < 2) r.Fail("a lathe needs a profile");
}

const MeshData& MeshCache::Get(const MeshShape& shape) {
  const std::string key = shape.Key();
  for (auto& [k, e] : meshes_) {
    if (k == key) return e->data;
  }
  // Each entry has its own allocation, so references returned earlier stay valid while meshes_
  // grows.
  auto e = std::make_unique<Entry>();
  e->data = shape.Build();
  meshes_.emplace_back(key, std::move(e));
  return meshes_.back().second->data;
}

// Ids are stored by shape key without the renderer, so a cache belongs with a single renderer.
MeshId MeshCache::Upload(const MeshShape& shape, Renderer& renderer) {
  const std::string key = shape.Key();
  for (auto& [k, id] : uploads_) {
    if (k == key) return id;
  }
  const MeshId id = renderer.UploadMesh(Get(shape));
  uploads_.emplace_back(key, id);
  return id;
}

// The mesh must not be null. A known pointer returns its old id without a look at the contents, so
// changed geometry needs a new mesh object.
MeshId MeshCache::Upload(const std::shared_ptr<const MeshData>& mesh, Renderer& renderer) {
  auto it = custom_.find(mesh.get());
  if (it != custom_.end()) {
    // An address alone proves nothing: if mesh A dies and B is allocated in its place, A's weak
    // pointer locks to null, differs from B, and the old upload is replaced.
    if (it->second.first.lock() == mesh) return it->second.second;
    renderer.FreeMesh(it->second.second);  // the address was reused by a new mesh
    custom_.erase(it);
  }
  const MeshId id = renderer.UploadMesh(*mesh);
  custom_.emplace(mesh.get(), std::make_pair(std::weak_ptr<const MeshData>(mesh), id));
  return id;
}

// The weak pointers do not keep meshes alive, but their uploads remain until this runs. Uploads
// made from shapes are not touched.
void MeshCache::ReleaseUnused(Renderer& renderer) {
  for (auto it = custom_.begin(); it != custom_.end();) {
    if (it->second.first.expired()) {
      renderer.FreeMesh(it->second.second);
      it = custom_.erase(it);
    } else {
      ++it;
    }
  }
}

void ReadMaterial(FieldReader& f, Material& material) {
  f.Get("color", material.baseColor);
  f.Get("shininess", material.shininess);
  f.Get("specular", material.specular);
  f.Get("emission", material.emission);
  f.Get("opacity", material.opacity);
  std::vector<std::string> flags;
  // Flags are added to those the material already has; a template cannot clear one.
  if (f.Get("flags", flags)) {
    for (const auto& name : flags) {
      if (name == "unlit")
        material.flags |= kMaterialUnlit;
      else if (name == "doubleSided")
        material.flags |= kMaterialDoubleSided;
      else if (name == "glass")
        material.flags |= kMaterialGlassHighlight;
      else if (name == "noShadowCast")
        material.flags |= kMaterialNoShadowCast;
      else if (name == "noShadowReceive")
        material.flags |= kMaterialNoShadowReceive;
      else
        f.Fail("unknown material flag \"" + name + "\"");
    }
  }
}

void MeshRenderer::Deserialize(FieldReader& f) {
  // Without a "mesh" entry the shape keeps its present values. The material is read from the
  // component's own fields, not from inside "mesh".
  if (const nlohmann::json* m = f.Raw("mesh")) {
    FieldReader r(*m, f.context(), "mesh");
    shape.Deserialize(r);
    r.Finish();
  }
  ReadMaterial(f, material);
}

}  // namespace plat
