/*
 * Checks the camera rig's eased moves between poses, its two rides along tracks, and the poses
 * stored in the asset file. The fixture builds a rig whose poses all differ in position, so a test
 * can tell from the camera's place which pose it reached. Time passes only through Frames, at 60 a
 * second, and a typical check looks once before the due moment and once after it. The end of a
 * ride is observed as a message counted by the bus recorder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/i_message.h"
#include "frame/message_center.h"
#include "platform/anim/anim_components.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/view/camera.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/test_support.h"
#include "tools/camera_control.h"
#include "tools/camera_dolly_cart.h"
#include "tools/camera_path.h"
#include "tools/camera_virtual.h"

namespace {

// The position and the yaw both follow from x, so poses with different x can be told apart: x = 3
// gives a yaw of 15 degrees.
CameraInfo Pose(float x, float fov, float time) {
  CameraInfo p;
  p.pos = plat::Vec3(x, 2.0f, 4.0f);
  p.rot = plat::Vec3(-10.0f, x * 5.0f, 0.0f);
  p.fov = fov;
  p.time = time;
  return p;
}

class CameraRigTest : public testsupport::EngineTest {
 protected:
  CameraRigTest() {
    plat::InstallAnimSystems(engine());
    bus.Listen();
    plat::Scene& scene = engine().scene();
    trackCam = scene.CreateObject("TrackCam")->AddComponent<CameraVirtual>();
    // Without damping the camera sits on the cart itself, so the two positions can be compared
    // directly.
    trackCam->damping = 0.0f;
    // The path has three waypoints, so positions run from 0 to 2. The score ride takes two seconds
    // at speed 1, and the quick-time ride takes one second at speed 2.
    MakeTrack("ScoreTrack", scoreCart, 1.0f);
    MakeTrack("QTETrack", qteCart, 2.0f);

    plat::GameObject* obj = scene.CreateObject("Main Camera");
    obj->SetActive(false);  // fields first, then creation
    camera = obj->AddComponent<plat::Camera>();
    rig = obj->AddComponent<CameraControl>();
    rig->infoes.clear();
    // Pose i sits at x = i with a field of view of 30 + i and a move time of half a second.
    for (int i = 0; i < 11; ++i)
      rig->infoes.push_back(Pose(static_cast<float>(i), 30.0f + i, 0.5f));
    rig->cvTrack = trackCam;
    rig->track = {scoreCart, scoreCart->m_Path};
    rig->qteTrack = {qteCart, qteCart->m_Path};
    // Activating the object runs the rig's creation, which by now finds its poses and tracks
    // filled in.
    obj->SetActive(true);
  }
  // The cart is passed as a reference to the pointer, so the new component lands in the fixture's
  // own field.
  void MakeTrack(const char* name, CameraDollyCart*& cart, float speed) {
    plat::GameObject* path = engine().scene().CreateObject(name);
    auto* cp = path->AddComponent<CameraPath>();
    cp->SetWaypoints({{0, 2, 3}, {1, 2, 2}, {2, 2, 1}});
    cart =
        engine().scene().CreateObject("Cart", path->transform())->AddComponent<CameraDollyCart>();
    cart->m_Path = cp;
    cart->m_Speed = speed;
  }

  // Compares position, orientation and field of view. A quaternion and its negative mean the same
  // rotation, hence the absolute value of the dot product.
  void ExpectAt(const CameraInfo& p) {
    EXPECT_LT(glm::distance(rig->transform()->position(), p.pos), 1e-3f);
    // Same orientation, whatever way the angles are written.
    EXPECT_GT(std::abs(glm::dot(rig->transform()->rotation(), plat::QuatFromEuler(p.rot))),
              0.99999f);
    EXPECT_NEAR(camera->fieldOfView, p.fov, 1e-3f);
  }
  // Looks at the position only and returns the answer, so a test can also assert that the camera
  // has not arrived.
  bool At(const CameraInfo& p) {
    return glm::distance(rig->transform()->position(), p.pos) < 1e-3f;
  }

  testsupport::BusRecorder bus;
  plat::Camera* camera = nullptr;
  CameraControl* rig = nullptr;
  CameraVirtual* trackCam = nullptr;
  CameraDollyCart* scoreCart = nullptr;
  CameraDollyCart* qteCart = nullptr;
};

TEST_F(CameraRigTest, CreationFindsTheCameraAndSwitchesTracksOff) {
  EXPECT_EQ(rig->cam.Get(), camera);
  EXPECT_FALSE(trackCam->enabled());
  EXPECT_FALSE(scoreCart->enabled());
  EXPECT_FALSE(qteCart->enabled());
}

TEST_F(CameraRigTest, EachStateEasesToItsPoseAndArrivesAtTheEnd) {
  // The rows run on one rig in sequence, so each move starts from the pose before it.
  const std::vector<std::pair<GameState, int>> cases = {
      {GameState::Talk, 1},    {GameState::Palette, 2}, {GameState::Bottle1, 5},
      {GameState::Canning, 6}, {GameState::Bottle2, 7}, {GameState::End, 9}};
  for (auto [state, index] : cases) {
    const CameraInfo& p = rig->infoes[index];
    const plat::Vec3 from = rig->transform()->position();
    rig->MoveCamera(state);
    Frames(15);  // a quarter of a second: under way
    const plat::Vec3 mid = rig->transform()->position();
    EXPECT_GT(glm::distance(mid, from), 1e-3f) << ToString(state);
    EXPECT_GT(glm::distance(mid, p.pos), 1e-3f) << ToString(state);
    // That makes 35 frames in all, just past the 30 that a half-second move needs.
    Frames(20);
    ExpectAt(p);
  }
}

TEST_F(CameraRigTest, FirstEnterTakesOneSecondAndLaterEntersThePosesTime) {
  // The long pose time separates the two rules: the first enter arrives within 64 frames, while
  // the later one needs 180.
  rig->infoes[0].time = 3.0f;
  rig->MoveCamera(GameState::Enter);
  Frames(64);
  EXPECT_TRUE(At(rig->infoes[0]));
  EXPECT_FALSE(rig->firstInit);
  // The camera has to leave pose 0 first, otherwise the second enter would already be at its goal.
  rig->MoveCamera(GameState::Talk);
  Frames(40);
  rig->MoveCamera(GameState::Enter);
  Frames(64);
  EXPECT_FALSE(At(rig->infoes[0]));
  Frames(130);
  EXPECT_TRUE(At(rig->infoes[0]));
}

TEST_F(CameraRigTest, StepsWithoutAPoseLogAndLeaveTheMoveRunning) {
  rig->MoveCamera(GameState::Palette);
  Frames(5);
  for (GameState s : {GameState::Choose, GameState::Broken, GameState::Grind, GameState::Liquid,
                      GameState::None}) {
    // Clearing the log makes each state prove its own message.
    log.Clear();
    rig->MoveCamera(s);
    EXPECT_TRUE(log.Contains("未识别相机类型")) << ToString(s);
  }
  Frames(40);
  // The half-second move begun before the loop still arrives, so the calls in between did not stop
  // it.
  ExpectAt(rig->infoes[2]);
}

TEST_F(CameraRigTest, ANewMoveKillsTheOldOne) {
  rig->infoes[1].time = 2.0f;
  rig->MoveCamera(GameState::Talk);
  Frames(20);
  rig->MoveCamera(GameState::Bottle1);
  Frames(40);
  ExpectAt(rig->infoes[5]);
  // By now 180 frames have passed since the first move began. It would have ended after 120, so
  // any pull from it would have shown.
  Frames(120);  // the killed move does not pull it back
  ExpectAt(rig->infoes[5]);
}

TEST_F(CameraRigTest, QuickTimeAndScoreTracksRideToTwoAndReportOnce) {
  rig->MoveCamera(GameState::QTE);
  EXPECT_TRUE(rig->qteTracking);
  EXPECT_TRUE(trackCam->enabled());
  EXPECT_TRUE(qteCart->enabled());
  Frames(30);  // two per second: half way is not the end
  EXPECT_EQ(bus.Count("QTETrackEnd"), 0);
  EXPECT_GT(qteCart->m_Position, 0.5f);
  // Seventy frames are about 1.17 seconds, past the one-second ride.
  Frames(40);
  EXPECT_EQ(bus.Count("QTETrackEnd"), 1);
  EXPECT_FALSE(rig->qteTracking);
  EXPECT_FALSE(qteCart->enabled());

  rig->MoveCamera(GameState::Score);
  EXPECT_TRUE(rig->isTracking);
  // After one second the cart is half way, so there is no message yet.
  Frames(60);
  EXPECT_EQ(bus.Count("TrackEnd"), 0);
  scoreCart->m_Speed = 1.0f;
  Frames(90);
  EXPECT_EQ(bus.Count("TrackEnd"), 1);
  EXPECT_FALSE(rig->isTracking);
  EXPECT_FALSE(trackCam->enabled());
  Frames(120);
  EXPECT_EQ(bus.Count("TrackEnd"), 1);  // not again until it is started again

  // A ride that has ended can be started again, and it begins from position 0.
  rig->StartTrack();
  EXPECT_FLOAT_EQ(scoreCart->m_Position, 0.0f);
  Frames(150);
  EXPECT_EQ(bus.Count("TrackEnd"), 2);
  EXPECT_EQ(bus.Count("QTETrackEnd"), 1);
}

TEST_F(CameraRigTest, StartingARideTwiceDoesNotRestartIt) {
  rig->StartTrack();
  Frames(30);
  const float pos = scoreCart->m_Position;
  EXPECT_GT(pos, 0.2f);
  // While a ride is running the call changes nothing. Only after the ride has ended does
  // StartTrack rewind the cart.
  rig->StartTrack();
  EXPECT_FLOAT_EQ(scoreCart->m_Position, pos);
}

TEST_F(CameraRigTest, ScoreStopsTheQuickTimeRideAndOtherStatesStopTheScoreRide) {
  rig->MoveCamera(GameState::QTE);
  Frames(10);
  rig->MoveCamera(GameState::Score);
  EXPECT_FALSE(rig->qteTracking);
  EXPECT_FALSE(qteCart->enabled());
  EXPECT_TRUE(rig->isTracking);
  rig->MoveCamera(GameState::End);
  EXPECT_FALSE(rig->isTracking);
  EXPECT_FALSE(scoreCart->enabled());
  // This is longer than either ride would take, so a ride that was stopped early never reports an
  // end.
  Frames(200);
  EXPECT_EQ(bus.Count("TrackEnd"), 0);
  EXPECT_EQ(bus.Count("QTETrackEnd"), 0);
}

TEST_F(CameraRigTest, TheCameraRidesWithTheTrack) {
  rig->MoveCamera(GameState::Score);
  // The cart is about two thirds of the way to the second waypoint by now, so the last check can
  // tell that it really left the start.
  Frames(40);  // past the blend in from the pose
  const plat::Vec3 cart = scoreCart->transform()->position();
  EXPECT_LT(glm::distance(rig->transform()->position(), cart), 1e-3f);
  EXPECT_GT(glm::distance(cart, plat::Vec3(0, 2, 3)), 0.3f);
}

TEST_F(CameraRigTest, StoreMovesReportTheirTime) {
  rig->shops[2] = Pose(7.0f, 44.0f, 0.75f);
  // Starts at a value the call would not report, so an untouched delay would be noticed.
  float delay = -1.0f;
  rig->MoveToShop(2, delay);
  EXPECT_FLOAT_EQ(delay, 0.75f);
  Frames(50);
  ExpectAt(rig->shops[2]);
  // No store pose exists for 9, so the reported delay is zero and the caller has nothing to wait
  // for.
  rig->MoveToShop(9, delay);
  EXPECT_FLOAT_EQ(delay, 0.0f);
}

TEST_F(CameraRigTest, SkinCameraJumpsOnItsFirstPlateMoveThenTakesOneSecond) {
  rig->cameraType = CameraType::SkinCamera;
  rig->skins = {Pose(1.0f, 35.0f, 4.0f), Pose(2.0f, 35.0f, 0.5f), Pose(3.0f, 35.0f, 0.5f)};
  bool firstEnter = true;
  // The first move lands at once, with no frame run, and clears the flag. The pose's four seconds
  // play no part.
  rig->MoveCamera(0, firstEnter);
  EXPECT_FALSE(firstEnter);
  ExpectAt(rig->skins[0]);
  rig->MoveCamera(2, firstEnter);
  Frames(40);
  ExpectAt(rig->skins[2]);
  // This pose asks for four seconds, yet the camera is still under way after 50 frames and there
  // after 65.
  rig->MoveCamera(0, firstEnter);
  Frames(50);
  EXPECT_FALSE(At(rig->skins[0]));
  Frames(15);
  ExpectAt(rig->skins[0]);
  rig->StartTrack();  // rides belong to the main camera
  EXPECT_FALSE(rig->isTracking);
}

TEST_F(CameraRigTest, TheNoArgumentMoveReadsTheLevelsSources) {
  GameState state = GameState::Canning;
  // The move without an argument asks this function for the state, and Canning leads to pose 6.
  CameraControl::sources().state = [&state] { return state; };
  rig->MoveCamera();
  Frames(35);
  ExpectAt(rig->infoes[6]);
}

// The authored poses: eleven main poses, each aiming at the thing its step is about.
TEST(CameraRigPoses, AuthoredPosesFrameTheirSubjects) {
  std::ifstream in(std::string(OLFACTRA_ASSETS_DIR) + "/scene/camera_rig.json");
  ASSERT_TRUE(in.good());
  const nlohmann::json j = nlohmann::json::parse(in);
  const auto infoes = CameraInfoListFromJson(j.at("infoes"));
  ASSERT_EQ(infoes.size(), 12u);  // the eleven step poses and the drawer view
  EXPECT_EQ(CameraInfoListFromJson(j.at("shops")).size(), 4u);
  EXPECT_EQ(CameraInfoListFromJson(j.at("skins")).size(), 3u);
  const plat::Vec3 head(0, 1.95f, -1.4f), mortar(-1.2f, 1.1f, 0.4f), tray(1.3f, 1.1f, 0.4f),
      plate(-0.5f, 1.1f, 0.58f), bowlAndBottles(-1.2f, 1.3f, 0.4f);
  // Pairs a pose index with the point it should look at. Poses that are not in this list are only
  // counted above.
  const std::vector<std::pair<int, plat::Vec3>> subjects = {{1, head}, {2, bowlAndBottles}, {3, plate}, {4, mortar},
                                                            {5, tray}, {8, head},   {10, head}};
  for (auto [index, subject] : subjects) {
    const CameraInfo& p = infoes[index];
    const plat::Vec3 forward = plat::QuatFromEuler(p.rot) * plat::Vec3(0, 0, -1);
    // A dot product of 0.995 allows the subject to lie about 5.7 degrees off the centre of the
    // view.
    EXPECT_GT(glm::dot(forward, glm::normalize(subject - p.pos)), 0.995f) << "pose " << index;
  }
}

}  // namespace
