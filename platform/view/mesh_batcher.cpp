/*
 * Sorts the frame's mesh parts into batches and draws each settled batch as one merged mesh. A
 * frame runs Begin, then Add for each part, then Finish. Add finds the part's nearest moving
 * ancestor and files it by anchor, cell and material; Finish compares each batch with the previous
 * frame and with its merged mesh, then rebuilds it, draws it or draws its parts singly. The frame
 * number stamped on nodes, parts and batches tells which were used in this frame.
 */
#include "platform/view/mesh_batcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace plat {
namespace {

// The slot fills the high half and the generation the low half, so a slot reused under a new
// generation gets a new key.
uint64_t KeyOf(const Tracked& t) {
  return (static_cast<uint64_t>(t.SlotIndex()) << 32) | t.SlotGeneration();
}

Mat4 LocalMatrix(const Transform& t) {
  return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Mat4(1.0f), t.localScale());
}

// Every float of a material in one row, compared and hashed by their bits.
constexpr size_t kMaterialFloats = 22;
using MaterialRow = std::array<uint32_t, kMaterialFloats>;
// Flags are not in the row and are compared separately. A float added to the material must be
// added here too, or parts differing only in it would be merged under one look.
MaterialRow Flatten(const Material& m) {
  const LiquidLook& l = m.liquid;
  const float values[kMaterialFloats] = {
      m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a, m.shininess,  m.specular,
      m.emission.r,  m.emission.g,  m.emission.b,  m.emission.a,  m.opacity,    l.bottomY,
      l.levelY,      l.topColor.r,  l.topColor.g,  l.topColor.b,  l.topColor.a, l.foamColor.r,
      l.foamColor.g, l.foamColor.b, l.foamColor.a, l.foamHeight};
  MaterialRow row;
  std::memcpy(row.data(), values, sizeof values);
  return row;
}

size_t Mix(size_t seed, uint64_t v) {
  return seed ^ (static_cast<size_t>(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Frames a merged group must keep the same parts before it is merged (again): waiting longer
// after each rebuild keeps a group that keeps changing from being merged every frame.
uint64_t SettleFrames(int builds) {
  // The wait doubles with each build up to a cap: 1 frame at first, 4 after one build, 8 after
  // two, 64 after five and 120 from the sixth on.
  return builds == 0 ? 1 : std::min<uint64_t>(uint64_t{2} << std::min(builds, 7), 120);
}

// Order counts: the same parts added in another order are a different membership.
template <class M>
bool SameMembers(const std::vector<M>& a, const std::vector<M>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].SameAs(b[i])) return false;
  }
  return true;
}

}  // namespace

bool SameMaterial(const Material& a, const Material& b) {
  return a.flags == b.flags && Flatten(a) == Flatten(b);
}

bool MeshBatcher::BatchKey::operator==(const BatchKey& o) const {
  return anchor == o.anchor && cell == o.cell && SameMaterial(material, o.material);
}

// Covers the same fields as the equality, with the floats taken as bits in both, so equal keys
// hash alike.
size_t MeshBatcher::BatchKeyHash::operator()(const BatchKey& k) const {
  size_t h = Mix(Mix(0, k.anchor), k.material.flags);
  for (uint32_t bits : Flatten(k.material)) h = Mix(h, bits);
  for (int i = 0; i < 3; ++i) h = Mix(h, static_cast<uint32_t>(k.cell[i]));
  return h;
}

// Batches stay in the map; those not stamped with the new frame number are dropped in Finish.
void MeshBatcher::Begin() {
  ++frame_;
  alone_.clear();
  stats_.batches = stats_.merged = stats_.alone = 0;
}

MeshBatcher::NodeState& MeshBatcher::Node(const GameObject& object) {
  const Transform& t = *object.transform();
  auto [it, fresh] = nodes_.try_emplace(KeyOf(object));
  NodeState& n = it->second;
  // Many parts share ancestors, so a node is compared once a frame and later calls reuse the
  // answer. The first sighting only records the transform, so movement shows from the second frame
  // on.
  if (n.seen == frame_) return n;
  if (!fresh && !n.moving) {
    n.moving = n.position != t.localPosition() || n.rotation != t.localRotation() ||
               n.scale != t.localScale();
  }
  n.position = t.localPosition();
  n.rotation = t.localRotation();
  n.scale = t.localScale();
  n.seen = frame_;
  return n;
}

MeshBatcher::PartState& MeshBatcher::Part(const MeshRenderer& part, MeshCache& meshes,
                                          Renderer& renderer) {
  auto [it, fresh] = parts_.try_emplace(KeyOf(part));
  PartState& p = it->second;
  if (fresh || !(p.shape == part.shape)) {
    p.shape = part.shape;
    p.mesh = meshes.Upload(part.shape, renderer);
    // The cache holds each entry behind its own pointer, so this address stays valid as the cache
    // grows.
    p.data = &meshes.Get(part.shape);
  }
  // A fresh state holds a default material, so it is not compared. Once set, the mark stays until
  // the part is pruned.
  if (!fresh && !p.lookChanges) p.lookChanges = !SameMaterial(p.material, part.material);
  p.material = part.material;
  p.seen = frame_;
  return p;
}

void MeshBatcher::Add(const MeshRenderer& part, MeshCache& meshes, Renderer& renderer) {
  const Transform& own = *part.transform();
  if (part.custom) {
    const MeshId id = meshes.Upload(part.custom, renderer);
    if (id) alone_.push_back({id, own.localToWorldMatrix(), part.material});
    return;
  }
  PartState& state = Part(part, meshes, renderer);
  if (!state.mesh) return;
  if (state.lookChanges) {
    alone_.push_back({state.mesh, own.localToWorldMatrix(), part.material});
    return;
  }
  // Up the tree to the first node that moves; everything on the way is still.
  Mat4 relative(1.0f);
  const GameObject* anchor = nullptr;
  // The loop stops before multiplying in the anchor's own matrix, so the result leads from part
  // space to anchor space. A part that itself moves is its own anchor with an identity matrix;
  // with no anchor, the product reaches world space.
  for (const GameObject* o = part.gameObject(); o; o = o->parent()) {
    if (Node(*o).moving) {
      anchor = o;
      break;
    }
    relative = LocalMatrix(*o->transform()) * relative;
  }
  BatchKey key;
  key.material = part.material;
  if (anchor) {
    key.anchor = KeyOf(*anchor);
  } else {
    // Still parts are grouped by the cell holding their origin: x = 1.4 falls in cell 0, 1.6 in
    // cell 1 and -0.2 in cell -1.
    key.cell = glm::ivec3(glm::floor(Vec3(relative[3]) / kCellSize));
  }
  auto [it, fresh] = batches_.try_emplace(key);
  Batch& batch = it->second;
  // The first part added in a frame clears the members left from before and takes the anchor's
  // matrix for all of them.
  if (batch.seen != frame_) {
    batch.seen = frame_;
    batch.current.clear();
    batch.anchorWorld = anchor ? anchor->transform()->localToWorldMatrix() : Mat4(1.0f);
  }
  batch.current.push_back(
      {KeyOf(part), state.mesh, state.data, relative, own.localToWorldMatrix()});
}

// Bakes every member's vertices into anchor space and uploads the result in place of the old mesh.
void MeshBatcher::Build(Batch& batch, Renderer& renderer) {
  MeshData merged;
  size_t vertices = 0, indices = 0;
  for (const Member& m : batch.current) {
    vertices += m.data->vertices.size();
    indices += m.data->indices.size();
  }
  merged.vertices.reserve(vertices);
  merged.indices.reserve(indices);
  for (const Member& m : batch.current) {
    const glm::mat3 linear(m.relative);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    const glm::mat3 normals = glm::inverseTranspose(linear);
    const auto base = static_cast<uint32_t>(merged.vertices.size());
    for (const Vertex& v : m.data->vertices) {
      const Vec3 n = normals * v.normal;
      const float len = glm::length(n);
      merged.vertices.push_back(
          {Vec3(m.relative * Vec4(v.position, 1.0f)), len > 0.0f ? n / len : v.normal});
    }
    // A mirroring scale turns the triangles inside out; swap two corners to keep them facing.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const auto& src = m.data->indices;
    // Indices are shifted by the vertices already merged: with base 10, triangle 0, 1, 2 becomes
    // 10, 11, 12, or 10, 12, 11 when mirrored.
    for (size_t i = 0; i + 2 < src.size(); i += 3) {
      merged.indices.push_back(base + src[i]);
      merged.indices.push_back(base + src[mirrored ? i + 2 : i + 1]);
      merged.indices.push_back(base + src[mirrored ? i + 1 : i + 2]);
    }
  }
  if (batch.mesh) renderer.FreeMesh(batch.mesh);
  batch.mesh = renderer.UploadMesh(merged);
  // This is a copy because Finish still needs the current members for drawing and for the next
  // frame's comparison.
  batch.built = batch.current;
  ++batch.builds;
  ++stats_.rebuilds;
}

void MeshBatcher::Finish(DrawList& list, Renderer& renderer) {
  auto emit = [&](const MeshItem& item) {
    (item.material.opacity < 1.0f ? list.transparent : list.opaque).push_back(item);
  };
  for (const MeshItem& item : alone_) emit(item);
  stats_.alone = static_cast<int>(alone_.size());
  for (auto it = batches_.begin(); it != batches_.end();) {
    Batch& b = it->second;
    const Material& material = it->first.material;
    // No part was added this frame, so the batch goes with its mesh. If it comes back, it starts
    // again with no builds counted.
    if (b.seen != frame_) {
      if (b.mesh) renderer.FreeMesh(b.mesh);
      it = batches_.erase(it);
      continue;
    }
    // New members restart both counters, while a moved anchor restarts only the second. A merged
    // mesh can thus follow a moving anchor without being rebuilt.
    if (!SameMembers(b.current, b.last)) b.sameSince = b.stillSince = frame_;
    if (b.anchorWorld != b.lastAnchorWorld) b.stillSince = frame_;
    b.lastAnchorWorld = b.anchorWorld;
    const bool still = frame_ - b.stillSince >= kStillFrames;
    const bool merge = b.current.size() > 1;
    // In a new batch's first frame the difference is 0, below the required 1, so its parts are
    // drawn singly; the merge can come a frame later.
    if (merge && !SameMembers(b.current, b.built) &&
        frame_ - b.sameSince >= SettleFrames(b.builds)) {
      Build(b, renderer);
    }
    // The merged mesh is used only while it matches the members exactly. Until a changed batch
    // settles, its parts are drawn singly at their own world matrices.
    if (merge && b.mesh && SameMembers(b.current, b.built)) {
      emit({b.mesh, b.anchorWorld, material, still});
      ++stats_.batches;
      stats_.merged += static_cast<int>(b.current.size());
    } else {
      for (const Member& m : b.current) emit({m.mesh, m.world, material, still});
      stats_.alone += static_cast<int>(b.current.size());
    }
    // Swapping reuses both vectors' storage; the next Add to this batch clears the old contents.
    std::swap(b.last, b.current);
    ++it;
  }
  if (frame_ % 120 == 0) Prune();
}

// Before frame 120 the limit is 0, which avoids unsigned wraparound. A pruned node or part loses
// its moving or changing mark and is judged anew when it returns.
void MeshBatcher::Prune() {
  // Objects not seen for a while are gone or hidden; their slots may come back as others.
  const uint64_t before = frame_ > 120 ? frame_ - 120 : 0;
  std::erase_if(nodes_, [&](const auto& e) { return e.second.seen < before; });
  std::erase_if(parts_, [&](const auto& e) { return e.second.seen < before; });
}

// The single parts' meshes are not freed here, since their ids come from the MeshCache.
void MeshBatcher::Release(Renderer& renderer) {
  for (auto& [key, b] : batches_) {
    if (b.mesh) renderer.FreeMesh(b.mesh);
  }
  batches_.clear();
  nodes_.clear();
  parts_.clear();
  alone_.clear();
}

}  // namespace plat
