// The cameras: one live at a time, the shake, the follow camera at the attack
// with its height ease, and the bonus level's dragged aim.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "game/camera/CameraHandler.h"
#include "game/camera/VirtualCamera.h"
#include "game/core/GameStateManager.h"
#include "game/vehicle/PlayerController.h"
#include "support/Near.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

using engine::Vector3;
using game::CameraType;

class Cameras : public vehicle_test::Vehicle {
 protected:
  game::CameraHandler& Handler() { return *game::CameraHandler::Instance(); }
  game::CameraTarget& Target() { return *game::CameraTarget::Instance(); }
  void Attack() { game::GameStateManager::Instance()->ChangeState(game::GameState::Battle); }
};

using testing_support::ExpectNear;

TEST_F(Cameras, OneCameraLiveAndShakesEndAfterTheFirst) {
  Start();
  auto* cameras = &Handler();
  EXPECT_EQ(cameras->CurrentCameraType(), CameraType::MenuDefaultCamera);
  cameras->ChangeToUpgradeCamera();
  for (const auto& type : engine::EnumValues<CameraType>())
    EXPECT_EQ(cameras->Camera(type.value)->priority, type.value == CameraType::Upgrade ? 100 : 0);
  cameras->ShakeCamera();
  EXPECT_GT(cameras->CurrentCamera()->amplitudeGain, 0);
  Advance(0.5);
  cameras->ShakeCamera();
  Advance(0.6);
  EXPECT_EQ(cameras->CurrentCamera()->amplitudeGain, 0) << "the first shake's end clears the noise";
  // The main camera takes the live camera's pose once the blend is over.
  cameras->ChangeToMenuCamera();
  Advance(1.0);
  auto* main = engine::Camera::main();
  EXPECT_NEAR(engine::Magnitude(main->transform().position() - cameras->CurrentCamera()->Position()), 0, 1e-3);
}

TEST_F(Cameras, ACameraShakenWhenItWasLeftComesBackStill) {
  Start();
  auto* menu = Handler().Camera(CameraType::MenuDefaultCamera);
  Handler().ShakeCamera();
  ASSERT_GT(menu->amplitudeGain, 0);
  Handler().ChangeToUpgradeCamera();
  EXPECT_GT(menu->amplitudeGain, 0) << "a switch stills the camera it makes live, not the one it leaves";
  Handler().ChangeToMenuCamera();
  EXPECT_EQ(menu->amplitudeGain, 0) << "a camera never goes live shaking";
  EXPECT_EQ(menu->frequencyGain, 0);
}

TEST_F(Cameras, TheFollowCameraTakesOverAtTheAttackOnlyAfterTheLateSubscriptions) {
  LoadGameScene();
  Advance(0.2);
  auto* state = game::GameStateManager::Instance();
  state->ChangeState(game::GameState::Battle);
  Advance(0.6);
  EXPECT_EQ(Handler().CurrentCameraType(), CameraType::MenuDefaultCamera) << "too early to follow";

  LoadGameScene();
  Advance(0.4);
  game::VirtualCamera* upgrade = Handler().Camera(CameraType::Upgrade);
  EXPECT_EQ(upgrade->follow, nullptr) << "the upgrade camera takes the vehicle at the late subscription";
  Advance(0.3);
  engine::Transform* car = &game::PlayerController::Instance()->transform();
  EXPECT_EQ(upgrade->follow, car);
  EXPECT_EQ(upgrade->lookAt, car);
  Attack();
  EXPECT_EQ(Handler().CurrentCameraType(), CameraType::FollowDefault);
  EXPECT_TRUE(log.Contains("Start Show Player"));
  // The camera target eases onto the vehicle.
  Advance(3);
  EXPECT_LT(engine::Magnitude(Target().transform().position() - game::PlayerController::Instance()->Position()), 1.5f);
}

// Each frame the body offset goes 2 x the frame time of the way to 1 below the
// battle offset, and stops once past it, its x put to 0.
TEST_F(Cameras, TheBattleCameraEasesItsHeightDownOnce) {
  Start();
  game::VirtualCamera* follow = Handler().Camera(CameraType::FollowDefault);
  auto* rig = follow->GetComponent<game::CameraManager>();
  ASSERT_NE(rig, nullptr);
  ExpectNear(follow->followOffset, V().bodyFromPos, 1e-5f, "before the attack");
  const Vector3 to = V().bodyToPos + Vector3(3, 0, 0);  // an x the end puts back to 0
  rig->bodyToPos = to;
  Attack();
  const Vector3 before = follow->followOffset;
  eng->Step(0.01);
  const Vector3 goal{to.x, to.y - 1, to.z};
  ExpectNear(follow->followOffset, before + (goal - before) * 0.02f, 1e-4f, "one frame of 10 ms");
  Advance(5);
  const Vector3 end = follow->followOffset;
  EXPECT_LE(end.y, to.y);
  EXPECT_GT(end.y, to.y - 0.2f) << "it stops as it passes the battle height";
  EXPECT_EQ(end.x, 0);
  // y and z close in on the goal by the same share each frame.
  EXPECT_NEAR((end.z - goal.z) / (V().bodyFromPos.z - goal.z), (end.y - goal.y) / (V().bodyFromPos.y - goal.y), 1e-3f);
  Advance(1);
  EXPECT_EQ(follow->followOffset.y, end.y) << "the ease has ended";
}

// On the bonus level the aim stands where the battle put it, or where the
// last drag left it, and a drag keeps it within its limits and depth.
TEST_F(Cameras, TheBonusAimMovesOnlyByDragsAndWithinItsLimits) {
  StartBonusLevel();
  game::CameraTarget& aim = Target();
  Attack();
  ASSERT_EQ(Handler().CurrentCameraType(), CameraType::FollowBonusLevel);
  ExpectNear(aim.transform().position(), aim.bonusLevelPos, 1e-5f, "at the battle start");
  Advance(3);
  ExpectNear(aim.transform().position(), aim.bonusLevelPos, 1e-5f, "still without a drag");

  struct Row {
    engine::Vector2 drag;
    const char* what;
  };
  const Row rows[] = {{{0, 4000}, "far up"}, {{4000, 0}, "far right"}, {{-8000, -8000}, "far left and down"}};
  for (const Row& r : rows) {
    Drag(r.drag);
    const Vector3 p = aim.transform().position();
    EXPECT_GE(p.x, aim.clampXMin - 1e-3f) << r.what;
    EXPECT_LE(p.x, aim.clampXMax + 1e-3f) << r.what;
    EXPECT_GE(p.y, aim.clampYMin - 1e-3f) << r.what;
    EXPECT_LE(p.y, aim.clampYMax + 1e-3f) << r.what;
    EXPECT_NEAR(p.z, aim.bonusLevelPos.z, 0.5f) << r.what;
    Advance(2);
    ExpectNear(aim.transform().position(), p, 1e-5f, r.what);
  }
  // The far drags reached the limits.
  const Vector3 p = aim.transform().position();
  EXPECT_NEAR(p.x, aim.clampXMin, 0.5f);
  EXPECT_NEAR(p.y, aim.clampYMin, 0.5f);
}

}  // namespace
