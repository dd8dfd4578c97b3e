/*
 * Renders small scenes to pixels and compares them with values worked out separately from camera
 * geometry, sphere geometry or colour arithmetic. A test passes Shot a callback that submits
 * cameras, lights and meshes, gets the finished image back, and samples it with AtScreen at points
 * from WorldToScreenPoint, or with At by column and by row from the top. The renderer's stats
 * describe the latest shot, so they are read before the next one. The quality level is shared too
 * and must be set before the shot it is meant for. Many checks compare two shots that differ in
 * one setting, or test a ratio, so that they do not depend on exact shading.
 */
#include "RenderFixture.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/RenderTexture.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace tw::test
{
namespace
{

// The limits allow for rounding but not for blended edges: an even mix of red and black is at most
// 188 / 255 = 0.74 in sRGB and does not count as red.
bool IsRed(const Color& c)
{
    return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f;
}

// Needs no light in the scene, and shading does not alter the colour, so a test can recognise the
// object by colour alone.
Material Unlit(const Color& color)
{
    Material m(*Shader::Find("Unlit"));
    m.SetColor(color);
    return m;
}

// Columns that hold at least one pixel passing `pred`: the horizontal extent of a shape.
template <typename Pred> int WidthOf(const PixelBuffer& p, Pred pred)
{
    // The limits start crossed, so an image without a match returns 0, and a single matching
    // column returns 1. Gaps count as part of the extent: matches only in columns 3 and 9 give 7.
    int lo = p.width, hi = -1;
    for (int y = 0; y < p.height; ++y)
    {
        for (int x = 0; x < p.width; ++x)
        {
            if (pred(p.At(x, y)))
            {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    }
    return hi < lo ? 0 : hi - lo + 1;
}

// Coordinates outside the image are clamped to its border, so callers can look at the neighbours
// of a border pixel without a check of their own. The weights add up to 1 and apply to the stored
// sRGB values, not to linear light.
float Luma(const PixelBuffer& p, int x, int y)
{
    const Color c = p.At(std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1));
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

using ScreenshotTest = RenderFixture;

// The camera is turned on two axes and the spheres lie at different depths, so a mistake in
// rotation, projection or the direction of an axis moves at least one sphere off its predicted
// pixel.
TEST_F(ScreenshotTest, ObjectLandsWhereTheCameraMathsSay)
{
    auto sphere = MeshFactory::Sphere(0.5f);
    const Material red = Unlit(Color::Red());
    const Vector3 positions[] = {{0, 0, 0}, {3, 1.5f, 0}, {-2.5f, -2, 4}};
    CameraData camera = FrontCamera();
    camera.rotation = Quaternion::Euler(5, -8, 0);
    const PixelBuffer shot = Shot("camera_maths",
                                  [&](Renderer& r)
                                  {
                                      r.AddCamera(camera);
                                      for (const Vector3& p : positions)
                                      {
                                          r.DrawMesh(*sphere, red, Matrix4x4::Translate(p));
                                      }
                                  });
    for (const Vector3& p : positions)
    {
        const Vector3 screen = camera.WorldToScreenPoint(p, WIDTH, HEIGHT);
        // A positive z means the point is in front of the camera; without that the x and y tested
        // next would mean nothing.
        EXPECT_GT(screen.z, 0.0f);
        EXPECT_TRUE(IsRed(AtScreen(shot, screen.x, screen.y)))
            << "sphere at " << p.x << "," << p.y << "," << p.z << " missing at pixel " << screen.x << ","
            << screen.y;
        // Just beyond the sphere's projected radius the background shows.
        const Vector3 edge =
            camera.WorldToScreenPoint(p + camera.rotation * Vector3(0.7f, 0, 0), WIDTH, HEIGHT);
        // The offset follows the camera's own right axis, so the point keeps the depth of the
        // sphere's centre and moves only sideways. At 0.7 it clears the radius of 0.5.
        EXPECT_FALSE(IsRed(AtScreen(shot, edge.x, edge.y)));
    }
    // A ray through a sphere's pixel passes through its centre.
    const Vector3 s = camera.WorldToScreenPoint(positions[1], WIDTH, HEIGHT);
    // The reverse of the projection: the pixel goes back to a ray. The dot product gives the
    // distance along the ray to the point nearest the sphere's centre, which relies on a direction
    // of unit length.
    const Ray ray = camera.ScreenPointToRay(s, WIDTH, HEIGHT);
    const Vector3 closest = ray.GetPoint(Vector3::Dot(positions[1] - ray.origin, ray.direction));
    EXPECT_LT(Vector3::Distance(closest, positions[1]), 1e-3f);
}

TEST_F(ScreenshotTest, NarrowerFieldOfViewEnlargesTheObject)
{
    auto box = MeshFactory::Box();
    const Material red = Unlit(Color::Red());
    auto widthAt = [&](float fov)
    {
        return WidthOf(Shot("fov_" + std::to_string(static_cast<int>(fov)),
                            [&](Renderer& r)
                            {
                                r.AddCamera(FrontCamera(fov));
                                r.DrawMesh(*box, red, Matrix4x4::Identity());
                            }),
                       IsRed);
    };
    const int wide = widthAt(60.0f);
    const int narrow = widthAt(30.0f);
    // Stops before the division below if the box is missing, and ensures the width spans enough
    // pixels for a ratio to mean something. It should be about 208 / 9.5 = 22 pixels.
    ASSERT_GT(wide, 5);
    // Image size goes as 1 / tan(fov / 2); the box's front face is 9.5 units away.
    const float expected = std::tan(30.0f * Mathf::DEG_TO_RAD) / std::tan(15.0f * Mathf::DEG_TO_RAD);
    // The expected ratio is 0.577 / 0.268 = 2.15, so about 22 pixels grow to about 47. The
    // tolerance covers widths that are whole pixels.
    EXPECT_NEAR(static_cast<float>(narrow) / static_cast<float>(wide), expected, 0.08f);
}

TEST_F(ScreenshotTest, FxaaChangesEdgePixelsAndNothingElse)
{
    QualitySettings::SetQualityLevel("Good"); // no FXAA but the camera's, so edges are hard
    auto box = MeshFactory::Box({3, 3, 3});
    auto floor = MeshFactory::Plane(30, 30);
    Material white;
    Material blue;
    blue.SetColor({0.2f, 0.4f, 0.9f, 1});
    // Both shots come from the same code, so the camera's FXAA flag is the only thing that can
    // make them differ.
    auto scene = [&](bool fxaa)
    {
        return Shot(fxaa ? "fxaa_on" : "fxaa_off",
                    [&](Renderer& r)
                    {
                        CameraData camera = FrontCamera();
                        camera.position = {0, 4, -10};
                        camera.rotation = Quaternion::Euler(20, 0, 0);
                        camera.fxaa = fxaa;
                        r.AddCamera(camera);
                        r.AddLight(Sun());
                        r.DrawMesh(*box, blue,
                                   Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(10, 35, 20), Vector3::One()));
                        r.DrawMesh(*floor, white, Matrix4x4::Translate({0, -2.5f, 0}));
                    });
    };
    const PixelBuffer off = scene(false);
    const PixelBuffer on = scene(true);
    int changed = 0;
    for (int y = 0; y < off.height; ++y)
    {
        for (int x = 0; x < off.width; ++x)
        {
            // Compares the four bytes of the pixel exactly, so even a change of one step in one
            // channel counts.
            if (std::memcmp(off.Data(x, y), on.Data(x, y), 4) == 0)
            {
                continue;
            }
            ++changed;
            // Contrast is measured in the unsmoothed shot, because smoothing lowers it in the
            // other. The limits start crossed so that the first neighbour sets both.
            float lo = 1.0f, hi = 0.0f;
            for (int dy = -1; dy <= 1; ++dy)
            {
                for (int dx = -1; dx <= 1; ++dx)
                {
                    lo = std::min(lo, Luma(off, x + dx, y + dy));
                    hi = std::max(hi, Luma(off, x + dx, y + dy));
                }
            }
            // An assertion rather than an expectation, so the test stops at the first bad pixel
            // instead of reporting thousands.
            ASSERT_GE(hi - lo, 0.06f) << "pixel " << x << "," << y << " changed away from any edge";
        }
    }
    // Without a lower bound the loop above would also pass if FXAA did nothing at all. The upper
    // bound, a tenth of the image, keeps the effect confined to edges.
    EXPECT_GT(changed, 50) << "FXAA smoothed no edge";
    EXPECT_LT(changed, off.width * off.height / 10);
}

TEST_F(ScreenshotTest, RenderTextureReceivesItsCameraImage)
{
    RenderTexture target(64, 64);
    auto sphere = MeshFactory::Sphere(0.5f);
    auto quad = MeshFactory::Plane(4, 4);
    const Material red = Unlit(Color::Red());
    Material screen(*Shader::Find("Unlit"));
    // The texture lives on the stack, so the shared pointer gets a deleter that does nothing.
    // `target` is declared before the material and is therefore destroyed after it, which keeps
    // the pointer valid.
    screen.SetMainTexture(std::shared_ptr<Texture>(&target, [](Texture*) {}));
    const PixelBuffer shot =
        Shot("render_texture",
             [&](Renderer& r)
             {
                 // This camera looks at a sphere 100 units above the main scene, and its mask
                 // admits only layer 5, so neither the screen's plane nor anything else on another
                 // layer can enter the texture.
                 CameraData textureCamera = FrontCamera(20.0f);
                 textureCamera.position = {0, 100, -10};
                 textureCamera.backgroundColor = Color::Green();
                 textureCamera.targetTexture = &target;
                 textureCamera.cullingMask = 1u << 5;
                 // The screen camera is added first although it needs the finished texture. The
                 // test thereby relies on the renderer drawing cameras with a target texture
                 // before those of the screen.
                 r.AddCamera(FrontCamera());
                 r.AddCamera(textureCamera);
                 r.DrawMesh(*sphere, red, Matrix4x4::Translate({0, 100, 0}), {5});
                 // The screen camera sees the texture on a plane turned to face it.
                 r.DrawMesh(*quad, screen, Matrix4x4::Rotate(Quaternion::Euler(-90, 0, 0)));
             });
    PixelBuffer texture;
    ASSERT_TRUE(m_renderer->ReadPixels(texture, &target));
    Save(texture, "render_texture_target");
    ASSERT_EQ(texture.width, 64);
    EXPECT_TRUE(IsRed(texture.At(32, 32)));
    // The sphere's outline reaches about 9 pixels from the middle of the 64, so a pixel near the
    // corner shows the green background.
    const Color corner = texture.At(2, 2);
    EXPECT_GT(corner.g, 0.8f);
    EXPECT_LT(corner.r, 0.2f);
    // The screen camera's culling mask leaves layer 5 out, so the red it shows came through the texture.
    EXPECT_TRUE(IsRed(AtScreen(shot, WIDTH / 2.0f, HEIGHT / 2.0f)));
    // The plane reaches about 42 pixels from the centre and the sphere's picture on it about 12,
    // so 25 pixels out lies on the plane but in the green part of the texture.
    EXPECT_GT(AtScreen(shot, WIDTH / 2.0f + 25, HEIGHT / 2.0f).g, 0.8f);
}

TEST_F(ScreenshotTest, MinifiedTexturesShowTheirAverageInLinearLight)
{
    // A checker of single black and white texels, 64 across, shown about 21 pixels wide: the mip
    // chain makes it an even grey of half the light (sRGB 188), where sampling the full-size
    // image would alias into a pattern of its own.
    std::vector<std::uint8_t> checker(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const std::uint8_t v = (x + y) % 2 == 0 ? 0 : 255;
            // Writes only the three colour bytes; alpha keeps the 255 the vector was filled with.
            std::fill_n(checker.begin() + (y * 64 + x) * 4, 3, v);
        }
    }
    auto texture = std::make_shared<Texture>(64, 64, std::move(checker));
    auto plane = MeshFactory::Plane(1, 1);
    Material material(*Shader::Find("Unlit"));
    material.SetMainTexture(texture);
    const PixelBuffer shot =
        Shot("minified_texture",
             [&](Renderer& r)
             {
                 r.AddCamera(FrontCamera());
                 r.DrawMesh(*plane, material, Matrix4x4::Rotate(Quaternion::Euler(-90, 0, 0)));
             });
    // The plane reaches about 10 pixels from the centre, so these 9 by 9 samples stay clear of its
    // edges and the background.
    for (int dy = -4; dy <= 4; ++dy)
    {
        for (int dx = -4; dx <= 4; ++dx)
        {
            const Color c = AtScreen(shot, WIDTH / 2.0f + dx, HEIGHT / 2.0f + dy);
            // Tells the two ways of averaging apart: half the light is 188 / 255 = 0.74, while
            // averaging the stored bytes would give about 128 / 255 = 0.50, far outside the
            // tolerance. Red alone is enough, as the checker has no colour.
            EXPECT_NEAR(c.r, 188.0f / 255.0f, 0.04f) << dx << ", " << dy;
        }
    }
}

TEST_F(ScreenshotTest, QualityPresetsSwitchShadowsSphereDetailAndEdgeSmoothing)
{
    // The ball has radius 1 and floats with its centre at 1.5, leaving a gap of 0.5 above the
    // floor. With the sun straight overhead its shadow is a disc of radius 1 around the origin,
    // whatever the height.
    auto sphere = MeshFactory::SphereWithLods(1.0f);
    auto floor = MeshFactory::Plane(40, 40);
    Material white;
    Material ball;
    ball.SetColor({0.9f, 0.3f, 0.2f, 1});
    LightData sun;
    sun.direction = Vector3(0, -1, 0);
    sun.castShadows = true;
    CameraData camera = FrontCamera();
    camera.position = {0, 6, -8};
    camera.rotation = Quaternion::Euler(35, 0, 0);
    struct Result
    {
        PixelBuffer pixels;
        RenderStats stats;
    };
    auto render = [&](const char* preset)
    {
        // An expectation and not an assertion, because a fatal assertion returns without a value
        // and this lambda must return a Result.
        EXPECT_TRUE(QualitySettings::SetQualityLevel(preset));
        Result result;
        result.pixels = Shot(std::string("quality_") + preset,
                             [&](Renderer& r)
                             {
                                 r.AddCamera(camera);
                                 r.AddLight(sun);
                                 r.DrawMesh(*sphere, ball, Matrix4x4::Translate({0, 1.5f, 0}));
                                 r.DrawMesh(*floor, white, Matrix4x4::Identity());
                             });
        // Copied at once, since the shot of the next preset replaces the renderer's stats.
        result.stats = m_renderer->Stats();
        return result;
    };
    const Result simple = render("Simple");
    const Result good = render("Good");
    const Result beautiful = render("Beautiful");

    // The floor straight under the ball: lit without shadows, dark with them.
    const Vector3 under = camera.WorldToScreenPoint({0, 0, 0}, WIDTH, HEIGHT);
    const Vector3 open = camera.WorldToScreenPoint({3.5f, 0, 0}, WIDTH, HEIGHT);
    // Divides by the open floor at x = 3.5, well outside the shadow, so the checks hold whatever
    // the brightness of sun and sky. Without shadows the ratio stays close to 1.
    const float shadowGood =
        AtScreen(good.pixels, under.x, under.y).g / AtScreen(good.pixels, open.x, open.y).g;
    const float shadowSimple =
        AtScreen(simple.pixels, under.x, under.y).g / AtScreen(simple.pixels, open.x, open.y).g;
    EXPECT_LT(shadowGood, 0.7f);
    EXPECT_GT(shadowSimple, 0.95f);
    // The ball's exact shadow: a disc as wide as the ball under the sun.
    auto shadowAt = [&](const Result& result, float x)
    {
        const Vector3 p = camera.WorldToScreenPoint({x, 0, 0}, WIDTH, HEIGHT);
        return AtScreen(result.pixels, p.x, p.y).g / AtScreen(result.pixels, open.x, open.y).g;
    };
    // Tests both sides of the disc's edge at 1: 0.85 must be dark and 1.2 lit. The gap between
    // them leaves room for a soft edge, while a shadow that is displaced, shrunken or spread too
    // far still fails.
    for (const Result* shadowed : {&good, &beautiful})
    {
        EXPECT_LT(shadowAt(*shadowed, 0.85f), 0.7f);
        EXPECT_GT(shadowAt(*shadowed, 1.2f), 0.95f);
    }

    // Sphere detail: Simple draws the coarsest mesh (the floor is two triangles and there is no
    // shadow pass); Good and Beautiful draw the ball exactly.
    EXPECT_EQ(simple.stats.exactSpheres, 0);
    // The exact total also shows that nothing is drawn twice: one pass over the coarsest sphere
    // plus the floor's two triangles.
    EXPECT_EQ(simple.stats.triangles, static_cast<long long>(sphere->Lod(2).TriangleCount()) + 2);
    EXPECT_EQ(good.stats.exactSpheres, 2) << "seen by the camera and cast into the shadow map";
    EXPECT_EQ(beautiful.stats.exactSpheres, 2);

    // Edge smoothing: the silhouette of the ball, whose camera asks for no FXAA, gets in-between
    // colours only in Beautiful.
    auto blended = [&](const PixelBuffer& p)
    {
        int count = 0;
        for (int y = 0; y < p.height; ++y)
        {
            for (int x = 1; x < p.width; ++x)
            {
                const float a = Luma(p, x - 1, y), b = Luma(p, x, y), c = Luma(p, x + 1, y);
                // Counts a pixel that lies on a strong step between its left and right neighbours
                // but equals neither. Lumas 0.2, 0.5, 0.8 count; the hard edge 0.2, 0.2, 0.8 does
                // not. In the last column the right neighbour is clamped to the pixel itself, so
                // that column adds nothing.
                count += (std::fabs(a - c) > 0.15f && std::fabs(b - a) > 0.03f && std::fabs(b - c) > 0.03f)
                             ? 1
                             : 0;
            }
        }
        return count;
    };
    // Asks for half as many again rather than for none in Good, because shading and shadow edges
    // can also produce such steps.
    EXPECT_GT(blended(beautiful.pixels), blended(good.pixels) * 3 / 2);
}

// A lit sphere that shows only its emission, red on black.
Material GlowingRed()
{
    // Keeps the default lit shader, since an unlit sphere would not be drawn exactly. The black
    // base colour keeps diffuse light from showing, and the emission supplies a red that IsRed can
    // find.
    Material m;
    m.SetColor(Color::Black());
    m.SetEmission(Color::Red());
    return m;
}

// Works out for each pixel, from its ray alone, whether a ball should cover it, and compares the
// answer with the image. A faceted outline, or one that ignores the stretch of perspective, leaves
// wrong pixels.
TEST_F(ScreenshotTest, ExactSpheresFillTheirOutlineAsTheCameraSeesIt)
{
    auto sphere = MeshFactory::SphereWithLods(0.5f);
    const Material red = GlowingRed();
    struct Ball
    {
        Vector3 centre;
        float radius;
    };
    // Near and large, off to a corner where perspective stretches the outline, and small and far.
    const Ball balls[] = {{{0, 0, 0}, 2.0f}, {{4.4f, 2.9f, -1}, 1.0f}, {{-8, -5, 20}, 0.5f}};
    const CameraData camera = FrontCamera();
    QualitySettings::SetQualityLevel("Good"); // exact spheres, and no FXAA to blur the outline
    const PixelBuffer shot = Shot("exact_outline",
                                  [&](Renderer& r)
                                  {
                                      r.AddCamera(camera);
                                      for (const Ball& b : balls)
                                      {
                                          // The mesh has radius 0.5, so a uniform scale of twice
                                          // the wanted radius gives the right size: 4 for the ball
                                          // of radius 2.
                                          r.DrawMesh(*sphere, red,
                                                     Matrix4x4::TRS(b.centre, Quaternion::Identity(),
                                                                    Vector3::One() * (2.0f * b.radius)));
                                      }
                                  });
    // Makes sure the outlines tested below come from exact spheres and not from a fine mesh that
    // happens to pass.
    EXPECT_EQ(m_renderer->Stats().exactSpheres, 3);
    // Pixels that one unit covers at distance 1, from the 60 degree view: 120 / 0.577 = 208.
    // Dividing by a distance gives the size there, about 21 pixels per unit at 10.
    const float pixelsPerUnit = 0.5f * HEIGHT / std::tan(30.0f * Mathf::DEG_TO_RAD);
    int inside = 0, wrong = 0;
    for (int y = 0; y < HEIGHT; ++y)
    {
        for (int x = 0; x < WIDTH; ++x)
        {
            // How far inside the nearest outline the ray through the pixel's centre passes, in
            // pixels; only pixels clear of every edge must be all sphere or all background.
            const Ray ray = camera.ScreenPointToRay({x + 0.5f, y + 0.5f, 0}, WIDTH, HEIGHT);
            float margin = -1e9f;
            for (const Ball& b : balls)
            {
                const Vector3 toCentre = b.centre - ray.origin;
                // Distance along the ray to its closest approach to the centre. The cross product
                // next gives how far the ray misses the centre, as the direction has unit length.
                const float along = Vector3::Dot(toCentre, ray.direction);
                const float miss = Vector3::Cross(toCentre, ray.direction).Magnitude();
                // Positive inside a ball and negative outside; the maximum keeps the ball the ray
                // is deepest in or nearest to. For the ball of radius 2 at distance 10, a ray
                // missing the centre by 1.5 gives 0.5 * 208 / 10, about 10 pixels inside.
                margin = std::max(margin, (b.radius - miss) * pixelsPerUnit / along);
            }
            // Within a pixel of an outline either answer is acceptable, because coverage there
            // depends on rounding.
            if (std::fabs(margin) < 1.0f)
            {
                continue;
            }
            inside += margin > 0 ? 1 : 0;
            const Color c = AtScreen(shot, x + 0.5f, y + 0.5f);
            // Pixels inside must be red and pixels outside must have almost no red, so both gaps
            // in a ball and spill beyond its outline count as wrong.
            wrong += (margin > 0 ? !IsRed(c) : c.r > 0.05f) ? 1 : 0;
        }
    }
    // Guards against an empty comparison: the large ball alone has an outline about 42 pixels in
    // radius, which is over 5000 pixels.
    EXPECT_GT(inside, 5000);
    EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenshotTest, ExactSpheresMeetOtherSurfacesWhereTheyCross)
{
    // A ball of radius 2 whose centre is 1.5 behind a wall facing the camera: only the cap in
    // front shows, a disc of radius sqrt(2 * 2 - 1.5 * 1.5) on the wall.
    auto sphere = MeshFactory::SphereWithLods(0.5f);
    // The wall is thin and stands at z = 0, so its front face is practically at the distance of 10
    // used for the cap below.
    auto wall = MeshFactory::Box({20, 20, 0.01f});
    const Material red = GlowingRed();
    const Material blue = Unlit(Color::Blue());
    const PixelBuffer shot =
        Shot("exact_depth",
             [&](Renderer& r)
             {
                 r.AddCamera(FrontCamera());
                 r.DrawMesh(*wall, blue, Matrix4x4::Identity());
                 // Scale 4 turns the radius of 0.5 into 2. With the centre at z = 1.5 the ball's
                 // front reaches z = -0.5, half a unit before the wall.
                 r.DrawMesh(*sphere, red,
                            Matrix4x4::TRS({0, 0, 1.5f}, Quaternion::Identity(), Vector3::One() * 4.0f));
             });
    ASSERT_EQ(m_renderer->Stats().exactSpheres, 1);
    const float pixelsPerUnit = 0.5f * HEIGHT / std::tan(30.0f * Mathf::DEG_TO_RAD);
    // The cap's radius is sqrt(1.75) = 1.32 units, or about 27.5 pixels at distance 10.
    const float capRadius = std::sqrt(4.0f - 2.25f) * pixelsPerUnit / 10.0f;
    // The disc should be about 55 pixels wide. If the wall did not hide the rest, the whole ball
    // would be about 73, so this checks the depth along the sphere's surface and not just its
    // outline.
    EXPECT_NEAR(WidthOf(shot, IsRed), 2.0f * capRadius, 2.5f);
    EXPECT_TRUE(IsRed(AtScreen(shot, WIDTH / 2.0f, HEIGHT / 2.0f)));
    EXPECT_GT(AtScreen(shot, WIDTH / 2.0f + capRadius + 3, HEIGHT / 2.0f).b, 0.8f)
        << "the wall hides the rest of the ball";
}

TEST_F(ScreenshotTest, OnlyPlainLitSpheresAreDrawnExactly)
{
    auto withLods = MeshFactory::SphereWithLods(0.5f);
    auto plain = MeshFactory::Sphere(0.5f);
    // A single white texel leaves the colour as it was, so the textured case differs only in
    // having a texture.
    auto texture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    struct Case
    {
        const char* name;
        int exact;
        // Changes the starting scene for one case. The mesh is a reference to a pointer so that a
        // case can swap the mesh itself.
        std::function<void(const Mesh*&, Material&, Matrix4x4&)> change;
    };
    // The first case changes nothing and must be drawn exactly; the later ones each break one
    // condition and must fall back to a mesh. A new condition for exact drawing belongs here as
    // another row.
    const Case cases[] = {
        {"a lit sphere with levels of detail", 1,
         [](const Mesh*&, Material&, Matrix4x4&) {
         }},
        {"squashed", 0,
         [](const Mesh*&, Material&, Matrix4x4& m)
         {
             m = m * Matrix4x4::Scale({1, 0.5f, 1});
         }},
        {"sheared, its axes as long as each other", 0,
         [](const Mesh*&, Material&, Matrix4x4& m)
         {
             // Turning first and then stretching leaves the x and y axes both sqrt(2.5) = 1.58
             // long, but their dot product is 1.5 instead of 0. They are not perpendicular, so the
             // result is an ellipsoid.
             m = Matrix4x4::Scale({1, 2, 1}) * Matrix4x4::Rotate(Quaternion::Euler(0, 0, 45));
         }},
        {"textured", 0,
         [&](const Mesh*&, Material& mat, Matrix4x4&)
         {
             mat.SetMainTexture(texture);
         }},
        {"unlit", 0,
         [](const Mesh*&, Material& mat, Matrix4x4&)
         {
             mat.SetShader(*Shader::Find("Unlit"));
         }},
        {"transparent", 0,
         [](const Mesh*&, Material& mat, Matrix4x4&)
         {
             mat.SetShader(*Shader::Find("Transparent"));
         }},
        {"no levels of detail", 0,
         [&](const Mesh*& mesh, Material&, Matrix4x4&)
         {
             // Has the same radius as the usual mesh but no levels of detail.
             mesh = plain.get();
         }},
        {"round the near plane", 0,
         [](const Mesh*&, Material&, Matrix4x4& m)
         {
             // The camera is at z = -10 and the ball's front comes to z = -9.9, only 0.1 from the
             // eye.
             m = Matrix4x4::Translate({0, 0, -9.4f});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Mesh, material and matrix start afresh for each case, so one case's change cannot affect
        // the next.
        const Mesh* mesh = withLods.get();
        Material material;
        Matrix4x4 model = Matrix4x4::Identity();
        c.change(mesh, material, model);
        Shot("exact_cases",
             [&](Renderer& r)
             {
                 r.AddCamera(FrontCamera());
                 r.DrawMesh(*mesh, material, model);
             });
        EXPECT_EQ(m_renderer->Stats().exactSpheres, c.exact);
    }
}

// Uses an unlit material so that the spheres are drawn as meshes. Exact drawing would bypass the
// levels of detail this test is about.
TEST_F(ScreenshotTest, SpheresDropDetailAsTheyShrinkOnScreen)
{
    auto sphere = MeshFactory::SphereWithLods(0.5f);
    const Material red = Unlit(Color::Red());
    auto trianglesAt = [&](float distance)
    {
        Shot("lod",
             [&](Renderer& r)
             {
                 r.AddCamera(FrontCamera());
                 // The camera stands at z = -10, so subtracting 10 places the centre exactly
                 // `distance` units in front of it.
                 r.DrawMesh(*sphere, red, Matrix4x4::Translate({0, 0, distance - 10.0f}));
             });
        // The sphere is the only thing in the scene, so the total is the triangle count of the
        // level that was chosen.
        return m_renderer->Stats().triangles;
    };
    // 240 pixels high at 60 degrees: about 104 / distance pixels of radius.
    EXPECT_EQ(trianglesAt(2.0f), static_cast<long long>(sphere->Lod(0).TriangleCount()))
        << "52 pixels: finest";
    EXPECT_EQ(trianglesAt(6.0f), static_cast<long long>(sphere->Lod(1).TriangleCount())) << "17 pixels";
    EXPECT_EQ(trianglesAt(30.0f), static_cast<long long>(sphere->Lod(2).TriangleCount())) << "3 pixels";
    // At distance 2 the sphere got level 0 before; the same size on screen must now give level 1,
    // so only the preset can have changed the choice.
    QualitySettings::SetQualityLevel("Good");
    EXPECT_EQ(trianglesAt(2.0f), static_cast<long long>(sphere->Lod(1).TriangleCount()))
        << "the preset's level is the finest a sphere gets";
}

TEST_F(ScreenshotTest, OverlayTextAndRectanglesDrawOverThePostEffects)
{
    ASSERT_TRUE(m_renderer->Font().Ready()) << "DejaVu Sans (fonts-dejavu-core) is needed for this test";
    const Color panel{0.5f, 0.25f, 0.75f, 1.0f};
    const PixelBuffer shot = Shot("overlay",
                                  [&](Renderer& r)
                                  {
                                      CameraData camera = FrontCamera();
                                      camera.postEffects.enabled = true;
                                      // A strong vignette and FXAA are both on, so an overlay
                                      // drawn before them would come out darkened or smoothed and
                                      // fail the colour checks.
                                      camera.postEffects.vignette = 0.8f;
                                      camera.fxaa = true;
                                      r.AddCamera(camera);
                                      r.DrawRect({4, 4, 60, 40}, panel);
                                      r.DrawText(100, 100, "Hello", 32, Color::White());
                                  });
    // The panel keeps its colour exactly, in a corner the vignette would darken.
    const Color inside = shot.At(30, 20);
    // Allows one step of an 8-bit channel, which is the rounding of 0.5, 0.25 and 0.75 when they
    // are stored.
    EXPECT_NEAR(inside.r, panel.r, 1.0f / 255.0f);
    EXPECT_NEAR(inside.g, panel.g, 1.0f / 255.0f);
    EXPECT_NEAR(inside.b, panel.b, 1.0f / 255.0f);
    // The panel ends at x = 64, so column 70 must show the dark background.
    EXPECT_LT(shot.At(70, 20).b, 0.05f) << "nothing right of the panel";
    int textPixels = 0, strayPixels = 0;
    for (int y = 0; y < shot.height; ++y)
    {
        for (int x = 0; x < shot.width; ++x)
        {
            // The panel covers x 4 to 64 and y 4 to 44; the skipped area is slightly larger and
            // stays clear of the text, which starts at 100.
            if (x < 70 && y < 50)
            {
                continue; // the panel
            }
            // Counts only nearly white pixels, so the soft edges of the glyphs are in neither
            // total.
            const bool bright = shot.At(x, y).r > 0.9f;
            // "Hello" at 32 pixels: about 80 wide, from the line's top to its baseline about 30.
            const bool inBox = x >= 100 && x < 200 && y >= 100 && y < 140;
            (inBox ? textPixels : strayPixels) += bright ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 150) << "the glyphs show where the text was drawn";
    // A bright pixel anywhere else would mean that a glyph was misplaced or scaled wrongly.
    EXPECT_EQ(strayPixels, 0);
    EXPECT_EQ(m_renderer->Stats().overlayTexts, 1);
    EXPECT_EQ(m_renderer->Stats().overlayRects, 1);
    EXPECT_EQ(m_renderer->Stats().overlayQuads, 1 + 5) << "one rectangle and five glyphs";
}

TEST_F(ScreenshotTest, VignetteDarkensCornersAndLeavesTheCentre)
{
    auto plane = MeshFactory::Plane(40, 40);
    const Material grey = Unlit({0.6f, 0.6f, 0.6f, 1});
    auto render = [&](bool post)
    {
        return Shot(post ? "post_on" : "post_off",
                    [&](Renderer& r)
                    {
                        CameraData camera = FrontCamera();
                        camera.postEffects.enabled = post;
                        // Colour effects are off so that the vignette alone separates the two
                        // shots.
                        camera.postEffects.colorEffects = false;
                        camera.postEffects.vignette = 0.5f;
                        r.AddCamera(camera);
                        // Turned to face the camera and large enough to fill the view, the unlit
                        // plane gives the same grey everywhere. A corner can then be compared with
                        // itself in the other shot.
                        r.DrawMesh(*plane, grey, Matrix4x4::Rotate(Quaternion::Euler(-90, 0, 0)));
                    });
    };
    const PixelBuffer off = render(false);
    const PixelBuffer on = render(true);
    const Color centreOff = off.At(WIDTH / 2, HEIGHT / 2), centreOn = on.At(WIDTH / 2, HEIGHT / 2);
    // Two 8-bit steps are allowed in the centre for passing through the effects; the corner must
    // lose more than a quarter of its brightness.
    EXPECT_NEAR(centreOn.r, centreOff.r, 2.0f / 255.0f);
    EXPECT_LT(on.At(1, 1).r, off.At(1, 1).r * 0.75f);
}

TEST_F(ScreenshotTest, LightingIsGammaCorrectAndSoft)
{
    auto sphere = MeshFactory::Sphere(2.0f);
    Material white;
    // Without smoothness there is no sharp highlight to brighten the sampled points.
    white.SetSmoothness(0.0f);
    LightData sun;
    sun.direction = Vector3(1, 0, 0); // lights the sphere's left side (-X faces the light)
    const PixelBuffer shot = Shot("gamma",
                                  [&](Renderer& r)
                                  {
                                      r.AddCamera(FrontCamera(30.0f));
                                      r.AddLight(sun);
                                      r.DrawMesh(*sphere, white, Matrix4x4::Identity());
                                  });
    // The points lie slightly towards the camera from the sphere's left and right sides. There
    // they project just inside the outline, so the samples hit the sphere and not the background.
    // The camera must have the same 30 degree view as the shot.
    const Vector3 litPoint = FrontCamera(30.0f).WorldToScreenPoint({-1.9f, 0, -0.3f}, WIDTH, HEIGHT);
    const Vector3 darkPoint = FrontCamera(30.0f).WorldToScreenPoint({1.9f, 0, -0.3f}, WIDTH, HEIGHT);
    const Color lit = AtScreen(shot, litPoint.x, litPoint.y);
    const Color dark = AtScreen(shot, darkPoint.x, darkPoint.y);
    EXPECT_GT(lit.r, 0.85f);
    // The side away from the sun still gets sky light: never black, as sRGB encoding lifts it.
    EXPECT_GT(dark.r, 0.3f);
    // In linear light the range from 0.3 to 0.75 is about 7 to 52 percent, so the dark side gets
    // some light but clearly less than the side facing the sun.
    EXPECT_LT(dark.r, 0.75f);
}

TEST_F(ScreenshotTest, ARimDrawsAnOutlineAlongTheSilhouetteOnly)
{
    auto sphere = MeshFactory::Sphere(2.0f);
    Material blue;
    blue.SetColor({0.05f, 0.36f, 1.0f, 1.0f});
    blue.SetSmoothness(0.0f);
    LightData sun;
    sun.direction = Vector3(0, 0, 1); // from the eye: the face towards the camera is lit evenly
    // Captures the material by reference, so the rim set between the two calls shows up in the
    // second shot only.
    auto shoot = [&](const std::string& name)
    {
        return Shot(name,
                    [&](Renderer& r)
                    {
                        r.AddCamera(FrontCamera(30.0f));
                        r.AddLight(sun);
                        r.DrawMesh(*sphere, blue, Matrix4x4::Identity());
                    });
    };
    const PixelBuffer plain = shoot("rim_off");
    blue.SetRim({1.0f, 1.0f, 1.0f, 1.0f});
    const PixelBuffer outlined = shoot("rim_on");
    const Vector3 middle = FrontCamera(30.0f).WorldToScreenPoint({0, 0, -2.0f}, WIDTH, HEIGHT);
    // Projects to about 98 percent of the way to the outline: near enough for the surface to be
    // seen edge-on, yet still on the sphere.
    const Vector3 edge = FrontCamera(30.0f).WorldToScreenPoint({1.97f, 0, -0.2f}, WIDTH, HEIGHT);
    const Color plainMiddle = AtScreen(plain, middle.x, middle.y);
    const Color outlinedMiddle = AtScreen(outlined, middle.x, middle.y);
    // Exact equality is meant here: where the surface faces the eye the rim must add too little to
    // change the stored value.
    EXPECT_FLOAT_EQ(outlinedMiddle.r, plainMiddle.r) << "where the surface faces the eye nothing changes";
    EXPECT_FLOAT_EQ(outlinedMiddle.b, plainMiddle.b);
    // The base colour has a red of only 0.05, so the red channel separates the blue surface from
    // the white rim.
    EXPECT_LT(AtScreen(plain, edge.x, edge.y).r, 0.5f) << "without a rim the edge stays blue";
    EXPECT_GT(AtScreen(outlined, edge.x, edge.y).r, 0.8f) << "with one it turns to the rim's white";
    EXPECT_GT(AtScreen(outlined, edge.x, edge.y).g, 0.8f);
}

TEST_F(ScreenshotTest, ParticlesShowAtTheEmitter)
{
    ParticleSettings settings;
    // One red particle that does not move, fade, change in size or expire during the test, so its
    // place and colour on screen are known.
    settings.startSpeed = {0, 0};
    settings.startSize = {0.8f, 0.8f};
    settings.startLifetime = {10, 10};
    settings.startColor = Color::Red();
    settings.fadeOut = false;
    settings.emissionRate = 0;
    settings.bursts = {{0.0f, 1}};
    ParticleSimulation particles(settings);
    const Matrix4x4 emitter = Matrix4x4::Translate({2, 1, 0});
    particles.Play();
    particles.Simulate(0.02f, emitter);
    ASSERT_EQ(particles.ParticleCount(), 1);
    const PixelBuffer shot = Shot("particles",
                                  [&](Renderer& r)
                                  {
                                      r.AddCamera(FrontCamera());
                                      // The same matrix goes to the simulation and to the draw
                                      // call, so the particle must appear at the emitter's
                                      // position however the two share the work of applying it.
                                      r.DrawParticles(particles, emitter);
                                  });
    const Vector3 at = FrontCamera().WorldToScreenPoint({2, 1, 0}, WIDTH, HEIGHT);
    EXPECT_GT(AtScreen(shot, at.x, at.y).r, 0.7f);
    // A particle 0.8 wide reaches about 8 pixels from its centre at distance 10, so 20 pixels to
    // the side must be background.
    EXPECT_LT(AtScreen(shot, at.x + 20, at.y).r, 0.05f);
}

// Brings together transparency, shadows, FXAA and post effects, where an unstable draw order or
// state left over from the previous frame could change a pixel.
TEST_F(ScreenshotTest, FramesAreIdenticalRunToRun)
{
    auto sphere = MeshFactory::SphereWithLods();
    auto floor = MeshFactory::Plane(20, 20);
    Material white;
    Material glass(*Shader::Find("Transparent"));
    glass.SetColor({0.3f, 0.8f, 1.0f, 0.5f});
    auto scene = [&](Renderer& r)
    {
        CameraData camera = FrontCamera();
        camera.position = {0, 3, -8};
        camera.rotation = Quaternion::Euler(20, 0, 0);
        camera.fxaa = true;
        camera.postEffects.enabled = true;
        r.AddCamera(camera);
        r.AddLight(Sun());
        for (int i = 0; i < 20; ++i)
        {
            // A grid of five columns and four rows, with every third sphere made of glass.
            // Overlapping glass shows differences in draw order, because the result of blending
            // depends on it.
            r.DrawMesh(
                *sphere, i % 3 == 0 ? glass : white,
                Matrix4x4::Translate({static_cast<float>(i % 5) - 2.0f, 0.5f, static_cast<float>(i / 5)}));
        }
        r.DrawMesh(*floor, white, Matrix4x4::Identity());
    };
    const PixelBuffer a = Shot("determinism", scene);
    const PixelBuffer b = Shot("determinism", scene);
    // Compares the bytes with no tolerance; a single differing channel fails the test.
    EXPECT_EQ(a.rgba, b.rgba);
}

} // namespace
} // namespace tw::test
