#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/depth_occluders.h"
#include "platform/render/gl_scenery_cache.h"
#include "platform/render/gl_shadow_map.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_rect.h"

namespace plat {

class Fingerprint;

struct GlRendererOptions {
  int shadowMapSize = 256;
  // On a software rasteriser, keep the pixels of still items (MeshItem::still) from frame to
  // frame and copy them in instead of drawing those items again.
  bool keepScenery = true;
};

// The current context draws on the CPU (llvmpipe, softpipe, swrast): every pixel costs CPU time.
bool IsSoftwareRasteriser();

// Forward renderer for OpenGL 3.3 core or OpenGL ES 3.0: the key light's shadow map, opaque
// items front to back, transparent items back to front, billboards, then the UI. On a software
// rasteriser the still items, and UI nothing moving covers, are kept as a picture between
// frames (GlSceneryCache): a frame copies it in, then draws only what moves over it.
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
    Vec3 lo{0.0f}, hi{0.0f};  // bounding box in model space
  };
  struct Texture {
    unsigned int name = 0;
    int w = 0, h = 0;
    uint32_t version = 0;  // counts changes to its pixels
  };
  // One compiled variant of the lit shader and its uniform locations.
  struct LitProgram {
    unsigned int program = 0;
    bool failed = false;
    uint64_t epoch = 0;  // the mesh pass whose shared uniforms it holds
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
  // Unlit, every mix of shadows, shiny, glass and liquid, then shiny lit per vertex; built
  // when first needed.
  static constexpr int kLitVariants = 18;
  // On a software rasteriser, moving items whose bounding sphere's radius on screen is at most
  // this share of the view's height are lit per vertex.
  static constexpr float kVertexLitRadius = 0.25f;
  // Triangles handed to a software rasteriser between flushes. Every flush wakes and joins
  // all of its threads, which with the driver's default count (one per core) costs more than
  // smaller pieces gain: the main screen's moving items take three flushes, not seven.
  static constexpr int kFlushTriangles = 4000;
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
    float depth;             // along the view, of the centre (transparent) or the far side (opaque)
    bool visible;            // false for a caster just out of view, drawn into the shadow map only
    bool kept = false;       // drawn into the scenery cache rather than every frame
    bool vertexLit = false;  // small and moving on a software rasteriser: lit per vertex
  };
  // Which items a mesh pass draws.
  enum class Subset { All, Kept, Live };
  enum class SceneryUse { None, Keep, Reuse };

  GlRenderer() = default;
  bool Init(std::string& error, const GlRendererOptions& options);
  bool BuildLit(int variant, std::string& error);
  void Queue(const DrawList& list, const Mat4& viewProj, const Vec3& forward);
  GlShadowMap::ViewCorners ShadowedView(const DrawList& list, const Mat4& camWorld) const;
  // Decides which still items go through the scenery cache this frame and whether it is
  // drawn anew or reused.
  SceneryUse PlanScenery(const DrawList& list, const Mat4& viewProj, const Vec3& forward,
                         bool shadowsOn);
  // The screen boxes of everything drawn over the kept picture this frame, and their union.
  void CollectLiveRects(const DrawList& list, const Mat4& viewProj);
  // Which runs of UI triangles can go into the scenery cache: those that nothing moving and no
  // UI drawn after the cache could cover. Adds them to the cache's fingerprint.
  int PlanUi(const DrawList& list, Fingerprint& f);
  void MeshPass(const DrawList& list, const Mat4& view, const Mat4& viewProj, bool shadowsOn,
                Subset subset);
  // Null when the variant failed to build.
  LitProgram* UseLit(const Material& mat, bool transparent, bool vertexLit);
  void DrawItem(const Queued& q, bool transparent);
  void BlobPass(const DrawList& list, const Mat4& viewProj);
  void ParticlePass(const DrawList& list, const Mat4& viewProj);
  // Adds a quad of two triangles around center, spanning +-halfU and +-halfV.
  void AppendQuad(const Vec3& center, const Vec3& halfU, const Vec3& halfV, const Color& color);
  void UseParticleProgram(const Mat4& viewProj, const StreamBuffer& buffer);
  void UiPass(const DrawList& list, Subset subset, bool upsideDown);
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
  int uiToClip_ = -1, uiTexture_ = -1;
  GlShadowMap shadowMap_;
  GlSceneryCache scenery_;
  DepthOccluders occluders_;  // the kept scenery's depth, for moving items hidden behind it
  // Triangles of one UI batch, drawn into the scenery cache or every frame.
  struct UiRun {
    uint32_t batch, first, count;
    bool kept;
  };
  std::vector<UiRun> uiRuns_;   // the frame's UI in drawing order, when the cache is in use
  std::vector<UiRun> uiDraws_;  // what one UI pass draws
  std::vector<ScreenRect> liveRects_, uiLater_;
  ScreenRect liveArea_;  // where this frame draws over the kept picture
  Mat4 proj_{1.0f};
  bool sceneryOn_ = false;
  uint64_t lastSceneryKey_ = 0;  // the still picture of the frame before
  int unflushedTriangles_ = 0;
  uint64_t uniformEpoch_ = 0;  // counts mesh passes
  unsigned int whiteTexture_ = 0;
  StreamBuffer particleBuffer_, blobBuffer_, uiBuffer_;

  // Reused every frame so drawing allocates nothing once warmed up.
  std::vector<Queued> opaqueQueue_, transparentQueue_;
  std::vector<ShadowCaster> casters_;
  std::vector<float> particleVertices_;
};

}  // namespace plat
