/*
 * Checks the rotation and matrix conventions that code using the math types has to rely on. Known
 * inputs go through Quaternion and Matrix4x4 and the results are compared component by component,
 * with a tolerance for float rounding. Together the cases fix a left-handed frame with +z forward,
 * angles in degrees, Euler angles applied in z, x, y order, and clip depth from -1 to +1. Each
 * test builds its own values, so they can run in any order.
 */
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, LeftHandedYawTurnsForwardToRight)
{
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

TEST(Quaternion, EulerAppliesZThenXThenY)
{
    // Three different angles make a wrong order show up. In the product the rightmost factor acts
    // first, so v is turned by 50 about z, then 30 about x, then 40 about y.
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    const Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) *
                                Quaternion::AngleAxis(30, Vector3::Right()) *
                                Quaternion::AngleAxis(50, Vector3::Forward());
    const Vector3 v{0.3f, -0.7f, 0.2f};
    ExpectNear(q * v, composed * v);
}

TEST(Quaternion, EulerReadsBackInZeroTo360)
{
    struct Case
    {
        Vector3 in;
        Vector3 out;
    };
    // Angles are wrapped into one turn when read back: -10 becomes 350 and 370 becomes 10. A pitch
    // of 89 stays just short of the pole, where yaw and roll can still be told apart.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{89, 45, 0}, {89, 45, 0}},
    };
    for (const auto& c : cases)
    {
        const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        // The comparison is on plain numbers, so 359.99 would not count as near 0.
        ExpectNear(e, c.out, 2e-2f);
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
}

TEST(Quaternion, EulerRoundTripsThroughGimbalLock)
{
    // At a pitch of 90 yaw and roll turn about the same axis, and many pairs describe one
    // rotation. The test therefore compares the rotations and not the angles.
    const Quaternion q = Quaternion::Euler(90, 30, 20);
    const Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.1f);
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp)
{
    // A rotation keeps length, so the turned unit vector can only match a unit direction.
    const Vector3 dir = Vector3{1, 2, 3}.Normalized();
    const Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::Forward(), dir);
    EXPECT_GT(Vector3::Dot(q * Vector3::Up(), Vector3::Up()), 0.0f);
    // A level right axis means that the look rotation adds no roll.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0.0f, 1e-5f);
    // Parallel to up still gives a valid rotation that looks along it.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, SlerpAndAngle)
{
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // Without the clamp, t = 2 would carry on to 180 degrees, 90 past b.
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion::Slerp(a, b, 2.0f)), 0.0f, 1e-2f) << "t is clamped";
    // Takes the shorter arc even when the quaternions sit in opposite hemispheres.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Negating all four components leaves the rotation unchanged. Blending the long way round
    // would give 135 degrees at the midpoint instead of 45.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negB, 0.5f)), 45.0f, 1e-3f);
}

TEST(Matrix4x4, TrsInverseAndPerspective)
{
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    const Vector3 p{0.5f, -1, 4};
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.0f, 1.0f, 100.0f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-5f) << "near plane maps to -1";
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f) << "far plane maps to +1";
    EXPECT_GT(proj.MultiplyPoint({1, 0, 5}).x, 0.0f) << "+X stays on the right";
}

} // namespace
} // namespace tw
