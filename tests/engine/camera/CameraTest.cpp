#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"
#include "support/Near.h"

namespace {

using engine::Camera;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

using testing_support::ExpectNear;

class CameraTest : public testing_support::EngineTest {
 protected:

  Camera& MakeCamera(const char* name, const char* tag = Camera::MAIN_CAMERA_TAG) {
    auto& g = Make(name);
    g.tag = tag;
    return g.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Created first but not tagged. When it gets the tag further down it becomes the main camera at
  // once, which shows that creation order counts and not the order of tagging.
  Camera& untagged = MakeCamera("minimap", "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera("first");
  Camera& second = MakeCamera("second");
  EXPECT_EQ(Camera::main(), &first);

  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  first.SetEnabled(true);  // re-enabled: first by creation, not by enabling
  EXPECT_EQ(Camera::main(), &first);

  first.gameObject().tag = "Untagged";
  EXPECT_EQ(Camera::main(), &second);
  untagged.gameObject().tag = Camera::MAIN_CAMERA_TAG;
  EXPECT_EQ(Camera::main(), &untagged);

  // Destruction waits for the end of the frame, hence the Frame() before the last check. By then
  // one camera is gone, one is inactive and "first" no longer has the tag.
  engine::Destroy(untagged.gameObject());
  second.gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, PerspectiveWorkedValues) {
  Camera& cam = MakeCamera("cam");
  cam.fieldOfView = 90;  // half-height 1 at depth 1
  cam.transform().SetPosition({0, 0, -10});
  EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920.0f);

  ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f);
  // At depth 10 the view is 20 high and 11.25 wide.
  ExpectNear(cam.WorldToScreenPoint({0, 5, 0}), {540, 1440, 10}, 1e-3f);
  ExpectNear(cam.WorldToScreenPoint({2.8125f, 0, 0}), {810, 960, 10}, 1e-3f);
  ExpectNear(cam.WorldToScreenPoint({-5.625f, -10, 0}), {0, 0, 10}, 1e-3f);
  ExpectNear(cam.ScreenToWorldPoint({1080, 1920, 20}), {11.25f, 20, 10}, 1e-3f);
  ExpectNear(cam.WorldToViewportPoint({0, 5, 0}), {0.5f, 0.75f, 10}, 1e-3f);
  ExpectNear(cam.ViewportToWorldPoint({0.5f, 0.75f, 10}), {0, 5, 0}, 1e-3f);

  // Looking along +x after a yaw of 90: a point ahead is at the centre, one to
  // the camera's right (world -z) is right of centre.
  cam.transform().SetPosition({0, 0, 0});
  cam.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(cam.WorldToScreenPoint({10, 0, 0}), {540, 960, 10}, 1e-3f);
  EXPECT_GT(cam.WorldToScreenPoint({10, 0, -2}).x, 540);
  EXPECT_LT(cam.WorldToScreenPoint({-10, 0, 0}).z, 0);  // behind
}

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
  Camera& cam = MakeCamera("cam");
  cam.transform().SetPosition({3, 12, -7});
  cam.transform().SetEulerAngles({40, 25, 0});
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    // The centre, two opposite corners and an off-centre point, each at a different depth, so an
    // error that cancels out at the centre still shows.
    for (Vector3 screen : {Vector3(540, 960, 5), Vector3(0, 0, 30), Vector3(1080, 1920, 0.5f), Vector3(123, 1700, 80)}) {
      SCOPED_TRACE(testing::Message() << "ortho " << ortho << " screen " << engine::ToString(screen));
      Vector3 world = cam.ScreenToWorldPoint(screen);
      // The x and y tolerance is in pixels here, which is why it is looser than the default.
      ExpectNear(cam.WorldToScreenPoint(world), screen, 2e-2f);
      // The depth is measured along the camera's forward.
      EXPECT_NEAR(engine::Dot(world - cam.transform().position(), cam.transform().forward()), screen.z, 1e-3f);
    }
  }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
  Camera& cam = MakeCamera("cam");
  cam.nearClipPlane = 0.5f;
  cam.transform().SetPosition({1, 8, -4});
  cam.transform().SetEulerAngles({30, -60, 0});
  Vector3 forward = cam.transform().forward();

  engine::Ray centre = cam.ScreenPointToRay(Vector2(540, 960));
  ExpectNear(centre.direction, forward, 1e-5f);
  ExpectNear(centre.origin, cam.transform().position() + forward * 0.5f, 1e-3f);

  engine::Ray corner = cam.ScreenPointToRay(Vector2(100, 1800));
  Vector3 far = cam.ScreenToWorldPoint({100, 1800, 50});
  ExpectNear(engine::Normalized(far - corner.origin), corner.direction, 1e-4f);
  ExpectNear(corner.origin, cam.ScreenToWorldPoint({100, 1800, 0.5f}), 1e-3f);

  // Orthographic rays are parallel to the forward, offset across the view.
  cam.orthographic = true;
  cam.orthographicSize = 4;
  engine::Ray side = cam.ScreenPointToRay(Vector2(1080, 960));
  ExpectNear(side.direction, forward, 1e-5f);
  ExpectNear(side.origin, cam.transform().position() + forward * 0.5f + cam.transform().right() * 2.25f, 1e-3f);
}

TEST_F(CameraTest, MatricesAgreeWithThePointConversions) {
  Camera& cam = MakeCamera("cam");
  cam.nearClipPlane = 1;
  cam.farClipPlane = 101;
  cam.transform().SetPosition({2, 3, 4});
  cam.transform().SetEulerAngles({10, 200, 0});
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    // The view matrix is applied first, taking world to camera space, and the projection second;
    // swapping the factors would give a different transform.
    engine::Matrix4x4 viewProjection = cam.projectionMatrix() * cam.worldToCameraMatrix();
    // The near and far planes land on -1 and 1.
    for (float ndcZ : {-1.0f, 1.0f}) {
      float depth = ndcZ < 0 ? cam.nearClipPlane : cam.farClipPlane;
      SCOPED_TRACE(testing::Message() << "ortho " << ortho << " depth " << depth);
      Vector3 world = cam.ViewportToWorldPoint({0.2f, 0.9f, depth});
      engine::Vector4 clip = viewProjection * engine::Vector4(world, 1);
      // Dividing by w gives normalized coordinates. Viewport 0 to 1 maps to -1 to 1, so 0.2
      // becomes -0.6 and 0.9 becomes 0.8.
      ExpectNear(Vector3(clip) / clip.w, {0.2f * 2 - 1, 0.9f * 2 - 1, ndcZ}, 1e-4f);
    }
  }
}

}  // namespace
