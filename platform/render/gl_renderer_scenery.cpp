// How a frame uses the scenery cache: which still items and UI go into it, and whether it is
// drawn anew or reused.
#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <limits>

#include "platform/render/fingerprint.h"

namespace plat {

GlRenderer::SceneryUse GlRenderer::PlanScenery(const DrawList& list, const Mat4& viewProj,
                                               const Vec3& forward, bool shadowsOn) {
  for (Queued& q : opaqueQueue_) q.kept = false;
  for (Queued& q : transparentQueue_) q.kept = false;
  uiKept_.assign(list.ui.batches.size(), 0);
  // Moving casters would change the shadows on the still items.
  if (!sceneryOn_ || !scenery_.Available() || shadowsOn) {
    lastSceneryKey_ = 0;
    return SceneryUse::None;
  }
  // See-through scenery is kept only when everything that moves lies in front of it, since
  // it blends over what is behind. Depths along the view come from the items' boxes.
  const Vec3& eye = list.camera.position;
  auto span = [&](const Queued& q) {
    Vec2 range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    for (int i = 0; i < 8; ++i) {
      const Vec3& lo = q.mesh->lo;
      const Vec3& hi = q.mesh->hi;
      const Vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
      const float d = glm::dot(Vec3(q.item->model * Vec4(corner, 1.0f)) - eye, forward);
      range = Vec2(std::min(range.x, d), std::max(range.y, d));
    }
    return range;
  };
  float liveFar = -std::numeric_limits<float>::infinity();
  for (const Queued& q : opaqueQueue_) {
    if (q.visible && !q.item->still) liveFar = std::max(liveFar, span(q).y);
  }
  for (const Queued& q : transparentQueue_) {
    if (!q.item->still) liveFar = std::max(liveFar, span(q).y);
  }
  for (const ShadowBlob& b : list.blobs) {
    liveFar = std::max(liveFar, glm::dot(b.center - eye, forward) + b.radius);
  }
  for (const ParticleBatch& batch : list.particles) {
    for (const Particle& p : batch.particles) {
      liveFar = std::max(liveFar, glm::dot(p.position - eye, forward) + p.size);
    }
  }

  Fingerprint f;
  const CameraView& cam = list.camera;
  f.Add(cam.position);
  f.Add(cam.rotation);
  f.Add(cam.fovY);
  f.Add(cam.nearPlane);
  f.Add(cam.farPlane);
  f.Add(cam.viewportWidth);
  f.Add(cam.viewportHeight);
  f.Add(list.clearColor);
  f.Add(list.ambient);
  f.Add(list.rimLight);
  f.Add(list.light.direction);
  f.Add(list.light.color);
  f.Add(list.light.intensity);
  int kept = 0;
  auto print = [](const Queued& q) {
    Fingerprint item;
    item.Add(q.item->mesh);
    item.Add(q.item->model);
    item.Add(q.item->material);
    return item.value();
  };
  // Opaque items may come in any order (moving items reshuffle the sort), which does not
  // change the picture; see-through ones blend in the order drawn.
  uint64_t opaqueSum = 0;
  for (Queued& q : opaqueQueue_) {
    if (!q.visible || !q.item->still) continue;
    q.kept = true;
    ++kept;
    opaqueSum += print(q);
  }
  f.Add(opaqueSum);
  for (Queued& q : transparentQueue_) {
    if (!q.item->still || !(span(q).x > liveFar)) continue;
    q.kept = true;
    ++kept;
    f.Add(print(q));
  }
  kept += PlanUi(list, viewProj, f);
  stats_.keptItems = kept;
  const uint64_t key = kept > 0 ? f.value() : 0;
  if (key == 0) {
    lastSceneryKey_ = 0;
    return SceneryUse::None;
  }
  if (scenery_.Holds(key, cam.viewportWidth, cam.viewportHeight)) return SceneryUse::Reuse;
  // A picture is kept once it has been the same two frames running, so a moving camera does
  // not pay for keeping pictures it never reuses.
  const bool settled = key == lastSceneryKey_;
  lastSceneryKey_ = key;
  return settled ? SceneryUse::Keep : SceneryUse::None;
}

int GlRenderer::PlanUi(const DrawList& list, const Mat4& viewProj, Fingerprint& f) {
  const UiList& ui = list.ui;
  if (ui.batches.empty()) return 0;
  const int w = list.camera.viewportWidth, h = list.camera.viewportHeight;
  // Everything that moves may show anywhere in its box, and UI over it is drawn every frame.
  liveRects_.clear();
  for (const Queued& q : opaqueQueue_) {
    if (q.visible && !q.kept) {
      liveRects_.push_back(ProjectBox(viewProj, q.item->model, q.mesh->lo, q.mesh->hi, w, h));
    }
  }
  for (const Queued& q : transparentQueue_) {
    if (!q.kept) {
      liveRects_.push_back(ProjectBox(viewProj, q.item->model, q.mesh->lo, q.mesh->hi, w, h));
    }
  }
  const Mat4 identity(1.0f);
  for (const ShadowBlob& b : list.blobs) {
    const Vec3 r(b.radius * 1.5f);
    liveRects_.push_back(ProjectBox(viewProj, identity, b.center - r, b.center + r, w, h));
  }
  for (const ParticleBatch& batch : list.particles) {
    if (batch.particles.empty()) continue;
    Vec3 lo(batch.particles[0].position), hi(lo);
    for (const Particle& p : batch.particles) {
      lo = glm::min(lo, p.position - Vec3(p.size));
      hi = glm::max(hi, p.position + Vec3(p.size));
    }
    liveRects_.push_back(ProjectBox(viewProj, identity, lo, hi, w, h));
  }

  int kept = 0;
  uiLater_.clear();
  const auto vertexCount = static_cast<uint32_t>(ui.vertices.size());
  for (size_t i = 0; i < ui.batches.size(); ++i) {
    const UiBatch& b = ui.batches[i];
    if (b.vertexCount == 0 || b.firstVertex >= vertexCount) continue;
    const uint32_t count = std::min(b.vertexCount, vertexCount - b.firstVertex);
    ScreenRect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (uint32_t v = b.firstVertex; v < b.firstVertex + count; ++v) {
      const Vec2& p = ui.vertices[v].position;
      r.x0 = std::min(r.x0, p.x - 1.0f);
      r.y0 = std::min(r.y0, p.y - 1.0f);
      r.x1 = std::max(r.x1, p.x + 1.0f);
      r.y1 = std::max(r.y1, p.y + 1.0f);
    }
    if (b.clip) {
      r.x0 = std::max(r.x0, static_cast<float>(b.scissor.x));
      r.y0 = std::max(r.y0, static_cast<float>(b.scissor.y));
      r.x1 = std::min(r.x1, static_cast<float>(b.scissor.x + b.scissor.width));
      r.y1 = std::min(r.y1, static_cast<float>(b.scissor.y + b.scissor.height));
    }
    // Kept UI is drawn before all that is drawn every frame, so nothing of that may cover it.
    bool keep = true;
    for (const ScreenRect& live : liveRects_) keep = keep && !live.Overlaps(r);
    for (const ScreenRect& later : uiLater_) keep = keep && !later.Overlaps(r);
    if (!keep) {
      uiLater_.push_back(r);
      continue;
    }
    uiKept_[i] = 1;
    ++kept;
    const Texture* t = textures_.Get(b.texture);
    f.Add(i);
    f.Add(b.texture);
    f.Add(t ? t->version : 0u);
    f.Add(b.clip);
    f.Add(b.scissor);
    f.Add(ui.vertices.data() + b.firstVertex, count * sizeof(UiVertex));
  }
  return kept;
}

}  // namespace plat
