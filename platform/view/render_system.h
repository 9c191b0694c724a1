#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"
#include "platform/view/mesh_batcher.h"
#include "platform/view/mesh_renderer.h"

namespace plat {

// The scene's light and background.
// Template fields: "clearColor", "ambient", "rimLight", "lightDirection", "lightColor",
// "lightIntensity", "shadows", "shadowSoftness", "shadowStrength", "shadowCenter",
// "shadowRadius".
class SceneLighting : public Component {
 public:
  OLF_COMPONENT(SceneLighting)
  Color clearColor{0.965f, 0.890f, 0.847f, 1.0f};
  Color ambient{0.50f, 0.46f, 0.50f, 1.0f};
  float rimLight = 0.25f;
  KeyLight light;
  void Deserialize(FieldReader& fields) override;
};

// Builds each frame's draw list from the scene and hands it to the renderer.
class RenderSystem : public EngineSystem {
 public:
  // Adds to the draw list after the scene's meshes (particles, the UI).
  using Contributor = std::function<void(DrawList&, Renderer&)>;

  explicit RenderSystem(std::unique_ptr<Renderer> renderer, bool drawEveryFrame);
  ~RenderSystem() override;

  Renderer& renderer() { return *renderer_; }
  MeshCache& meshes() { return meshes_; }
  void AddContributor(Contributor c) { contributors_.push_back(std::move(c)); }
  void SetDrawableSize(int w, int h) { drawableW_ = w; drawableH_ = h; }
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }

  // Builds and renders the current scene now (a screenshot on a headless run does this).
  void DrawNow();
  const DrawList& lastList() const { return list_; }
  const MeshBatcher::Stats& batchStats() const { return batcher_.stats(); }
  void EndFrame() override;

 private:
  void Build();

  std::unique_ptr<Renderer> renderer_;
  bool drawEveryFrame_;
  bool shadowsAllowed_ = true;
  MeshCache meshes_;
  MeshBatcher batcher_;
  std::vector<Contributor> contributors_;
  DrawList list_;
  int drawableW_ = 540, drawableH_ = 960;
};

}  // namespace plat
