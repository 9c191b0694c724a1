/*
 * Turns a DrawList into OpenGL draw calls, one frame per Render, and owns the meshes, textures,
 * programs and stream buffers they use. Render first fills an opaque and a transparent queue; the
 * shadow map, the optional kept picture and the mesh pass read those queues, so queuing comes
 * first. A mesh pass puts its shared uniforms in frameU_ and raises uniformEpoch_, and a shader
 * variant receives them when it is first used in that pass. Blobs, particles and UI stream their
 * vertices through one upload routine. The passes share GL state, so a change to depth writes,
 * culling or the bound program in one can show up in the next.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/gl_shaders.h"

namespace plat {
namespace {

static_assert(sizeof(Vertex) == 24, "mesh vertices are uploaded as six packed floats");
static_assert(sizeof(UiVertex) == 32, "UI vertices are uploaded as eight packed floats");

// Gives a 36-byte stride. AppendQuad pushes values in this order, and Init's attribute pointers
// start at floats 0, 3 and 5, so the three places must change together.
constexpr int kParticleFloats = 9;  // position 3, uv 2, colour 4
// These bits form the index into lit_, shifted up by one because index 0 is the unlit variant:
// shadows plus shiny is 1 + (1 | 2) = 4. A new bit would double the mixes and move the per-vertex
// variant and the size of the table.
constexpr int kShadowsBit = 1, kShinyBit = 2, kGlassBit = 4, kLiquidBit = 8;
// After the unlit variant and the sixteen mixes of the bits above.
constexpr int kVertexLitVariant = 17;

// The lit shader works on squared sRGB values and takes the square root at the end.
Vec3 ToLinear(const Color& c) { return Vec3(c) * Vec3(c); }

// Undoes the numbering of LitVariant to get the shader's defines: variant 4 has bits 3, so it gets
// SHADOWS and SHINY. Variant 1 has no bits and gets an empty string, the plain lit shader.
std::string LitDefines(int variant) {
  if (variant == 0) return "#define UNLIT\n";
  if (variant == kVertexLitVariant) return "#define VERTEX_LIT\n";
  const int bits = variant - 1;
  std::string d;
  if (bits & kShadowsBit) d += "#define SHADOWS\n";
  if (bits & kShinyBit) d += "#define SHINY\n";
  if (bits & kGlassBit) d += "#define GLASS\n";
  if (bits & kLiquidBit) d += "#define LIQUID\n";
  return d;
}

// Tests run from the strongest rule to the weakest: unlit beats everything, then per-vertex
// lighting, then a mix of bits. An opaque glass item that receives shadows gives 1 + 2 + 4 = 7 and
// so variant 8; a liquid with no specular and no glass flag gives variant 9.
int LitVariant(const Material& mat, bool shadows, bool transparent, bool vertexLit) {
  const uint32_t flags = mat.flags;
  if (flags & kMaterialUnlit) return 0;
  const bool glass = (flags & kMaterialGlassHighlight) != 0;
  // A liquid's shadow-map image is uncut, so its surface would shadow itself; see-through
  // things are not in the map at all and would cost much for a shadow hardly seen.
  const bool receives =
      shadows && !transparent && !(flags & (kMaterialNoShadowReceive | kMaterialLiquid));
  // Per vertex there is no shadow lookup, and no way to light the back of a double face.
  if (vertexLit && !receives && mat.specular > 0.0f &&
      !(flags & (kMaterialDoubleSided | kMaterialGlassHighlight | kMaterialLiquid))) {
    return kVertexLitVariant;
  }
  int bits = 0;
  if (receives) bits |= kShadowsBit;
  // Glass brings shiny along even when specular is 0, so GLASS is never picked without SHINY.
  if (glass || mat.specular > 0.0f) bits |= kShinyBit;
  if (glass) bits |= kGlassBit;
  if (flags & kMaterialLiquid) bits |= kLiquidBit;
  return 1 + bits;
}

int Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

void SetMat4(int location, const Mat4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

// Columns 0 to 2 hold the model's axes, and their longest length tells how far a bounding sphere
// can grow. With scales 1, 2 and 3 the result is 3, so a radius of 0.5 becomes 1.5 whichever way
// the item is turned.
float MaxScale(const Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

bool IsSoftwareRasteriser() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                  std::strstr(name, "swrast"));
}

// When Init fails, the unique_ptr destroys a half-built renderer. The destructor therefore has to
// cope with names that are still 0, and the context must still be current at that point.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error,
                                               const GlRendererOptions& options) {
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  if (!renderer->Init(error, options)) return nullptr;
  return renderer;
}

bool GlRenderer::Init(std::string& error, const GlRendererOptions& options) {
  gles_ = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  // Versions are major times ten plus minor, so a desktop context of 31 is below 33 and is
  // reported as 3.1.
  if (version < (gles_ ? 30 : 33)) {
    error = std::string("OpenGL ") + (gles_ ? "ES 3.0" : "3.3") + " is needed, the context has " +
            std::to_string(version / 10) + "." + std::to_string(version % 10);
    return false;
  }
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  driverName_ = name ? name : "";
  software_ = IsSoftwareRasteriser();
  // GL_SAMPLES describes the framebuffer bound at the time, so the window's own is bound before
  // asking.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLES, &samples_);
  if (!gles_ && samples_ > 1) glEnable(GL_MULTISAMPLE);

  // The common variants are built now, so a shader the driver rejects fails here.
  for (int variant : {0, 1, 1 + kShinyBit, 1 + kShadowsBit, 1 + kShadowsBit + kShinyBit}) {
    if (!BuildLit(variant, error)) return false;
  }
  particleProgram_ = gl::BuildProgram(gl::ShaderKind::Particle, gles_, "", error);
  // The UI program is built only once the particle program exists. The single test below thus
  // catches either failure, and error keeps the reason of the one that failed.
  if (particleProgram_) uiProgram_ = gl::BuildProgram(gl::ShaderKind::Ui, gles_, "", error);
  if (!uiProgram_) return false;
  particleViewProj_ = Uniform(particleProgram_, "uViewProj");
  particleTexture_ = Uniform(particleProgram_, "uTexture");
  particleRound_ = Uniform(particleProgram_, "uRound");
  uiToClip_ = Uniform(uiProgram_, "uToClip");
  uiTexture_ = Uniform(uiProgram_, "uTexture");
  if (!shadowMap_.Init(gles_, options.shadowMapSize, error)) return false;
  // Copying a kept picture beats drawing it again only where every pixel costs CPU time, and
  // a multisampled window cannot take a plain copy.
  sceneryOn_ = options.keepScenery && software_ && samples_ <= 1 && scenery_.Init(gles_);

  const uint8_t white[4] = {255, 255, 255, 255};
  // Stands in wherever a UI batch or particle batch names no known texture, so those draws need no
  // separate untextured path. It lives in the pool like other textures, which is why the
  // destructor has no extra step for it.
  whiteTexture_ = textures_.Get(CreateTexture(1, 1, white, false))->name;

  // Stream buffers keep one VAO each; only their storage is replaced per frame.
  for (StreamBuffer* b : {&particleBuffer_, &blobBuffer_, &uiBuffer_}) {
    glGenVertexArrays(1, &b->vao);
    glGenBuffers(1, &b->vbo);
    glBindVertexArray(b->vao);
    glBindBuffer(GL_ARRAY_BUFFER, b->vbo);
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
  }
  for (StreamBuffer* b : {&particleBuffer_, &blobBuffer_}) {
    glBindVertexArray(b->vao);
    glBindBuffer(GL_ARRAY_BUFFER, b->vbo);
    const GLsizei pstride = kParticleFloats * sizeof(float);
    // A VAO records the buffer bound to GL_ARRAY_BUFFER when the pointer is set, so both binds
    // must come first. Upload later replaces the storage but keeps the buffer's name, which leaves
    // these pointers valid.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, pstride, (void*)(3 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride, (void*)(5 * sizeof(float)));
  }
  glBindVertexArray(uiBuffer_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.vbo);
  const GLsizei ustride = sizeof(UiVertex);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ustride, (void*)offsetof(UiVertex, position));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ustride, (void*)offsetof(UiVertex, uv));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ustride, (void*)offsetof(UiVertex, color));
  glBindVertexArray(0);

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL holds an error until it is asked for, so one query here stands for the setup calls above
  // instead of a check after each.
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(glError) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Fills one slot of lit_. A uniform the variant does not use gets location -1, which glUniform
// calls ignore, so UseLit and DrawItem can set values without asking which variant they have. A
// failure is remembered in the slot, or the same broken shader would be compiled again for each
// item that wants it.
bool GlRenderer::BuildLit(int variant, std::string& error) {
  LitProgram& lp = lit_[variant];
  lp.program = gl::BuildProgram(gl::ShaderKind::Lit, gles_, LitDefines(variant), error);
  if (!lp.program) {
    lp.failed = true;
    return false;
  }
  const GLuint p = lp.program;
  lp.viewProj = Uniform(p, "uViewProj");
  lp.model = Uniform(p, "uModel");
  lp.normalMat = Uniform(p, "uNormalMat");
  lp.worldToShadow = Uniform(p, "uWorldToShadow");
  lp.normalBias = Uniform(p, "uNormalBias");
  lp.cameraPos = Uniform(p, "uCameraPos");
  lp.view = Uniform(p, "uView");
  lp.toLight = Uniform(p, "uToLight");
  lp.lightColor = Uniform(p, "uLightColor");
  lp.ambient = Uniform(p, "uAmbient");
  lp.rim = Uniform(p, "uRim");
  lp.base = Uniform(p, "uBase");
  lp.emission = Uniform(p, "uEmission");
  lp.highlight = Uniform(p, "uHighlight");
  lp.shadowMap = Uniform(p, "uShadowMap");
  lp.shadow = Uniform(p, "uShadow");
  lp.liquid = Uniform(p, "uLiquid");
  lp.liquidTop = Uniform(p, "uLiquidTop");
  lp.foam = Uniform(p, "uFoam");
  return true;
}

// GL names can be deleted only while the context is current, so the renderer has to go before its
// context does. Stream buffers and programs may still be 0 after a failed Init and are skipped
// then.
GlRenderer::~GlRenderer() {
  meshes_.ForEach([](Mesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  });
  textures_.ForEach([](Texture& t) { glDeleteTextures(1, &t.name); });
  for (StreamBuffer* b : {&particleBuffer_, &blobBuffer_, &uiBuffer_}) {
    if (b->vao) glDeleteVertexArrays(1, &b->vao);
    if (b->vbo) glDeleteBuffers(1, &b->vbo);
  }
  for (GLuint p : {particleProgram_, uiProgram_}) {
    if (p) glDeleteProgram(p);
  }
  for (LitProgram& lp : lit_) {
    if (lp.program) glDeleteProgram(lp.program);
  }
}

// Returns 0 for a mesh without vertices or indices, which also protects the read of the first
// vertex below. The data is copied into GL buffers, and the bounds kept here serve culling,
// sorting and the shadow map.
MeshId GlRenderer::UploadMesh(const MeshData& data) {
  if (data.vertices.empty() || data.indices.empty()) return 0;
  Mesh m;
  Vec3 lo(data.vertices[0].position), hi(lo);
  for (const Vertex& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  m.center = (lo + hi) * 0.5f;
  m.lo = lo;
  m.hi = hi;
  // The radius is measured to the vertices, not to the box corners, so it is never larger than the
  // half diagonal of the box. Vertices at x = 0 and x = 2 on one line give centre 1 and radius 1.
  for (const Vertex& v : data.vertices) {
    m.radius = std::max(m.radius, glm::length(v.position - m.center));
  }
  m.indexCount = static_cast<int>(data.indices.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(Vertex), data.vertices.data(),
               GL_STATIC_DRAW);
  // The index buffer binding belongs to the bound VAO. It must be made while m.vao is bound, and
  // the VAO is released at the end so that later binds cannot alter it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
  glBindVertexArray(0);
  return meshes_.Add(m);
}

// An unknown id, such as one already freed, does nothing. The frame queues hold pointers into this
// pool, but Queue refills them before a frame reads them.
void GlRenderer::FreeMesh(MeshId id) {
  Mesh m;
  if (!meshes_.Remove(id, &m)) return;
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

TextureId GlRenderer::CreateTexture(int w, int h, const uint8_t* rgba, bool linearFilter) {
  if (w <= 0 || h <= 0) return 0;
  Texture t{0, w, h};
  std::vector<uint8_t> blank;
  // Null pixels mean a texture of zeros that can be filled later. Passing null on to GL would
  // leave the contents undefined.
  if (!rgba) {
    blank.assign(static_cast<size_t>(w) * h * 4, 0);
    rgba = blank.data();
  }
  glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  const GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter expects mipmaps. None are uploaded, so without this line the
  // texture would be incomplete and not sample its pixels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return textures_.Add(t);
}

bool GlRenderer::UpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* rgba) {
  const Texture* t = textures_.Get(id);
  // The rectangle must lie wholly inside the texture; nothing is clipped. In a texture 8 wide, x =
  // 6 with w = 2 passes and w = 3 is refused.
  if (!t || !rgba || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t->w || y + h > t->h) {
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, t->name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The id stays the same when pixels change, so this count is what tells the old contents from
  // the new.
  ++textures_.Get(id)->version;
  return true;
}

void GlRenderer::FreeTexture(TextureId id) {
  const Texture* t = textures_.Get(id);
  if (!t || t->name == whiteTexture_) return;  // the white one is the renderer's own
  Texture removed;
  textures_.Remove(id, &removed);
  glDeleteTextures(1, &removed.name);
}

// An empty viewport still counts as a frame but draws nothing, and leaves frameWidth_ and
// frameHeight_ as they were, so ReadPixels goes on using the last drawn size. The list must
// outlive the call because the queues and casters point into it.
void GlRenderer::Render(const DrawList& list) {
  ++stats_.frames;
  stats_.drawCalls = 0;
  stats_.triangles = 0;
  stats_.keptItems = 0;
  stats_.occludedItems = 0;
  const CameraView& cam = list.camera;
  const int w = cam.viewportWidth, h = cam.viewportHeight;
  if (w <= 0 || h <= 0) return;
  frameWidth_ = w;
  frameHeight_ = h;

  const Mat4 camWorld = glm::translate(Mat4(1.0f), cam.position) * glm::mat4_cast(cam.rotation);
  const Mat4 view = glm::inverse(camWorld);
  const Mat4 proj = glm::perspective(glm::radians(cam.fovY), static_cast<float>(w) / h,
                                     cam.nearPlane, cam.farPlane);
  const Mat4 viewProj = proj * view;
  proj_ = proj;
  // The camera looks along its own minus z, so the negated third column is the forward direction.
  // proj_ has to be set before this call, since Queue reads the view's scale from it.
  Queue(list, viewProj, -Vec3(camWorld[2]));

  casters_.clear();
  if (list.light.shadows) {
    for (const Queued& q : opaqueQueue_) {
      const uint32_t flags = q.item->material.flags;
      // Receivers must be in the map too: it says how far the light reaches at each texel.
      // A floor or wall shadows nothing in front of it, so drawing it there is harmless.
      if ((flags & kMaterialNoShadowCast) &&
          (flags & (kMaterialNoShadowReceive | kMaterialUnlit))) {
        continue;
      }
      casters_.push_back({q.mesh->vao, q.mesh->indexCount, &q.item->model, q.center, q.radius,
                          !(flags & kMaterialNoShadowCast), (flags & kMaterialDoubleSided) != 0});
    }
  }
  // With no casters the map is not drawn and this is false, which makes LitVariant choose variants
  // without shadow lookups for the whole frame.
  const bool shadowsOn =
      !casters_.empty() &&
      shadowMap_.Render(list.light, casters_, ShadowedView(list, camWorld), stats_);

  // Planned after the shadow pass, whose outcome it takes, and before the first mesh pass, which
  // picks items by their kept flag.
  SceneryUse scenery = PlanScenery(list, viewProj, -Vec3(camWorld[2]), shadowsOn);
  // glClear obeys the scissor box and the write masks. A state left over from elsewhere would
  // clear only part of the picture or leave old depth values in place.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  const Color& c = list.clearColor;
  glClearColor(c.r, c.g, c.b, c.a);
  if (scenery == SceneryUse::Keep) {
    occluders_.Clear();
    if (scenery_.BeginKeep(w, h, lastSceneryKey_)) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // Upside down, as the cache keeps it; mirroring the view turns the winding round too.
      const Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, -1.0f, 1.0f));
      glFrontFace(GL_CW);
      MeshPass(list, view, flip * viewProj, shadowsOn, Subset::Kept);
      glFrontFace(GL_CCW);
      UiPass(list, Subset::Kept, true);
      std::vector<float> depth;  // a float a pixel: not kept once summed up into tiles
      if (scenery_.ReadDepth(depth)) occluders_.Build(w, h, depth);
    } else {
      scenery = SceneryUse::None;
    }
  }
  // The kept picture stands in for the clear.
  const bool restored = scenery != SceneryUse::None && scenery_.Restore(liveArea_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  // What was really restored decides here, not what was planned. If the cache fails at any step,
  // the window is cleared and Subset::All draws the kept items as well, so none goes missing.
  if (!restored) {
    stats_.keptItems = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  MeshPass(list, view, viewProj, shadowsOn, restored ? Subset::Live : Subset::All);
  ParticlePass(list, viewProj);
  UiPass(list, restored ? Subset::Live : Subset::All, false);
  glBindVertexArray(0);
}

GlShadowMap::ViewCorners GlRenderer::ShadowedView(const DrawList& list,
                                                  const Mat4& camWorld) const {
  // The view up to the far side of the farthest caster in sight; floors and walls reach
  // further, but only what stands on them throws shadows worth texels.
  const CameraView& cam = list.camera;
  // Starting at the near plane means that with no visible caster the near and far corners
  // coincide. Opaque depths already include the radius, so the farthest caster fits in whole.
  float reach = cam.nearPlane;
  for (const Queued& q : opaqueQueue_) {
    if (q.visible && !(q.item->material.flags & kMaterialNoShadowCast)) {
      reach = std::max(reach, q.depth);
    }
  }
  reach = std::min(reach, cam.farPlane);
  const float tanHalf = std::tan(glm::radians(cam.fovY) * 0.5f);
  const float aspect = static_cast<float>(cam.viewportWidth) / cam.viewportHeight;
  const Vec3 right(camWorld[0]), up(camWorld[1]), forward = -Vec3(camWorld[2]);
  GlShadowMap::ViewCorners corners;
  int i = 0;
  // Gives the four corners at the near plane, then the four at reach. For a 90 degree fovY and an
  // aspect of 2, tanHalf is 1, so at distance 10 the corners lie 20 to the side and 10 up or down
  // from the view axis.
  for (float t : {cam.nearPlane, reach}) {
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        corners[i++] = cam.position + forward * t + right * (sx * t * tanHalf * aspect) +
                       up * (sy * t * tanHalf);
      }
    }
  }
  return corners;
}

void GlRenderer::Queue(const DrawList& list, const Mat4& viewProj, const Vec3& forward) {
  // Frustum planes as (normal, offset), pointing inwards.
  Vec4 planes[6];
  const Vec4 row3(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
  // A point is in view when -w <= x <= w in clip space, and likewise for y and z. Each pair
  // becomes row 3 plus the row and row 3 minus the row. GLM stores columns, so a row is gathered
  // across four of them.
  for (int i = 0; i < 3; ++i) {
    const Vec4 row(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
    planes[2 * i] = row3 + row;
    planes[2 * i + 1] = row3 - row;
  }
  // Unit normals turn the dot product below into a distance in world units, which can be compared
  // with a radius. A sphere centred 2 outside a plane stays with radius 3 and is dropped with
  // radius 1.
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  auto inView = [&](const Vec3& c, float r) {
    for (const Vec4& p : planes) {
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
  };

  const Vec3& eye = list.camera.position;
  const float near = std::max(list.camera.nearPlane, 1e-4f);
  // Screen pixels per world unit at unit distance along the view.
  const float viewHeight = static_cast<float>(list.camera.viewportHeight);
  // proj_[1][1] is 1 / tan(fovY / 2). At 90 degrees and 720 pixels this gives 360, and maxRadius
  // is 180. A moving item of radius 1 passes at depth 2 (360 <= 360) but not at 1.5 (360 > 270).
  // The comparison multiplies by depth instead of dividing, and the near limit stands in for a
  // zero or negative depth.
  const float pixelsPerUnit = 0.5f * viewHeight * proj_[1][1];
  const float maxRadius = kVertexLitRadius * viewHeight;
  opaqueQueue_.clear();
  transparentQueue_.clear();
  auto enqueue = [&](const MeshItem& item, bool transparent) {
    const Mesh* mesh = meshes_.Get(item.mesh);
    // An item whose mesh is gone is left out silently. An opacity below 1 moves an item to the
    // transparent queue even when it came in the opaque list.
    if (!mesh) return;
    if (item.material.opacity < 1.0f) transparent = true;
    const Vec3 center = Vec3(item.model * Vec4(mesh->center, 1.0f));
    const float radius = mesh->radius * MaxScale(item.model);
    const float depth = glm::dot(center - eye, forward);
    const bool visible = inView(center, radius);
    // Small and moving: lit per vertex on a software rasteriser, where pixels are what cost.
    const bool vertexLit =
        software_ && !item.still && radius * pixelsPerUnit <= maxRadius * std::max(depth, near);
    if (transparent) {
      if (visible) {
        transparentQueue_.push_back({&item, mesh, center, radius, depth, true, false, vertexLit});
      }
      return;
    }
    // Something just out of view may still throw its shadow into it.
    const bool caster = !(item.material.flags & kMaterialNoShadowCast);
    // Tripling the radius widens the view for casters only. One of radius 1 that lies 2.5 outside
    // is queued with visible false: the shadow map gets it and MeshPass skips it.
    if (visible || (caster && inView(center, radius * 3.0f))) {
      // Sorting by the far side is what sends large surfaces to the end: a crate at 5 with radius
      // 1 gets 6, a floor at 5 with radius 20 gets 25.
      opaqueQueue_.push_back(
          {&item, mesh, center, radius, depth + radius, visible, false, vertexLit});
    }
  };
  for (const MeshItem& item : list.opaque) enqueue(item, false);
  for (const MeshItem& item : list.transparent) enqueue(item, true);
  std::sort(transparentQueue_.begin(), transparentQueue_.end(),
            [](const Queued& a, const Queued& b) { return a.depth > b.depth; });
  // Near things first, floors and walls last, so hidden pixels are never shaded.
  std::sort(opaqueQueue_.begin(), opaqueQueue_.end(),
            [](const Queued& a, const Queued& b) { return a.depth < b.depth; });
}

// Runs twice in a frame that renews the kept picture: once into the cache with a mirrored matrix,
// once for the window. Shared uniforms are therefore worked out per pass, not per frame.
void GlRenderer::MeshPass(const DrawList& list, const Mat4& view, const Mat4& viewProj,
                          bool shadowsOn, Subset subset) {
  auto wanted = [subset](const Queued& q) {
    return subset == Subset::All || q.kept == (subset == Subset::Kept);
  };
  const KeyLight& light = list.light;
  FrameUniforms& f = frameU_;
  f.view = view;
  f.viewProj = viewProj;
  f.worldToShadow = shadowMap_.WorldToMap();
  f.cameraPos = list.camera.position;
  // The light's direction is the way the light travels, so it is negated. Normalising a zero
  // vector would give NaN, so such a light shines straight down instead.
  f.toLight =
      glm::length(light.direction) > 1e-6f ? -glm::normalize(light.direction) : Vec3(0, 1, 0);
  f.lightColor = ToLinear(light.color) * light.intensity;
  f.ambient = ToLinear(list.ambient);
  f.rim = list.rimLight;
  f.shadows = shadowsOn;
  f.normalBias = 0.5f * shadowMap_.TexelWorld();
  f.depthBias = shadowMap_.DepthBias();
  f.sharpness = shadowMap_.Sharpness();
  f.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
  // Marks the uniforms held by every variant as out of date. Counting up before the first use also
  // means that a new program's epoch of 0 never matches.
  ++uniformEpoch_;
  // The shadow, particle and UI passes bind programs without telling UseLit, so the remembered one
  // cannot be relied on here.
  currentLit_ = nullptr;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.Texture());
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Only a live pass draws over the picture whose depth the occluders describe. In the other
  // passes the things that would hide an item are not on screen yet.
  const bool occlusion = subset == Subset::Live && !occluders_.Empty();
  for (const Queued& q : opaqueQueue_) {
    if (!q.visible || !wanted(q)) continue;
    if (occlusion &&
        occluders_.HidesSphere(view, proj_, list.camera.nearPlane, q.center, q.radius)) {
      ++stats_.occludedItems;
      continue;
    }
    DrawItem(q, false);
  }
  if (subset != Subset::Kept) BlobPass(list, viewProj);

  if (transparentQueue_.empty()) return;
  // BlobPass may have bound the particle program, so UseLit has to bind its own again.
  currentLit_ = nullptr;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent items are still hidden by opaque ones but must not hide each other, so depth is
  // tested and not written.
  glDepthMask(GL_FALSE);
  for (const Queued& q : transparentQueue_) {
    if (wanted(q)) DrawItem(q, true);
  }
  glDepthMask(GL_TRUE);
}

// Variants that Init did not build are compiled here, in the middle of a frame, when an item first
// needs one. A failure is logged once; after that the items that want this variant are left out.
GlRenderer::LitProgram* GlRenderer::UseLit(const Material& mat, bool transparent, bool vertexLit) {
  const int variant = LitVariant(mat, frameU_.shadows, transparent, vertexLit);
  LitProgram& lp = lit_[variant];
  if (!lp.program) {
    if (lp.failed) return nullptr;
    std::string error;
    if (!BuildLit(variant, error)) {
      Log::Error("a lit shader failed to build: " + error);
      return nullptr;
    }
  }
  // glUniform calls act on the bound program, so binding comes before the epoch test and the
  // values that follow it. Ten items in a row with one variant cost one bind and one set of shared
  // uniforms.
  if (&lp != currentLit_) {
    glUseProgram(lp.program);
    currentLit_ = &lp;
  }
  if (lp.epoch == uniformEpoch_) return &lp;
  lp.epoch = uniformEpoch_;
  const FrameUniforms& f = frameU_;
  SetMat4(lp.viewProj, f.viewProj);
  SetMat4(lp.view, f.view);
  SetMat4(lp.worldToShadow, f.worldToShadow);
  glUniform1f(lp.normalBias, f.normalBias);
  glUniform3fv(lp.cameraPos, 1, glm::value_ptr(f.cameraPos));
  glUniform3fv(lp.toLight, 1, glm::value_ptr(f.toLight));
  glUniform3fv(lp.lightColor, 1, glm::value_ptr(f.lightColor));
  glUniform3fv(lp.ambient, 1, glm::value_ptr(f.ambient));
  glUniform1f(lp.rim, f.rim);
  glUniform3f(lp.shadow, f.sharpness, f.depthBias, f.shadowStrength);
  glUniform1i(lp.shadowMap, 1);
  return &lp;
}

void GlRenderer::DrawItem(const Queued& q, bool transparent) {
  const Material& mat = q.item->material;
  const LitProgram* found = UseLit(mat, transparent, q.vertexLit);
  if (!found) return;
  const LitProgram& lp = *found;
  SetMat4(lp.model, q.item->model);
  // Normals need the inverse transpose to stay at right angles to an unevenly scaled surface: a
  // scale of 2 along x must halve a normal's x, where the model matrix would double it.
  const glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(q.item->model));
  glUniformMatrix3fv(lp.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
  // Unlit colours go out as given; lit ones are lit in (near) linear light.
  const bool unlit = (mat.flags & kMaterialUnlit) != 0;
  const Vec3 base = unlit ? Vec3(mat.baseColor) : ToLinear(mat.baseColor);
  glUniform4f(lp.base, base.r, base.g, base.b, std::clamp(mat.opacity, 0.0f, 1.0f));
  const Vec3 emission = unlit ? Vec3(mat.emission) : ToLinear(mat.emission);
  glUniform3fv(lp.emission, 1, glm::value_ptr(emission));
  glUniform2f(lp.highlight, std::max(mat.shininess, 1.0f), mat.specular);
  if (mat.flags & kMaterialLiquid) {
    const LiquidLook& l = mat.liquid;
    glUniform3f(lp.liquid, l.bottomY, l.levelY, l.foamHeight);
    const Vec3 top = ToLinear(l.topColor), foam = ToLinear(l.foamColor);
    glUniform3fv(lp.liquidTop, 1, glm::value_ptr(top));
    glUniform3fv(lp.foam, 1, glm::value_ptr(foam));
  }
  glBindVertexArray(q.mesh->vao);
  // Only see-through double-sided items need two passes, and the counters include both. An opaque
  // one is drawn once with culling off, as the depth test sorts out its sides.
  const int passes = (transparent && (mat.flags & kMaterialDoubleSided)) ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    if (passes == 2) {
      // Inside faces first, so the near side of the glass blends over the far side.
      glEnable(GL_CULL_FACE);
      glCullFace(pass == 0 ? GL_FRONT : GL_BACK);
    } else if (mat.flags & kMaterialDoubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    }
    glDrawElements(GL_TRIANGLES, q.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += q.mesh->indexCount / 3;
    unflushedTriangles_ += q.mesh->indexCount / 3;
  }
  // A software rasteriser starts on what it has been given only at a flush; handing it work
  // in pieces lets it draw one piece while the next is being prepared.
  if (software_ && unflushedTriangles_ >= kFlushTriangles) {
    glFlush();
    // The count runs on across items and passes: items of 1500 triangles each cause a flush after
    // the third, at 4500.
    unflushedTriangles_ = 0;
  }
  glCullFace(GL_BACK);
}

// Appends six vertices of nine floats. The corner (1, 0) becomes centre + halfU - halfV with uv
// (1, 1); v is turned round so that the first row of a texture appears at the +halfV edge.
void GlRenderer::AppendQuad(const Vec3& center, const Vec3& halfU, const Vec3& halfV,
                            const Color& color) {
  constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (const auto& k : kCorners) {
    const Vec3 pos = center + halfU * (k[0] * 2.0f - 1.0f) + halfV * (k[1] * 2.0f - 1.0f);
    particleVertices_.insert(particleVertices_.end(), {pos.x, pos.y, pos.z, k[0], 1.0f - k[1],
                                                       color.r, color.g, color.b, color.a});
  }
}

// Setup shared by blobs and particles. The caller still chooses the blend function, the texture
// and uRound, and must turn depth writes and culling on again afterwards.
void GlRenderer::UseParticleProgram(const Mat4& viewProj, const StreamBuffer& buffer) {
  glUseProgram(particleProgram_);
  SetMat4(particleViewProj_, viewProj);
  glUniform1i(particleTexture_, 0);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBindVertexArray(buffer.vao);
}

void GlRenderer::BlobPass(const DrawList& list, const Mat4& viewProj) {
  if (list.blobs.empty()) return;
  particleVertices_.clear();
  for (const ShadowBlob& b : list.blobs) {
    const Vec3 n = glm::length(b.normal) > 1e-6f ? glm::normalize(b.normal) : Vec3(0, 1, 0);
    // The helper axis must not run along n, or the cross product would be zero and normalising it
    // would give NaN. For n = (0, 1, 0) it is x, and the disc's axes come out along -z and -x.
    const Vec3 side = std::fabs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    const Vec3 u = glm::normalize(glm::cross(n, side)) * b.radius;
    const Vec3 v = glm::cross(n, u);
    AppendQuad(b.center, u, v, Color(Vec3(list.blobColor), b.opacity));
  }
  // particleVertices_ is shared with ParticlePass, which clears it, so the blobs have to be in
  // their own buffer before then.
  Upload(blobBuffer_, particleVertices_.data(), particleVertices_.size() * sizeof(float));
  UseParticleProgram(viewProj, blobBuffer_);
  // Zero and one for alpha leave the target's alpha untouched, so a blob changes colour only.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glUniform1i(particleRound_, 1);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  // Pulled towards the camera so the disc wins over the surface it lies on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  const auto count = static_cast<GLsizei>(list.blobs.size() * 6);
  glDrawArrays(GL_TRIANGLES, 0, count);
  glDisable(GL_POLYGON_OFFSET_FILL);
  ++stats_.drawCalls;
  stats_.triangles += count / 3;
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::ParticlePass(const DrawList& list, const Mat4& viewProj) {
  size_t total = 0;
  for (const ParticleBatch& b : list.particles) total += b.particles.size();
  if (total == 0) return;

  const Mat4 rot = glm::mat4_cast(list.camera.rotation);
  const Vec3 right(rot[0]), up(rot[1]);
  particleVertices_.clear();
  particleVertices_.reserve(total * 6 * kParticleFloats);
  for (const ParticleBatch& b : list.particles) {
    for (const Particle& p : b.particles) {
      const float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
      // The quad lies in the plane of the camera's right and up axes, so it faces the view, and
      // rotation turns it within that plane. At rotation 0 its axes are right and up; after a
      // quarter turn they are up and minus right.
      AppendQuad(p.position, (cs * right + sn * up) * (p.size * 0.5f),
                 (cs * up - sn * right) * (p.size * 0.5f), p.color);
    }
  }
  Upload(particleBuffer_, particleVertices_.data(), particleVertices_.size() * sizeof(float));

  UseParticleProgram(viewProj, particleBuffer_);
  // All batches share one upload, and first walks through it in the order they were appended.
  // Batches of 2, 0 and 3 particles draw 12 vertices from 0, nothing, then 18 from 12.
  GLint first = 0;
  for (const ParticleBatch& b : list.particles) {
    const auto count = static_cast<GLsizei>(b.particles.size() * 6);
    if (count == 0) continue;
    if (b.additive) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    const Texture* t = textures_.Get(b.texture);
    glUniform1i(particleRound_, t ? 0 : 1);
    glBindTexture(GL_TEXTURE_2D, t ? t->name : whiteTexture_);
    glDrawArrays(GL_TRIANGLES, first, count);
    first += count;
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
  }
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::UiPass(const DrawList& list, Subset subset, bool upsideDown) {
  const UiList& ui = list.ui;
  if (ui.vertices.empty() || ui.batches.empty()) return;
  const auto vertexCount = static_cast<uint32_t>(ui.vertices.size());
  // Without the cache every batch is drawn whole; with it, the runs planned for this frame.
  uiDraws_.clear();
  if (subset == Subset::All) {
    for (uint32_t i = 0; i < ui.batches.size(); ++i) {
      const UiBatch& b = ui.batches[i];
      // Checking the start first keeps the unsigned subtraction below from wrapping. With 100
      // vertices, a batch of 30 from 90 is cut to 10.
      if (b.vertexCount == 0 || b.firstVertex >= vertexCount) continue;
      uiDraws_.push_back(
          {i, b.firstVertex, std::min(b.vertexCount, vertexCount - b.firstVertex), false});
    }
  } else {
    for (const UiRun& run : uiRuns_) {
      if (run.kept == (subset == Subset::Kept)) uiDraws_.push_back(run);
    }
  }
  if (uiDraws_.empty()) return;
  // The whole vertex array goes up even when few runs are drawn, because each run's first counts
  // from the start of the list.
  Upload(uiBuffer_, ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex));

  glUseProgram(uiProgram_);
  // Pixels from the top left to clip space; the scenery cache keeps its picture upside down.
  const float sx = 2.0f / static_cast<float>(frameWidth_);
  const float sy = 2.0f / static_cast<float>(frameHeight_);
  // The values are a scale and an offset for x, then for y. In a frame 600 high, y = 0 maps to 1
  // and y = 600 to -1; upside down the two ends change places.
  if (upsideDown) {
    glUniform4f(uiToClip_, sx, -1.0f, sy, -1.0f);
  } else {
    glUniform4f(uiToClip_, sx, -1.0f, -sy, 1.0f);
  }
  glUniform1i(uiTexture_, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(uiBuffer_.vao);
  for (const UiRun& d : uiDraws_) {
    const UiBatch& b = ui.batches[d.batch];
    if (b.clip) {
      if (b.scissor.width <= 0 || b.scissor.height <= 0) continue;
      glEnable(GL_SCISSOR_TEST);
      // GL measures the scissor box from the bottom: in a frame 600 high, a box at y = 10 with
      // height 50 starts at 540. In the mirrored picture the top row is at the bottom, so y is
      // used as it is.
      const int bottom = frameHeight_ - (b.scissor.y + b.scissor.height);
      glScissor(b.scissor.x, upsideDown ? b.scissor.y : bottom, b.scissor.width, b.scissor.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const Texture* t = textures_.Get(b.texture);
    glBindTexture(GL_TEXTURE_2D, t ? t->name : whiteTexture_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(d.count / 3);
  }
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::Upload(StreamBuffer& buffer, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  // Capacity never shrinks and at least doubles when it grows: from 1000 bytes, a need of 1100
  // gives 2000 and a need of 5000 gives 5000.
  if (bytes > buffer.capacity) buffer.capacity = std::max(bytes, buffer.capacity * 2);
  // Fresh storage each frame, so the driver never waits for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Returns the last drawn frame with its top row first, or false when no frame with a size has been
// drawn. It reads the back buffer, whose contents are undefined after a swap, so call it before
// the window swaps.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  if (frameWidth_ <= 0 || frameHeight_ <= 0) return false;
  w = frameWidth_;
  h = frameHeight_;
  const size_t row = static_cast<size_t>(w) * 4;
  rgba.resize(row * h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL hands rows bottom first.
  std::vector<uint8_t> tmp(row);
  // Swaps each row with its mirror row. With five rows, 0 changes with 4 and 1 with 3, and the
  // middle one stays.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgba.data() + row * y;
    uint8_t* b = rgba.data() + row * (h - 1 - y);
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return true;
}

}  // namespace plat
