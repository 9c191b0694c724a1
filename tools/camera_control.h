#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "tools/camera_info.h"

namespace plat {
class Camera;
}
class CameraVirtual;

// Moves a camera between authored poses: the main camera by the level's step, the skin camera
// by the tool being dressed; the main camera also rides the quick-time and score tracks.
// Template fields: "cameraType" (0 main, 1 skin), "cam" (reference; its own camera when
// absent), "poses" (a file under the assets folder holding "infoes", "shops" and "skins"),
// or those three lists inline, "cvNoise", "cvTrack" (references to CameraVirtual objects),
// "trackCart", "trackPath", "qteTrackCart", "qteTrackPath".
class CameraControl : public plat::Component {
 public:
  OLF_COMPONENT(CameraControl)

  // Where the no-argument MoveCamera reads the level step and the skin slot from; the level
  // controller sets them. Per run.
  struct Sources {
    std::function<GameState()> state;
    std::function<int()> skinState;         // 0 plate, 1 hammer, 2 rod
    std::function<bool&()> skinFirstEnter;  // cleared by the first plate move
  };
  static Sources& sources();

  CameraControl();

  CameraType cameraType = CameraType::MainCamera;
  plat::Ref<plat::Camera> cam;
  std::vector<CameraInfo> infoes;
  std::vector<CameraInfo> shops;
  std::vector<CameraInfo> skins;
  plat::Ref<CameraVirtual> cvNoise;
  Track track;
  Track qteTrack;
  plat::Ref<CameraVirtual> cvTrack;
  bool firstInit = true;
  bool isNoising = false;
  bool isTracking = false;
  bool qteTracking = false;

  // Moves to the pose of the current step (main camera) or skin slot (skin camera).
  void MoveCamera();
  // Main camera: the pose of this level step.
  void MoveCamera(GameState state);
  // Main camera: the level pose at this index (the steps without a state pose, such as the
  // hammer's and the rod's, ask for theirs).
  void MoveToInfo(int index);
  // Skin camera: the pose of this skin slot; the plate's first move after the skin camera is
  // switched on is instant and clears skinFirstEnter.
  void MoveCamera(int skinState, bool& skinFirstEnter);
  void MoveToShop(int _index, float& _delay);

  void StartTrack();
  void StopTrack();
  void StartQTE();
  void StopQTE();
  void StartNoise();
  void StopNoise();

  // The pose index of a level step, or -1 for a step without one.
  static int PoseIndex(GameState state);
  // Track ends are reported once the cart is this close to position 2.
  static constexpr float kTrackEnd = 2.0f;
  static constexpr float kTrackEndMargin = 0.1f;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void Deserialize(plat::FieldReader& fields) override;

 private:
  void MoveTo(const CameraInfo& pose, float duration);
  void StartRide(Track& ride, bool& riding);
  void StopRide(Track& ride, bool& riding);
  void BeginBlend();
  void Send(const std::string& type);

  // The last move's time and ease; a ride blends in from the camera's pose with them.
  float lastMoveTime_ = 0.0f;
  CameraCurve lastMoveCurve_;
  // The camera's pose when a ride started, and the blend from it to the track camera.
  plat::Vec3 blendFromPos_{0.0f};
  plat::Quat blendFromRot_{1, 0, 0, 0};
  float blendTime_ = 0.0f;
  float blendClock_ = 0.0f;
  CameraCurve blendCurve_;
};
