#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/GLOutlinePass.h"
#include "platform/render/Mesh.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

constexpr Color OUTLINE{1.0f, 1.0f, 0.0f, 1.0f};

bool IsOutline(const Color& c)
{
    return c.r > 0.6f && c.g > 0.6f && c.b < 0.3f;
}

class OutlinePassTest : public RenderFixture
{
protected:
    OutlinePassTest()
    {
        m_red.SetColor({0.9f, 0.05f, 0.05f, 1.0f});
        m_grey.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    }

    // The screen with a 2-unit red box at the origin seen head-on, and `extra` drawn beside it.
    template <typename Extra> PixelBuffer ShootBox(const std::string& name, Extra&& extra)
    {
        return Shot(name,
                    [&](Renderer& r)
                    {
                        r.AddCamera(FrontCamera(30.0f));
                        LightData sun;
                        sun.direction = Vector3(0, 0, 1);
                        r.AddLight(sun);
                        r.DrawMesh(*m_box, m_red, Matrix4x4::Identity());
                        extra(r);
                    });
    }
    PixelBuffer ShootBox(const std::string& name)
    {
        return ShootBox(name, [](Renderer&) {});
    }
    // Outline pixels on the row through (0, y) of the box's front face, walking right from there.
    static int BandWidth(const PixelBuffer& shot, float y = 0.0f)
    {
        const Vector3 start = FrontCamera(30.0f).WorldToScreenPoint({0, y, -1}, WIDTH, HEIGHT);
        int count = 0;
        for (float x = start.x; x < WIDTH; x += 1.0f)
        {
            count += IsOutline(AtScreen(shot, x, start.y)) ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<Mesh> m_box = MeshFactory::Box({2, 2, 2});
    Material m_red;
    Material m_grey;
};

TEST_F(OutlinePassTest, AnOutlinedMaterialGetsABandAFewPixelsWideAtEveryRenderScale)
{
    struct Case
    {
        float renderScale;
        int minWidth, maxWidth; // screen pixels
    };
    for (const Case& c : {Case{1.0f, 1, 3}, Case{0.5f, 2, 5}})
    {
        SCOPED_TRACE(::testing::Message() << "scale " << c.renderScale);
        m_renderer->SetRenderScale(c.renderScale);
        m_red.SetOutline({0, 0, 0, 0});
        const PixelBuffer off = ShootBox(Concat("outline_", c.renderScale, "_off"));
        const int drawsOff = m_renderer->Stats().drawCalls;
        m_red.SetOutline(OUTLINE);
        const PixelBuffer on = ShootBox(Concat("outline_", c.renderScale, "_on"));
        EXPECT_EQ(BandWidth(off), 0);
        EXPECT_GE(BandWidth(on), c.minWidth);
        EXPECT_LE(BandWidth(on), c.maxWidth);
        // Off, the pass draws nothing at all; on, one draw for the box.
        EXPECT_EQ(m_renderer->Stats().drawCalls, drawsOff + 1);
        // The box itself and what lies well beyond its edge look the same either way.
        const Vector3 centre = FrontCamera(30.0f).WorldToScreenPoint({0, 0, -1}, WIDTH, HEIGHT);
        const Vector3 beyond = FrontCamera(30.0f).WorldToScreenPoint({1.6f, 0, -1}, WIDTH, HEIGHT);
        EXPECT_EQ(AtScreen(on, centre.x, centre.y), AtScreen(off, centre.x, centre.y));
        EXPECT_EQ(AtScreen(on, beyond.x, beyond.y), AtScreen(off, beyond.x, beyond.y));
    }
}

TEST_F(OutlinePassTest, ANearerMeshCoversTheBandAsItCoversTheElement)
{
    m_red.SetOutline(OUTLINE);
    // A small grey box in front of the red one's right edge, on the middle rows only.
    const PixelBuffer shot =
        ShootBox("outline_covered",
                 [&](Renderer& r) {
                     r.DrawMesh(*m_box, m_grey,
                                Matrix4x4::TRS({1.0f, 0, -3}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f}));
                 });
    EXPECT_EQ(BandWidth(shot, 0.0f), 0) << "behind the grey box";
    EXPECT_GE(BandWidth(shot, 0.85f), 1) << "above it, where the red box's edge is in the open";
}

TEST(OutlinePassHullTest, HardEdgesShareOneOutwardNormalAndSmoothMeshesKeepTheirs)
{
    const auto box = MeshFactory::Box({2, 2, 2});
    const auto boxHull = GLOutlinePass::SmoothedHull(*box);
    ASSERT_EQ(boxHull->Vertices().size(), box->Vertices().size());
    EXPECT_EQ(boxHull->Indices(), box->Indices());
    int corners = 0;
    for (std::size_t i = 0; i < boxHull->Vertices().size(); ++i)
    {
        const Vector3& p = boxHull->Vertices()[i];
        const Vector3& n = boxHull->Normals()[i];
        // Every vertex of a box is a corner: its normal points out along the diagonal.
        EXPECT_NEAR(Vector3::Dot(n, p.Normalized()), 1.0f, 1e-4f) << i;
        corners += std::abs(p.x) == 1.0f ? 1 : 0;
    }
    EXPECT_EQ(corners, static_cast<int>(box->Vertices().size()));

    const auto sphere = MeshFactory::Sphere(1.0f);
    const auto sphereHull = GLOutlinePass::SmoothedHull(*sphere);
    for (std::size_t i = 0; i < sphere->Normals().size(); ++i)
    {
        EXPECT_NEAR(Vector3::Dot(sphereHull->Normals()[i], sphere->Normals()[i].Normalized()), 1.0f, 1e-3f)
            << i;
    }
}

} // namespace
} // namespace tw::test
