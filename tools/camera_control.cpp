/*
 * Drives a camera by tweening it to authored poses and, for the main camera, by copying the pose
 * of a virtual camera while a ride or a shake is on. MoveTo starts each pose move and remembers
 * its time and curve; a ride started afterwards blends in with those same values. Update watches
 * the carts and reports the end of a ride, and LateUpdate writes the virtual camera's pose over
 * the transform. The two rides share one virtual camera, so one must be stopped before the other
 * starts.
 */
#include "tools/camera_control.h"

#include <algorithm>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "frame/message_center.h"
#include "frame/s_message.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/json_read.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/view/camera.h"
#include "tools/camera_dolly_cart.h"
#include "tools/camera_path.h"
#include "tools/camera_virtual.h"

namespace {

std::vector<CameraInfo> NamedSlots(std::initializer_list<const char*> names) {
  std::vector<CameraInfo> slots;
  for (const char* n : names) {
    CameraInfo info;
    info.name = n;
    slots.push_back(info);
  }
  return slots;
}

// Keys win over the named ease, the same choice as in EvaluateCurve, so a tween and a ride blend
// given the same CameraCurve ease alike.
template <class H>
void ApplyCurve(H&& handle, const CameraCurve& c) {
  if (!c.curve.empty()) {
    handle.SetEase(c.curve);
  } else {
    handle.SetEase(c.ease);
  }
}

float EvaluateCurve(const CameraCurve& c, float t) {
  return c.curve.empty() ? plat::Evaluate(c.ease, t) : c.curve.Evaluate(t);
}

// A virtual camera counts only while it is enabled and its object is active; an empty reference is
// simply not live.
bool Live(const plat::Ref<CameraVirtual>& v) { return v && v->isActiveAndEnabled(); }

void Enable(plat::Component* c, bool on) {
  if (c) c->SetEnabled(on);
}

}  // namespace

CameraControl::Sources& CameraControl::sources() {
  return plat::Engine::Current().Service<Sources>();
}

// The default slots carry labels and otherwise the default pose. Code picks a pose by its index,
// not by its name, so the order here must agree with PoseIndex, the shop index and the skin slots.
CameraControl::CameraControl()
    : infoes(NamedSlots(
          {"初始", "前台", "抽屉", "拍碎", "研磨", "稀释液", "选瓶子", "罐装", "喷香水", "评价"})),
      shops(NamedSlots({"商店", "代课区", "家具", "装饰物"})),
      skins(NamedSlots({"托盘", "锤子", "研磨棒"})) {}

// The numbers are positions in infoes and do not follow the order of the steps. Indices 3 and 4
// belong to no state and are reached through MoveToInfo. QTE uses index 10, so infoes must hold at
// least eleven poses for that step.
int CameraControl::PoseIndex(GameState state) {
  switch (state) {
    case GameState::Enter:
      return 0;
    case GameState::Talk:
      return 1;
    case GameState::Palette:
      return 2;
    case GameState::Bottle1:
      return 5;
    case GameState::Canning:
      return 6;
    case GameState::Bottle2:
      return 7;
    case GameState::QTE:
      return 10;
    case GameState::Score:
      return 8;
    case GameState::End:
      return 9;
    default:
      return -1;
  }
}

void CameraControl::MoveCamera() {
  Sources& s = sources();
  if (cameraType == CameraType::MainCamera) {
    // Until the sources are set, the call does nothing; the skin camera needs both of its sources.
    if (s.state) MoveCamera(s.state());
    return;
  }
  if (s.skinState && s.skinFirstEnter) MoveCamera(s.skinState(), s.skinFirstEnter());
}

void CameraControl::MoveCamera(GameState state) {
  if (cameraType != CameraType::MainCamera) return;
  const int index = PoseIndex(state);
  if (index < 0) {
    plat::Log::Warning("未识别相机类型");
    return;
  }
  // Returning here also skips the ride changes below, so a step without a pose neither starts nor
  // stops a track.
  if (index >= static_cast<int>(infoes.size())) {
    plat::Log::Error("CameraControl: no camera pose " + std::to_string(index) + " for " +
                     ToString(state));
    return;
  }
  const CameraInfo& pose = infoes[index];
  float duration = pose.time;
  // Only the first Enter is shortened to one second; later ones take the authored time.
  if (firstInit && state == GameState::Enter) {
    duration = 1.0f;
    firstInit = false;
  }
  // Must come before the rides below: it stores the time and curve that BeginBlend copies.
  MoveTo(pose, duration);
  // A ride starts from the pose, so the track camera waits there.
  if (CameraVirtual* v = cvTrack.Get()) v->Place(pose.pos, pose.rot, pose.fov);
  if (state == GameState::QTE) {
    StartQTE();
  } else if (state == GameState::Score) {
    // Both rides switch the same cvTrack. Stopping the quick-time ride after starting the score
    // ride would turn off the camera just enabled.
    StopQTE();
    StartTrack();
  } else {
    StopTrack();
  }
}

void CameraControl::MoveToInfo(int index) {
  if (cameraType != CameraType::MainCamera) return;
  if (index < 0 || index >= static_cast<int>(infoes.size())) {
    plat::Log::Error("CameraControl: no camera pose " + std::to_string(index));
    return;
  }
  const CameraInfo& pose = infoes[index];
  MoveTo(pose, pose.time);
  if (CameraVirtual* v = cvTrack.Get()) v->Place(pose.pos, pose.rot, pose.fov);
  StopTrack();
}

void CameraControl::MoveCamera(int skinState, bool& skinFirstEnter) {
  if (cameraType != CameraType::SkinCamera) return;
  if (skinState < 0 || skinState > 2 || skinState >= static_cast<int>(skins.size())) {
    plat::Log::Warning("未识别相机类型");
    return;
  }
  CameraInfo& pose = skins[skinState];
  if (skinState == 0) {
    // The plate's authored time is overwritten in the list itself: 0 on the first entry, which
    // places the camera at once, and 1 second on later ones.
    pose.time = skinFirstEnter ? 0.0f : 1.0f;
    skinFirstEnter = false;
  }
  MoveTo(pose, pose.time);
}

// Works for either camera type. _delay returns the length of the move so that the caller can wait
// for it, and is 0 when the index is rejected.
void CameraControl::MoveToShop(int _index, float& _delay) {
  _delay = 0.0f;
  if (_index < 0 || _index >= static_cast<int>(shops.size())) {
    plat::Log::Error("CameraControl: no store camera pose " + std::to_string(_index));
    return;
  }
  const CameraInfo& pose = shops[_index];
  MoveTo(pose, pose.time);
  _delay = pose.time;
}

void CameraControl::MoveTo(const CameraInfo& pose, float duration) {
  // The previous move is stopped first, or two sets of tweens would pull the camera to different
  // poses. The lens may sit on another object, so its tweens are stopped separately.
  plat::Tweens::Kill(gameObject());
  plat::Camera* camera = cam.Get();
  if (camera && camera->gameObject() != gameObject()) plat::Tweens::Kill(camera);
  lastMoveTime_ = std::max(0.0f, duration);
  lastMoveCurve_ = pose.moveCurve;
  plat::Transform* t = transform();
  // An instant move writes the pose directly. lastMoveTime_ is then 0, so a ride that follows cuts
  // in without a blend.
  if (duration <= 0.0f) {
    t->SetPosition(pose.pos);
    t->SetEulerAngles(pose.rot);
    if (camera) camera->fieldOfView = pose.fov;
    return;
  }
  ApplyCurve(plat::Tweens::Move(t, pose.pos, duration), pose.moveCurve);
  ApplyCurve(plat::Tweens::Rotate(t, pose.rot, duration), pose.rotateCurve);
  if (camera) ApplyCurve(plat::Tweens::FieldOfView(camera, pose.fov, duration), pose.fovCurve);
}

void CameraControl::StartTrack() { StartRide(track, isTracking); }
void CameraControl::StopTrack() { StopRide(track, isTracking); }
void CameraControl::StartQTE() { StartRide(qteTrack, qteTracking); }
void CameraControl::StopQTE() { StopRide(qteTrack, qteTracking); }

void CameraControl::StartRide(Track& ride, bool& riding) {
  // A ride already under way is left alone, so a repeated start does not send its cart back to 0.
  if (cameraType != CameraType::MainCamera || riding) return;
  CameraDollyCart* cart = ride.cdc.Get();
  if (CameraVirtual* v = cvTrack.Get()) {
    // Without a cart there is nothing to follow, and Update has no position to watch: such a ride
    // lasts until it is stopped by a call.
    v->follow = cart ? cart->transform() : nullptr;
  }
  riding = true;
  Enable(cvTrack.Get(), true);
  if (cart) {
    if (!cart->m_Path && ride.cp) cart->m_Path = ride.cp;
    cart->SetPosition(0.0f);
    cart->SetEnabled(true);
  }
  BeginBlend();
}

void CameraControl::StopRide(Track& ride, bool& riding) {
  if (cameraType != CameraType::MainCamera || !riding) return;
  riding = false;
  Enable(cvTrack.Get(), false);
  Enable(ride.cdc.Get(), false);
}

void CameraControl::StartNoise() {
  if (cameraType != CameraType::MainCamera || isNoising) return;
  isNoising = true;
  if (CameraVirtual* v = cvNoise.Get()) {
    // The shake starts from the camera's present pose, so switching it on causes no jump.
    v->Place(transform()->position(), transform()->eulerAngles(),
             cam ? cam->fieldOfView : v->fieldOfView);
    v->SetEnabled(true);
  }
}

void CameraControl::StopNoise() {
  if (cameraType != CameraType::MainCamera || !isNoising) return;
  isNoising = false;
  Enable(cvNoise.Get(), false);
}

void CameraControl::BeginBlend() {
  blendFromPos_ = transform()->position();
  blendFromRot_ = transform()->rotation();
  blendClock_ = 0.0f;
  // A copy, so a later MoveTo does not change the length or curve of a blend already running.
  blendTime_ = lastMoveTime_;
  blendCurve_ = lastMoveCurve_;
}

void CameraControl::Send(const std::string& type) {
  auto msg = std::make_shared<Frame::s_message>();
  msg->m_type = type;
  Frame::MessageCenter::Instance()->add_message(msg);
}

// Switches off both virtual cameras and both carts, whatever state the template gave them, so
// nothing overrides the poses or advances along a path before a ride or shake starts.
void CameraControl::Awake() {
  if (!cam) cam = gameObject()->GetComponent<plat::Camera>();
  Enable(cvNoise.Get(), false);
  Enable(cvTrack.Get(), false);
  Enable(track.cdc.Get(), false);
  Enable(qteTrack.cdc.Get(), false);
  for (Track* ride : {&track, &qteTrack}) {
    if (CameraDollyCart* cart = ride->cdc.Get(); cart && !cart->m_Path) cart->m_Path = ride->cp;
  }
}

void CameraControl::Update() {
  if (cameraType != CameraType::MainCamera) return;
  if (isTracking) {
    CameraDollyCart* cart = track.cdc.Get();
    // The end counts as reached above position 1.9: at 1.95 the remaining 0.05 is less than 0.1.
    // The path must extend past that point, since a cart that stops earlier never triggers the
    // report.
    if (cart && kTrackEnd - cart->m_Position < kTrackEndMargin) {
      // Stopping clears the riding flag, so the end is reported once per ride.
      StopTrack();
      Send("TrackEnd");
    }
  } else if (qteTracking) {
    CameraDollyCart* cart = qteTrack.cdc.Get();
    if (cart && kTrackEnd - cart->m_Position < kTrackEndMargin) {
      StopQTE();
      Send("QTETrackEnd");
    }
  }
}

void CameraControl::LateUpdate() {
  // The shake wins over the track while both are on.
  CameraVirtual* live = Live(cvNoise) ? cvNoise.Get() : Live(cvTrack) ? cvTrack.Get() : nullptr;
  // With no live virtual camera the transform is left to the tweens of MoveTo.
  if (!live) return;
  // Brings the virtual camera up to this frame before its pose is read; its own LateUpdate may not
  // have run yet.
  live->Step();
  plat::Vec3 pos = live->OutputPosition();
  plat::Quat rot = live->OutputRotation();
  // A blend time of 0 skips this block, which also avoids dividing by zero. With a time of 2
  // seconds and the clock at 0.5, the curve is read at 0.25; if linear, the result is a quarter of
  // the way from the starting pose to the moving virtual camera.
  if (blendClock_ < blendTime_) {
    blendClock_ += engine().time().deltaTime;
    const float w = EvaluateCurve(blendCurve_, std::min(1.0f, blendClock_ / blendTime_));
    pos = glm::mix(blendFromPos_, pos, w);
    rot = glm::slerp(blendFromRot_, rot, w);
  }
  // Position and rotation are replaced, but the field of view is not, so it keeps following the
  // tween from MoveTo.
  transform()->SetPosition(pos);
  transform()->SetRotation(rot);
}

void CameraControl::Deserialize(plat::FieldReader& fields) {
  int type = 0;
  if (fields.Get("cameraType", type)) {
    if (type != 0 && type != 1) fields.Fail("field \"cameraType\": 0 or 1");
    cameraType = static_cast<CameraType>(type);
  }
  fields.GetRef("cam", cam);
  auto readLists = [&fields](const nlohmann::json& j, const std::string& where,
                             CameraControl& self) {
    try {
      // A list that is present replaces the whole earlier one; an absent list keeps what was
      // there, at first the constructor's slots.
      if (j.contains("infoes")) self.infoes = CameraInfoListFromJson(j.at("infoes"));
      if (j.contains("shops")) self.shops = CameraInfoListFromJson(j.at("shops"));
      if (j.contains("skins")) self.skins = CameraInfoListFromJson(j.at("skins"));
    } catch (const std::exception& e) {
      fields.Fail(where + ": " + e.what());
    }
  };
  std::string posesFile;
  if (fields.Get("poses", posesFile)) {
    // A file inside the content folder only.
    if (posesFile.empty() || posesFile.front() == '/' ||
        posesFile.find("..") != std::string::npos) {
      // The test is on the text alone, so a name such as a..b.json is refused as well.
      fields.Fail("field \"poses\": \"" + posesFile + "\" is not a file of the content folder");
    }
    const auto file = plat::Engine::Current().resources().assetsDir() / posesFile;
    std::ifstream in(file, std::ios::binary);
    if (!in) fields.Fail("field \"poses\": cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
      j = plat::ParseJson(text.str());
    } catch (const plat::JsonTextError& e) {
      fields.Fail(file.string() + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object()) fields.Fail(file.string() + ": not a JSON object");
    readLists(j, file.string(), *this);
  }
  nlohmann::json inline_ = nlohmann::json::object();
  for (const char* key : {"infoes", "shops", "skins"}) {
    if (const nlohmann::json* raw = fields.Raw(key)) inline_[key] = *raw;
  }
  // Read after the file, so an inline list wins over the same list in the file.
  readLists(inline_, "inline poses", *this);
  fields.GetRef("cvNoise", cvNoise);
  fields.GetRef("cvTrack", cvTrack);
  fields.GetRef("trackCart", track.cdc);
  fields.GetRef("trackPath", track.cp);
  fields.GetRef("qteTrackCart", qteTrack.cdc);
  fields.GetRef("qteTrackPath", qteTrack.cp);
}
