/*
 * Credits a coin reward, then plays it as a burst of pooled coins that spread out, hover and fly
 * to a counter. The gold is saved at the start, while a ledger holds the amount still in flight so
 * that the displayed balance can lag behind. The first coin to arrive releases the whole amount
 * and announces it; later coins only report their own arrival. The callbacks of a burst's coins
 * share one record, which gives the amount back if they all vanish early.
 */
#include "tools/coin_fly_3d.h"

#include <cmath>
#include <memory>
#include <random>

#include "core/constant.h"
#include "core/game_manager.h"
#include "data/game_data.h"
#include "frame/message_center.h"
#include "frame/object_pool.h"
#include "frame/sound_manager.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace {

// Gold credited but not yet counted in; shared with the bursts so a burst torn down with the
// scene can still give its amount back.
struct Ledger {
  int inFlight = 0;
};

struct FlyState {
  plat::Ref<CoinFly3D> instance;
  std::shared_ptr<Ledger> ledger = std::make_shared<Ledger>();
  std::mt19937 rng;
  bool seeded = false;
};

FlyState& State() { return plat::Engine::Current().Service<FlyState>(); }

std::mt19937& Rng() {
  FlyState& s = State();
  if (!s.seeded) {
    // Seeded once from the engine's options, so the sequence of random numbers depends on that
    // seed and not on the clock.
    s.rng.seed(static_cast<uint32_t>(plat::Engine::Current().options().seed) ^ 0xC0171u);
    s.seeded = true;
  }
  return s.rng;
}

// One burst's share of the ledger: released at the first arrival, or when the burst's coins
// are gone without one arriving.
struct Burst {
  // Each coin's callback holds the same Burst through a shared pointer. It must not be copied by
  // value, because each copy would subtract the reward again when destroyed.
  std::shared_ptr<Ledger> ledger;
  std::string path;
  int reward = 0;
  bool first = true;

  ~Burst() { Release(); }
  void Release() {
    // The flag lets the destructor run after a normal arrival without a second subtraction.
    if (!first) return;
    first = false;
    ledger->inFlight -= reward;
  }
};

void Send(const std::string& type, int site) {
  Frame::MessageCenter* bus = Frame::MessageCenter::Instance();
  if (!bus) return;
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = type;
  msg->m_site = site;
  bus->add_message(msg);
}

plat::Vec3 OnUnitSphere(std::mt19937& rng) {
  // Three independent normal values favour no direction, so dividing by the length spreads the
  // points evenly over the sphere. A nearly zero vector has no usable direction and is drawn
  // again.
  std::normal_distribution<float> n(0.0f, 1.0f);
  for (;;) {
    plat::Vec3 v(n(rng), n(rng), n(rng));
    const float len = glm::length(v);
    if (len > 1e-4f) return v / len;
  }
}

// A bend point between the burst point and the counter, to the side the coin burst out to.
plat::Vec3 ArcPoint(const plat::Vec3& from, const plat::Vec3& to, const plat::Vec3& born) {
  const plat::Vec2 d(to.x - from.x, to.y - from.y);
  const float len = glm::length(d);
  plat::Vec3 mid = (from + to) * 0.5f;
  if (len < 1e-3f) return mid;
  plat::Vec2 side(-d.y / len, d.x / len);
  // For a flight from (0,0) to (100,0) the side is (0,1). A coin born at (0,20) burst downward, so
  // the dot product is -20 and the side flips to (0,-1): the path bows downward.
  if (glm::dot(side, plat::Vec2(from.x - born.x, from.y - born.y)) < 0.0f) side = -side;
  mid.x += side.x * len * CoinFly3D::kArcBow;
  mid.y += side.y * len * CoinFly3D::kArcBow;
  return mid;
}

}  // namespace

CoinFly3D* CoinFly3D::Instance() {
  FlyState& s = State();
  if (CoinFly3D* c = s.instance.Get()) return c;
  plat::Engine& engine = plat::Engine::Current();
  // Callers must expect null here: no holder is created while the engine shuts down.
  if (engine.quitting()) return nullptr;
  plat::GameObject* holder = engine.scene().CreateObject("CoinFly3D");
  CoinFly3D* c = holder->AddComponent<CoinFly3D>();
  if (!s.instance) s.instance = c;
  return s.instance.Get();
}

int CoinFly3D::GoldInFlight() {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  return engine ? State().ledger->inFlight : 0;
}

int CoinFly3D::DisplayGold() {
  // With 150 gold saved and 50 of it in flight this gives 100, and 150 once the first coin lands.
  return plat::SaturatingAdd(GameData::Instance().jsonData.PlayerData.gold, -GoldInFlight());
}

void CoinFly3D::Awake() {
  FlyState& s = State();
  if (!s.instance) s.instance = this;
}

void CoinFly3D::FlyUI(const BoomData& _data, const std::string& _path, int _count,
                      const plat::Vec3& _bornPos, const plat::Vec3& _targetPos,
                      plat::Transform* _parent, int _rewardNum) {
  // Credited now, so quitting during the flight keeps the coins.
  GameData& data = GameData::Instance();
  data.AddData(DataType::Gold, _rewardNum);
  data.SaveJson();

  FlyState& s = State();
  auto burst = std::make_shared<Burst>();
  burst->ledger = s.ledger;
  burst->path = _path;
  burst->reward = _rewardNum;
  // The full reward is held back whatever _count is. If no coin can be created, the burst dies
  // when this method returns and the amount is released without a FirstArrive message.
  s.ledger->inFlight += _rewardNum;

  if (!_parent) {
    if (GameManager* gm = GameManager::Instance()) _parent = gm->flyParent.Get();
  }
  boomPos.clear();
  std::mt19937& rng = Rng();
  // The upper bound is kept at 0 or more because the distribution requires an ordered range.
  std::uniform_real_distribution<float> extra(0.0f, std::max(0.0f, _data.maxOffsetTime));
  const plat::Vec3 target(_targetPos.x, _targetPos.y, kFlyDepth);
  Frame::ObjectPool* pool = Frame::ObjectPool::Instance();
  for (int i = 0; i < _count; ++i) {
    plat::GameObject* coin = pool->Create(_path, _parent);
    if (!coin) break;
    plat::Transform* t = coin->transform();
    t->SetPosition(_bornPos);
    // A pooled coin may still carry the rotation of its last use.
    t->SetRotation(plat::Quat(1, 0, 0, 0));

    plat::Vec3 point = _bornPos + OnUnitSphere(rng) * _data.boomRange;
    point.z = kFlyDepth;
    boomPos.push_back(point);

    plat::Ref<plat::GameObject> ref(coin);
    // With the default data a coin takes 0.4 + 0.2 + 0.8 = 1.4 seconds, plus up to 0.5 of random
    // hover.
    plat::Tweens::Sequence()
        .Append(plat::Tweens::Move(t, point, _data.boomTime).SetEase(plat::Ease::OutCubic))
        .AppendInterval(_data.delayTime + extra(rng))
        .Append(plat::Tweens::Path(t, {ArcPoint(point, target, _bornPos), target}, _data.flyTime)
                    .SetEase(plat::Ease::InCubic))
        .OnComplete([burst, ref] {
          Send(burst->path + "Arrive", 0);
          if (plat::GameObject* o = ref.Get()) {
            plat::Tweens::Kill(o);
            Frame::ObjectPool::Instance()->Recycle(o);
          }
          if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
            sound->PlayMulty(Constant::sound.Coins);
          }
          if (burst->first) {
            // Released before the message, so a listener that reads DisplayGold finds the reward
            // included.
            burst->Release();
            Send(burst->path + "FirstArrive", burst->reward);
          }
        });
  }
}
