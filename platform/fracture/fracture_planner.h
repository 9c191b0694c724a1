#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/mesh_gen.h"

namespace plat {

// Cuts a closed convex mesh into `count` convex pieces by planes through the middle of the
// biggest piece left, each plane turned at random by `seed`. Fewer pieces come back only when
// a piece is too thin to cut. The pieces keep the mesh's own coordinates.
std::vector<MeshData> SplitIntoPieces(const MeshData& mesh, int count, uint64_t seed);

}  // namespace plat
