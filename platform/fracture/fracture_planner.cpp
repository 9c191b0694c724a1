/*
 * Cuts greedily: the piece of largest volume is split by a seeded random plane near its centroid,
 * one half takes over its slot and the other is appended, until the count is reached. The lists of
 * pieces and volumes run in step by index.
 */
#include "platform/fracture/fracture_planner.h"

#include <algorithm>

#include "platform/fracture/convex_split.h"
#include "platform/fracture/fracture_random.h"

namespace plat {
namespace {

// Planes pass within this share of the piece's half extents around its centre.
constexpr float kCentreRegion = 0.3f;
constexpr int kTriesPerCut = 4;
// A half lighter than this share of its piece is a sliver: try another plane.
constexpr float kMinShare = 0.08f;

}  // namespace

std::vector<MeshData> SplitIntoPieces(const MeshData& mesh, int count, uint64_t seed) {
  std::vector<MeshData> pieces;
  std::vector<float> volumes;
  pieces.reserve(std::max(count, 1));
  volumes.reserve(std::max(count, 1));
  pieces.push_back(mesh);
  volumes.push_back(MeshVolume(mesh));
  FractureRandom rng(seed);
  while (static_cast<int>(pieces.size()) < count) {
    const size_t biggest = std::max_element(volumes.begin(), volumes.end()) - volumes.begin();
    const MeshData& piece = pieces[biggest];
    const float volume = volumes[biggest];
    if (volume <= 0.0f) break;
    Vec3 mn, mx;
    MeshAabb(piece, mn, mx);
    const Vec3 centre = MeshCentroid(piece);
    // A box 2 wide gives 0.3 here, so the plane's point lies within 0.3 of the centroid on that
    // axis.
    const Vec3 half = (mx - mn) * (0.5f * kCentreRegion);
    bool cut = false;
    for (int attempt = 0; attempt < kTriesPerCut && !cut; ++attempt) {
      const Vec3 normal = rng.Direction();
      const Vec3 offset(rng.Range(-1, 1) * half.x, rng.Range(-1, 1) * half.y,
                        rng.Range(-1, 1) * half.z);
      SplitResult halves = SplitConvexMesh(piece, SplitPlane::Through(centre + offset, normal));
      const float vf = MeshVolume(halves.front);
      const float vb = MeshVolume(halves.back);
      // For a piece of volume 10, a half below 0.8 is refused and the next try draws fresh
      // numbers.
      if (vf < kMinShare * volume || vb < kMinShare * volume) continue;
      // piece refers to this slot, so it is overwritten only once the try has succeeded and the
      // loop is about to end.
      pieces[biggest] = std::move(halves.front);
      volumes[biggest] = vf;
      pieces.push_back(std::move(halves.back));
      volumes.push_back(vb);
      cut = true;
    }
    // The same piece would be the biggest again, so the work stops with fewer pieces.
    if (!cut) break;
  }
  return pieces;
}

}  // namespace plat
