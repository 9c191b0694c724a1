#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/mesh_gen.h"
#include "platform/scene/component.h"

namespace plat {

class GameObject;
class Rigidbody;

// A breakable convex piece. Demolish replaces it by convex fragments one depth deeper, each
// with its own mesh, convex collider and body on the piece's own layer, held by the
// FractureManager and named "<name>_<n>" so whatever the name says (a material's name) stays.
// The mesh is the object's MeshRenderer's (its run-time mesh, else its shape).
// Template fields: "fragmentCount" (default 4), "maxDepth" (0: no limit), "seed",
// "simulate" (default true: Initialize gives a piece without a body its own).
class Fracture : public Component {
 public:
  OLF_COMPONENT(Fracture)

  // Pieces one demolition makes.
  int fragmentCount = 4;
  // Pieces at this depth are not demolished any more; 0 leaves the depth open.
  int maxDepth = 0;
  uint64_t seed = 1;
  bool simulate = true;

  bool initialized() const { return initialized_; }
  // Takes the mesh, measures the piece and, when simulated, gives it a convex collider and a
  // dynamic body of its own if it has none. Once only.
  void Initialize();
  // Replaces the piece by its fragments (initialising it first) and returns them; nothing
  // when the piece is gone, already demolished, at its depth limit or has no mesh.
  std::vector<GameObject*> Demolish();
  // Cuts the next demolition's fragments now, so Demolish only builds the objects.
  void Prepare();

  // How many times this piece's lineage has been split.
  int currentDepth() const { return depth_; }
  // Length of the diagonal of the piece's box in the world; 0 until initialised.
  float boundsSize() const { return boundsSize_; }
  // The piece's mesh in its own coordinates; null before it is known.
  const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }

  void Deserialize(FieldReader& fields) override;

 private:
  bool TakeMesh();
  void Measure();
  // The piece's volume in the world.
  float WorldVolume();
  // The piece's part of the volume of every piece that moves with the body.
  float ShareOfBody(const Rigidbody& rb);
  struct ParentBody {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    Vec3 velocity{0.0f};
  };
  GameObject* BuildFragment(const MeshData& local, int index, float volumeShare,
                            const ParentBody& parent);

  bool initialized_ = false;
  bool demolished_ = false;
  int depth_ = 0;
  float boundsSize_ = 0.0f;
  std::shared_ptr<const MeshData> mesh_;
  std::vector<MeshData> prepared_;
  int preparedCount_ = 0;
  uint64_t preparedSeed_ = 0;
};

}  // namespace plat
