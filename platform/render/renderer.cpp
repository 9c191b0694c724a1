/*
 * Stands in for a drawing renderer by keeping only a triangle count per mesh and a size per
 * texture in handle pools, and separately writes RGBA pixels to PNG files.
 */
#include "platform/render/renderer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <string>

#include "platform/core/log.h"

namespace plat {

MeshId NullRenderer::UploadMesh(const MeshData& mesh) {
  if (mesh.indices.empty() || mesh.vertices.empty()) return 0;
  return meshes_.Add(mesh.TriangleCount());
}

void NullRenderer::FreeMesh(MeshId id) { meshes_.Remove(id); }

TextureId NullRenderer::CreateTexture(int w, int h, const uint8_t* rgba, bool linearFilter) {
  if (w <= 0 || h <= 0) return 0;
  return textures_.Add({w, h});
}

bool NullRenderer::UpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* rgba) {
  const TextureSize* size = textures_.Get(id);
  // The lookup is tested first because a freed or unknown id gives null. The region may touch the
  // far edge: in a texture 64 wide, x = 60 with w = 4 passes, w = 5 fails.
  return size && rgba && x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= size->w && y + h <= size->h;
}

void NullRenderer::FreeTexture(TextureId id) { textures_.Remove(id); }

void NullRenderer::Render(const DrawList& list) { ++stats_.frames; }

bool WritePng(const std::filesystem::path& path, int w, int h, const std::vector<uint8_t>& rgba) {
  // Converting w first keeps the product out of int. A 2 x 2 image needs 16 bytes; extra bytes are
  // ignored.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
    Log::Error("cannot write " + path.string() + ": the image is empty or too short");
    return false;
  }
  if (!stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4)) {
    Log::Error("cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace plat
