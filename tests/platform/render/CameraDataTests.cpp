#include "platform/render/CameraData.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraDataTest, ViewportPointsOfKnownPositions)
{
    CameraData camera;
    camera.position = {0, 0, -10};
    camera.fieldOfView = 90.0f;
    // Straight ahead: the centre, at its distance.
    ExpectNear(camera.WorldToViewportPoint({0, 0, 0}, 200, 100), {0.5f, 0.5f, 10});
    // With a 90 degree vertical view, y = distance lands on the top edge; x = aspect * distance on the right.
    ExpectNear(camera.WorldToViewportPoint({0, 10, 0}, 200, 100), {0.5f, 1.0f, 10});
    ExpectNear(camera.WorldToViewportPoint({20, 0, 0}, 200, 100), {1.0f, 0.5f, 10});
    ExpectNear(camera.WorldToScreenPoint({20, 10, 0}, 200, 100), {200, 100, 10});
    // Behind the camera the depth is negative.
    EXPECT_LT(camera.WorldToViewportPoint({0, 0, -20}, 200, 100).z, 0.0f);
}

TEST(CameraDataTest, TurnedCameraAndViewportRect)
{
    CameraData camera;
    camera.rotation = Quaternion::Euler(0, 90, 0); // looking along +X
    camera.rect = {0.5f, 0.0f, 0.5f, 1.0f};        // right half of the target
    const Vector3 screen = camera.WorldToScreenPoint({5, 0, 0}, 400, 100);
    ExpectNear(screen, {300, 50, 5});
    EXPECT_NEAR(camera.Aspect(400, 100), 2.0f, 1e-6f);
    ExpectNear(camera.ScreenToViewportPoint(screen, 400, 100), {0.5f, 0.5f, 5});
}

TEST(CameraDataTest, ScreenPointToRayInvertsWorldToScreenPoint)
{
    CameraData camera;
    camera.position = {1, 2, 3};
    camera.rotation = Quaternion::Euler(20, -30, 5);
    camera.fieldOfView = 40.0f;
    camera.nearClipPlane = 0.5f;
    const Vector3 points[] = {{4, 1, 12}, {-3, 5, 9}, {1, 2, 20}};
    for (const Vector3& p : points)
    {
        const Vector3 screen = camera.WorldToScreenPoint(p, 640, 480);
        const Ray ray = camera.ScreenPointToRay(screen, 640, 480);
        // The ray starts on the near plane and passes through the point.
        EXPECT_NEAR(Vector3::Dot(ray.origin - camera.position, camera.Forward()), 0.5f, 1e-4f);
        const Vector3 closest = ray.GetPoint(Vector3::Dot(p - ray.origin, ray.direction));
        EXPECT_LT(Vector3::Distance(closest, p), 1e-3f);
        ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p, 640, 480), 640, 480), p);
    }
}

} // namespace
} // namespace tw::test
