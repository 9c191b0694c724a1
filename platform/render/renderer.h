#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/handle_pool.h"
#include "platform/render/mesh_gen.h"

namespace plat {

// What the last Render() did, for benchmarks and the debug overlay.
struct RenderStats {
  uint64_t frames = 0;
  int drawCalls = 0;
  int triangles = 0;
  int keptItems = 0;      // still items and UI batches shown from pixels kept from before
  int occludedItems = 0;  // moving items not drawn, being wholly behind the kept ones
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Returns 0 for an empty mesh.
  virtual MeshId UploadMesh(const MeshData& mesh) = 0;
  virtual void FreeMesh(MeshId id) = 0;

  // rgba is w*h*4 bytes, top row first; null leaves the texture blank.
  virtual TextureId CreateTexture(int w, int h, const uint8_t* rgba, bool linearFilter) = 0;
  // Replaces a w*h region at (x, y) from the top-left; false for an unknown id or a region
  // outside the texture.
  virtual bool UpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* rgba) = 0;
  virtual void FreeTexture(TextureId id) = 0;

  virtual void Render(const DrawList& list) = 0;

  // The frame just rendered, top row first; call it before the window swaps buffers.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) = 0;

  virtual const RenderStats& Stats() const = 0;
};

// Keeps ids as a real renderer would and draws nothing; the headless game runs on it.
class NullRenderer final : public Renderer {
 public:
  MeshId UploadMesh(const MeshData& mesh) override;
  void FreeMesh(MeshId id) override;
  TextureId CreateTexture(int w, int h, const uint8_t* rgba, bool linearFilter) override;
  bool UpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* rgba) override;
  void FreeTexture(TextureId id) override;
  void Render(const DrawList& list) override;
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  const RenderStats& Stats() const override { return stats_; }

  size_t MeshCount() const { return meshes_.Size(); }
  size_t TextureCount() const { return textures_.Size(); }

 private:
  struct TextureSize {
    int w = 0, h = 0;
  };
  HandlePool<size_t> meshes_;  // triangle count
  HandlePool<TextureSize> textures_;
  RenderStats stats_;
};

// Writes w*h RGBA pixels, top row first; logs and returns false on failure.
bool WritePng(const std::filesystem::path& path, int w, int h, const std::vector<uint8_t>& rgba);

}  // namespace plat
