/*
 * Breaks a convex piece into smaller rigid bodies while sharing out the mass of the body it
 * belonged to. A piece first takes its mesh from the renderer and may get its own collider and
 * body; demolition then cuts that mesh, builds one object per part, tells the listeners and
 * destroys the piece. The cut can be made ahead of time and is kept until it is used or the count
 * or seed changes. Fragments are breakable in turn, one depth deeper, and start out already
 * initialised.
 */
#include "platform/fracture/fracture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/fracture/convex_split.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/fracture/fracture_planner.h"
#include "platform/fracture/fracture_random.h"
#include "platform/fracture/fragment_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/view/mesh_renderer.h"

namespace plat {
namespace {

// Floor for every mass set here: Bullet takes a mass of zero to mean a body that never moves.
constexpr float kMinFragmentMass = 0.001f;

// Shape meshes built once per run, shared by every piece showing the same shape.
struct FractureShapeMeshes {
  std::unordered_map<std::string, std::shared_ptr<const MeshData>> byKey;
};

// Looks for the body on the object itself, then the one its collider is attached to, then one on a
// parent; null when there is none.
Rigidbody* BodyOf(GameObject& o) {
  if (Rigidbody* rb = o.GetComponent<Rigidbody>()) return rb;
  if (Collider* c = o.GetComponent<Collider>()) return c->attachedRigidbody();
  return o.GetComponentInParent<Rigidbody>();
}

}  // namespace

float Fracture::WorldVolume() {
  if (!TakeMesh()) return 0.0f;
  const Vec3 s = transform()->lossyScale();
  // The product of the scales turns local volume into world volume: 3 at scale (2, 1, -1) gives 6,
  // the absolute value undoing the mirroring.
  return MeshVolume(*mesh_) * std::abs(s.x * s.y * s.z);
}

float Fracture::ShareOfBody(const Rigidbody& rb) {
  if (rb.gameObject() == gameObject()) return 1.0f;
  float mine = 0.0f, all = 0.0f;
  for (Fracture* f : rb.gameObject()->GetComponentsInChildren<Fracture>()) {
    // Demolished pieces stay in the hierarchy until their destruction takes effect, so they are
    // skipped by flag. With volumes 1, 1 and 3 on a body of mass 10, the large piece leaves with
    // 6; a small one then owns half of the remaining 4, which is the same 2 it had before.
    if (f->demolished_ || BodyOf(*f->gameObject()) != &rb) continue;
    const float v = f->WorldVolume();
    all += v;
    if (f == this) mine = v;
  }
  return all > 0.0f ? mine / all : 1.0f;
}

// Runs its search only until a mesh is found; a later change of the renderer's mesh or shape is
// not picked up. Run-time meshes are shared by pointer, shape meshes through the engine-wide
// cache.
bool Fracture::TakeMesh() {
  if (mesh_) return true;
  MeshRenderer* r = gameObject()->GetComponent<MeshRenderer>();
  if (!r) return false;
  if (r->custom) {
    mesh_ = r->custom;
    return true;
  }
  auto& cache = engine().Service<FractureShapeMeshes>().byKey;
  const std::string key = r->shape.Key();
  auto it = cache.find(key);
  if (it == cache.end()) {
    it = cache.emplace(key, std::make_shared<const MeshData>(r->shape.Build())).first;
  }
  mesh_ = it->second;
  return true;
}

void Fracture::Measure() {
  if (!mesh_ || mesh_->vertices.empty()) return;
  Vec3 mn, mx;
  MeshAabb(*mesh_, mn, mx);
  const Mat4& m = transform()->localToWorldMatrix();
  Vec3 wmn(1e30f), wmx(-1e30f);
  for (int k = 0; k < 8; ++k) {
    // Each bit of k picks the low or high side of one axis: k = 5 gives the corner (mx.x, mn.y,
    // mx.z). All eight are needed because rotation can make any of them the outermost.
    const Vec3 corner((k & 1) ? mx.x : mn.x, (k & 2) ? mx.y : mn.y, (k & 4) ? mx.z : mn.z);
    const Vec3 w = Vec3(m * Vec4(corner, 1.0f));
    wmn = glm::min(wmn, w);
    wmx = glm::max(wmx, w);
  }
  boundsSize_ = glm::length(wmx - wmn);
}

void Fracture::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  if (!TakeMesh()) return;
  Measure();
  if (!simulate) return;
  GameObject* o = gameObject();
  if (o->GetComponent<Rigidbody>()) return;
  // The piece leaves the body it moved with and takes its part of that body's mass along.
  ParentBody from;
  // The share has to be taken before this object gets its own body, or BodyOf would find that one
  // instead. Without an old body the ParentBody defaults apply.
  if (Rigidbody* old = BodyOf(*o)) {
    from.mass = old->mass() * ShareOfBody(*old);
    from.drag = old->drag();
    from.angularDrag = old->angularDrag();
    old->SetMass(std::max(kMinFragmentMass, old->mass() - from.mass));
  }
  if (!o->GetComponent<Collider>())
    o->AddComponent<MeshCollider>()->SetPoints(DistinctPositions(*mesh_));
  auto* body = o->AddComponent<Rigidbody>();
  body->SetMass(std::max(kMinFragmentMass, from.mass));
  body->SetDrag(from.drag);
  body->SetAngularDrag(from.angularDrag);
}

void Fracture::Prepare() {
  if (demolished_) return;
  // A cut made for another count or seed is stale (the pour sets the count to 2).
  if (!prepared_.empty() && preparedCount_ == fragmentCount && preparedSeed_ == seed) return;
  if (!TakeMesh()) return;
  prepared_ = SplitIntoPieces(*mesh_, fragmentCount, seed);
  preparedCount_ = fragmentCount;
  preparedSeed_ = seed;
}

std::vector<GameObject*> Fracture::Demolish() {
  GameObject* self = gameObject();
  if (demolished_ || !self || self->destroyPending() || !self->activeInHierarchy()) return {};
  // With maxDepth 2, pieces at depth 0 and 1 still break and those at depth 2 do not.
  if (maxDepth > 0 && depth_ >= maxDepth) return {};
  if (!initialized_) Initialize();
  if (!mesh_ || fragmentCount < 2) return {};
  Prepare();
  std::vector<MeshData> pieces = std::move(prepared_);
  // A moved-from vector has no guaranteed content; clearing it makes sure the next Prepare cuts
  // afresh.
  prepared_.clear();
  // Leaves before any mass is moved, so a piece too thin to cut stays in place.
  if (pieces.size() < 2) return {};

  float total = 0.0f;
  std::vector<float> volumes;
  volumes.reserve(pieces.size());
  for (const MeshData& p : pieces) total += volumes.emplace_back(MeshVolume(p));
  // Read the old body once: each query on a body syncs the world, which is costly while
  // new bodies are being added.
  ParentBody parent;
  if (Rigidbody* rb = BodyOf(*self)) {
    // A piece sharing its body with others carries only its part of the mass away.
    parent.mass = rb->mass() * ShareOfBody(*rb);
    // A body on the piece itself is destroyed along with it, so only a shared body has to give up
    // mass.
    if (rb->gameObject() != self) rb->SetMass(std::max(kMinFragmentMass, rb->mass() - parent.mass));
    parent.drag = rb->drag();
    parent.angularDrag = rb->angularDrag();
    if (!rb->isKinematic()) parent.velocity = rb->velocity();
  }
  std::vector<GameObject*> out;
  out.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Volumes 1 and 3 give shares 0.25 and 0.75; without any measurable volume the pieces share
    // equally.
    const float share = total > 0.0f ? volumes[i] / total : 1.0f / pieces.size();
    out.push_back(BuildFragment(pieces[i], static_cast<int>(i), share, parent));
  }
  if (glm::dot(parent.velocity, parent.velocity) > 0.0f) {
    for (GameObject* o : out) o->GetComponent<Rigidbody>()->SetVelocity(parent.velocity);
  }
  // Set before the listeners run, so a listener that calls Demolish on this piece again gets an
  // empty list. Destroy comes last because listeners are handed the live piece.
  demolished_ = true;
  FractureManager::NotifyDemolished(engine(), *this, out);
  engine().scene().Destroy(self);
  return out;
}

GameObject* Fracture::BuildFragment(const MeshData& local, int index, float volumeShare,
                                    const ParentBody& parent) {
  GameObject* self = gameObject();
  Transform* src = transform();
  const Vec3 centre = MeshCentroid(local);
  auto mesh = std::make_shared<MeshData>(local);
  // Moves the origin to the centre of volume. Placing the object at that same point in the world
  // leaves the fragment exactly where it was within the piece.
  for (Vertex& v : mesh->vertices) v.position -= centre;

  FractureManager& manager = FractureManager::Of(engine());
  GameObject* o = engine().scene().CreateObject(self->name() + "_" + std::to_string(index + 1),
                                                manager.transform());
  Transform* t = o->transform();
  t->SetPosition(src->TransformPoint(centre));
  t->SetRotation(src->rotation());
  const Vec3 holderScale = manager.transform()->lossyScale();
  // Cancels the holder's own scale: under a holder scaled by 2, a piece of world scale 1 gets
  // local scale 0.5.
  t->SetLocalScale(src->lossyScale() / holderScale);
  o->SetLayer(self->layer());
  o->SetTag(self->tag());

  auto* view = o->AddComponent<MeshRenderer>();
  view->custom = mesh;
  if (const MeshRenderer* from = self->GetComponent<MeshRenderer>())
    view->material = from->material;

  o->AddComponent<FragmentCollider>()->SetPoints(DistinctPositions(*mesh));
  auto* body = o->AddComponent<Rigidbody>();
  body->SetMass(std::max(kMinFragmentMass, parent.mass * volumeShare));
  body->SetDrag(parent.drag);
  body->SetAngularDrag(parent.angularDrag);

  auto* f = o->AddComponent<Fracture>();
  f->fragmentCount = fragmentCount;
  f->maxDepth = maxDepth;
  f->simulate = simulate;
  f->seed = FractureRandom::ChildSeed(seed, index);
  f->depth_ = depth_ + 1;
  f->mesh_ = std::move(mesh);
  f->initialized_ = true;
  // Initialize would normally measure, but it now returns at once. This needs both the mesh and
  // the final transform.
  f->Measure();
  return o;
}

void Fracture::Deserialize(FieldReader& f) {
  f.Get("fragmentCount", fragmentCount);
  f.Get("maxDepth", maxDepth);
  int s = 0;
  // Going through 32 bits keeps a negative seed from being sign-extended: -1 becomes 4294967295.
  if (f.Get("seed", s)) seed = static_cast<uint64_t>(static_cast<uint32_t>(s));
  f.Get("simulate", simulate);
  if (fragmentCount < 2) f.Fail("field \"fragmentCount\": a demolition makes at least 2 pieces");
}

}  // namespace plat
