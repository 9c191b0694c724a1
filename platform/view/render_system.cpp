/*
 * Turns the current scene into one draw list and hands it to the renderer, either at each frame's
 * end or on request. Both routes go through Build, which copies the lighting, batches the enabled
 * meshes and then lets the contributors append. The list, mesh cache and batcher persist between
 * frames, so Build starts by emptying the list.
 */
#include "platform/view/render_system.h"

#include "platform/render/gl_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/view/camera.h"

namespace plat {

void SceneLighting::Deserialize(FieldReader& f) {
  f.Get("clearColor", clearColor);
  f.Get("ambient", ambient);
  f.Get("rimLight", rimLight);
  f.Get("lightDirection", light.direction);
  f.Get("lightColor", light.color);
  f.Get("lightIntensity", light.intensity);
  f.Get("shadows", light.shadows);
  f.Get("shadowSoftness", light.shadowSoftness);
  f.Get("shadowStrength", light.shadowStrength);
  f.Get("shadowCenter", light.shadowCenter);
  f.Get("shadowRadius", light.shadowRadius);
}

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer, bool drawEveryFrame)
    : renderer_(std::move(renderer)), drawEveryFrame_(drawEveryFrame) {
  // The cast gives null for a renderer that isn't GlRenderer, and shadows then stay allowed.
  auto* gl = dynamic_cast<GlRenderer*>(renderer_.get());
  // A software rasteriser spends a third of a frame on the shadow map; it goes without.
  shadowsAllowed_ = !(gl && gl->IsSoftware());
}

// Runs before the members are destroyed, so the batcher still has a live renderer to release
// through.
RenderSystem::~RenderSystem() { batcher_.Release(*renderer_); }

void RenderSystem::Build() {
  Engine& engine = Engine::Current();
  list_.Clear();
  meshes_.ReleaseUnused(*renderer_);
  if (SceneLighting* l = engine.scene().FindObjectOfType<SceneLighting>()) {
    list_.clearColor = l->clearColor;
    list_.ambient = l->ambient;
    list_.rimLight = l->rimLight;
    list_.light = l->light;
  }
  // Must follow the copy of the scene's light, which would otherwise turn shadows back on.
  if (!shadowsAllowed_) list_.light.shadows = false;
  if (Camera* cam = Camera::main()) {
    list_.camera = cam->View(drawableW_, drawableH_);
    batcher_.Begin();
    for (MeshRenderer* m : engine.scene().FindObjectsOfType<MeshRenderer>()) {
      if (m->isActiveAndEnabled()) batcher_.Add(*m, meshes_, *renderer_);
    }
    batcher_.Finish(list_, *renderer_);
  } else {
    // Without a camera no mesh is batched, but contributors still run and need the viewport size.
    list_.camera.viewportWidth = drawableW_;
    list_.camera.viewportHeight = drawableH_;
  }
  for (auto& c : contributors_) c(list_, *renderer_);
}

void RenderSystem::DrawNow() {
  Build();
  renderer_->Render(list_);
}

void RenderSystem::EndFrame() {
  if (drawEveryFrame_) DrawNow();
}

}  // namespace plat
