#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/mesh_gen.h"
#include "platform/view/mesh_renderer.h"

namespace plat {

class GameObject;
class Renderer;

// Draws the parts that keep still relative to each other and share a material as one mesh,
// since a software rasteriser pays dearly for every draw and a figure is built of dozens of
// small parts. A node whose own position, rotation or scale is seen to change becomes an
// anchor for good: the still parts under it are merged in its space and follow its world
// matrix, so animated limbs, tools and whole figures move as before. A part whose material
// changes (a colour tween, a liquid level) and run-time meshes are drawn on their own.
class MeshBatcher {
 public:
  struct Stats {
    int batches = 0;   // merged meshes drawn in the last frame
    int merged = 0;    // parts drawn through them
    int alone = 0;     // parts drawn on their own
    int rebuilds = 0;  // merged meshes made since the start
  };

  // Parts closer than this share a batch when no moving node holds them.
  static constexpr float kCellSize = 1.5f;
  // Frames a batch must keep its place and parts before its draws are marked still.
  static constexpr uint64_t kStillFrames = 30;

  MeshBatcher() = default;
  MeshBatcher(const MeshBatcher&) = delete;
  MeshBatcher& operator=(const MeshBatcher&) = delete;

  void Begin();
  // One active part to draw this frame; its shape is uploaded through meshes on first use.
  void Add(const MeshRenderer& part, MeshCache& meshes, Renderer& renderer);
  // Puts this frame's draws into the list and frees the merged meshes nobody uses any more.
  void Finish(DrawList& list, Renderer& renderer);
  // Frees every merged mesh.
  void Release(Renderer& renderer);

  const Stats& stats() const { return stats_; }

 private:
  struct NodeState {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    uint64_t seen = 0;
    bool moving = false;
  };
  struct PartState {
    MeshShape shape;
    MeshId mesh = 0;
    const MeshData* data = nullptr;
    Material material;
    uint64_t seen = 0;
    bool lookChanges = false;
  };
  struct Member {
    uint64_t part = 0;
    MeshId mesh = 0;
    const MeshData* data = nullptr;
    Mat4 relative{1.0f};  // from the part to its anchor
    Mat4 world{1.0f};

    bool SameAs(const Member& o) const {
      return part == o.part && mesh == o.mesh && relative == o.relative;
    }
  };
  struct BatchKey {
    uint64_t anchor = 0;  // 0: no moving node above, the batch lives in world space
    glm::ivec3 cell{0};
    Material material;

    bool operator==(const BatchKey& o) const;
  };
  struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const;
  };
  struct Batch {
    std::vector<Member> current, last, built;  // this frame, the frame before, the merged mesh
    Mat4 anchorWorld{1.0f}, lastAnchorWorld{1.0f};
    MeshId mesh = 0;
    uint64_t seen = 0;
    uint64_t sameSince = 0;   // first frame of the current membership
    uint64_t stillSince = 0;  // first frame of the current membership and place
    int builds = 0;
  };

  NodeState& Node(const GameObject& object);
  PartState& Part(const MeshRenderer& part, MeshCache& meshes, Renderer& renderer);
  void Build(Batch& batch, Renderer& renderer);
  void Prune();

  uint64_t frame_ = 0;
  std::unordered_map<uint64_t, NodeState> nodes_;
  std::unordered_map<uint64_t, PartState> parts_;
  std::unordered_map<BatchKey, Batch, BatchKeyHash> batches_;
  std::vector<MeshItem> alone_;
  Stats stats_;
};

// Material equality, bit for bit.
bool SameMaterial(const Material& a, const Material& b);

}  // namespace plat
