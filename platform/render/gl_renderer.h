#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_shadow_map.h"
#include "platform/render/renderer.h"

namespace plat {

struct GlRendererOptions {
  int shadowMapSize = 256;
};

// Forward renderer for OpenGL 3.3 core or OpenGL ES 3.0: the key light's shadow map, opaque
// items front to back, transparent items back to front, billboards, then the UI.
class GlRenderer final : public Renderer {
 public:
  // Needs the window's context to be current; returns nullptr and the reason otherwise.
  static std::unique_ptr<GlRenderer> Create(std::string& error,
                                            const GlRendererOptions& options = {});
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  MeshId UploadMesh(const MeshData& mesh) override;
  void FreeMesh(MeshId id) override;
  TextureId CreateTexture(int w, int h, const uint8_t* rgba, bool linearFilter) override;
  bool UpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* rgba) override;
  void FreeTexture(TextureId id) override;
  void Render(const DrawList& list) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override;
  const RenderStats& Stats() const override { return stats_; }

  bool IsGles() const { return gles_; }
  int Samples() const { return samples_; }
  // llvmpipe and friends: every pixel costs CPU time, so multisampling is dear.
  bool IsSoftware() const { return software_; }
  const std::string& DriverName() const { return driverName_; }

 private:
  struct Mesh {
    unsigned int vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    Vec3 center{0.0f};  // bounding sphere in model space
    float radius = 0.0f;
  };
  struct Texture {
    unsigned int name = 0;
    int w = 0, h = 0;
  };
  // One compiled variant of the lit shader and its uniform locations.
  struct LitProgram {
    unsigned int program = 0;
    bool failed = false;
    uint64_t frame = 0;  // the frame whose shared uniforms it holds
    int viewProj, model, normalMat, worldToShadow, normalBias, cameraPos, view, toLight, lightColor,
        ambient, rim, base, emission, highlight, shadowMap, shadow, liquid, liquidTop, foam;
  };
  // Shared by every item of a frame; set on each variant the first time it is used.
  struct FrameUniforms {
    Mat4 view{1.0f}, viewProj{1.0f}, worldToShadow{1.0f};
    Vec3 cameraPos{0.0f}, toLight{0.0f, 1.0f, 0.0f}, lightColor{1.0f}, ambient{0.5f};
    float rim = 0.0f, normalBias = 0.0f, depthBias = 0.0f, sharpness = 0.0f, shadowStrength = 0.0f;
    bool shadows = false;
  };
  // Unlit, then every mix of shadows, shiny, glass and liquid; built when first needed.
  static constexpr int kLitVariants = 17;
  struct StreamBuffer {
    unsigned int vao = 0, vbo = 0;
    size_t capacity = 0;
  };
  // One item of the opaque or transparent pass.
  struct Queued {
    const MeshItem* item;
    const Mesh* mesh;
    Vec3 center;  // bounding sphere in the world
    float radius;
    float depth;   // along the view, of the centre (transparent) or the far side (opaque)
    bool visible;  // false for a caster just out of view, drawn into the shadow map only
  };

  GlRenderer() = default;
  bool Init(std::string& error, const GlRendererOptions& options);
  bool BuildLit(int variant, std::string& error);
  void Queue(const DrawList& list, const Mat4& viewProj, const Vec3& forward);
  GlShadowMap::ViewCorners ShadowedView(const DrawList& list, const Mat4& camWorld) const;
  void MeshPass(const DrawList& list, const Mat4& view, const Mat4& viewProj, bool shadowsOn);
  // Null when the variant failed to build.
  LitProgram* UseLit(const Material& mat, bool transparent);
  void DrawItem(const Queued& q, bool transparent);
  void BlobPass(const DrawList& list, const Mat4& viewProj);
  void ParticlePass(const DrawList& list, const Mat4& viewProj);
  // Adds a quad of two triangles around center, spanning +-halfU and +-halfV.
  void AppendQuad(const Vec3& center, const Vec3& halfU, const Vec3& halfV, const Color& color);
  void UseParticleProgram(const Mat4& viewProj, const StreamBuffer& buffer);
  void UiPass(const DrawList& list);
  void Upload(StreamBuffer& buffer, const void* data, size_t bytes);

  bool gles_ = false, software_ = false;
  int samples_ = 0;
  std::string driverName_;
  HandlePool<Mesh> meshes_;
  HandlePool<Texture> textures_;
  RenderStats stats_;
  int frameWidth_ = 0, frameHeight_ = 0;

  LitProgram lit_[kLitVariants]{};
  FrameUniforms frameU_;
  LitProgram* currentLit_ = nullptr;
  unsigned int particleProgram_ = 0, uiProgram_ = 0;
  int particleViewProj_ = -1, particleTexture_ = -1, particleRound_ = -1;
  int uiViewport_ = -1, uiTexture_ = -1;
  GlShadowMap shadowMap_;
  unsigned int whiteTexture_ = 0;
  StreamBuffer particleBuffer_, blobBuffer_, uiBuffer_;

  // Reused every frame so drawing allocates nothing once warmed up.
  std::vector<Queued> opaqueQueue_, transparentQueue_;
  std::vector<ShadowCaster> casters_;
  std::vector<float> particleVertices_;
};

}  // namespace plat
