// The field, portal and surface templates build without a content error, wear their colour, get
// their clickable children and act on a ball under their control.

#include "ElementTestWorld.h"
#include "balls/ChargeableRedBlueLights.h"
#include "elements/ClickableElement.h"
#include "elements/MagnetBlocker.h"
#include "elements/Portal.h"
#include "game/SRLayers.h"
#include "platform/render/MeshRenderer.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

using Type = InteractiveElementType;

// Instantiates the element templates in the test world and works them the way the game does:
// through the shared input controller, with a ball as the witness. The constructor gives the scene
// loader its layer names and installs it in the world, which has to happen before a test
// instantiates a template. Each test then steps once so the new components have started, presses a
// control, lets physics run and reads the ball, the materials or the charge row. Controller and
// world are shared by all cases of a table, so a case releases its control and destroys its
// objects before the next.
class FieldElementTemplateTest : public ElementTestWorld
{
protected:
    FieldElementTemplateTest()
    {
        std::vector<std::pair<std::string, int>> layers;
        for (const LayerEntry& layer : SRLayers::ENTRIES)
        {
            layers.emplace_back(std::string(layer.Name()), layer.Number());
        }
        SceneLoader::SetLayerNames(std::move(layers));
        SceneLoader::Install(world);
    }
};

TEST_F(FieldElementTemplateTest, EveryTemplateBuildsColoursAndActsOnABall)
{
    using Elements = SRResources::Templates::Elements;
    struct Case
    {
        const ResourceEntry& entry;
        int clickables;
        Vector3 ballAt;       // relative to the template's root
        Vector3 ballVelocity; // given when the control is pressed
        // What the element did to the ball after a second held.
        std::function<bool(const Ball&, const Vector3& root)> acted;
    };
    // CreateBall switches gravity off, so the thresholds measure the element alone. The speed-up
    // portal, for example, gets a ball at -2 and must bring it below -2.9, and the magnet must
    // draw its ball from 1.5 to less than 1 unit beside the root.
    const Case cases[] = {
        {Elements::Magnet(),
         1,
         {1.5f, 0, 0},
         {},
         [](const Ball& b, const Vector3& root)
         {
             return b.GetTransform().Position().x < root.x + 1.0f;
         }},
        {Elements::Portal(),
         2,
         {0, 0.8f, 0},
         {0, -2, 0},
         [](const Ball& b, const Vector3& root)
         {
             return b.GetTransform().Position().x > root.x + 3.0f && b.RigidBody()->Velocity().y > 0.0f;
         }},
        {Elements::GravityField(),
         1,
         {0, 1, 0},
         {},
         [](const Ball& b, const Vector3&)
         {
             return b.RigidBody()->Velocity().y > 5.0f;
         }},
        {Elements::GravityTogglePortal(),
         1,
         {0, 0.8f, 0},
         {0, -2, 0},
         [](const Ball& b, const Vector3&)
         {
             return b.GravityReversed();
         }},
        {Elements::SpeedUpPortal(),
         1,
         {0, 0.8f, 0},
         {0, -2, 0},
         [](const Ball& b, const Vector3&)
         {
             return b.RigidBody()->Velocity().y < -2.9f;
         }},
        {Elements::FrictionPad(),
         1,
         {0, 0.35f, 0},
         {3, 0, 0},
         [](const Ball& b, const Vector3&)
         {
             return b.RigidBody()->Velocity().x < 2.5f; // the grip slowed its slide
         }},
    };
    for (const Case& c : cases)
    {
        const std::string name(c.entry.Name());
        SCOPED_TRACE(name);
        LogCapture log;
        GameObject* root = SceneLoader::Instantiate(world, c.entry.Path());
        ASSERT_NE(root, nullptr);
        // Copied before the first step, because ball placement and the position checks are
        // relative to wherever the template puts its root.
        const Vector3 rootPosition = root->GetTransform().Position();
        Step();
        EXPECT_EQ(log.Errors(), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);

        auto* element = root->GetComponent<InteractiveElement>();
        ASSERT_NE(element, nullptr);
        EXPECT_FALSE(element->AudioResources().empty());
        // Nothing is pressed yet, so the inactive look is the one to expect. Materials are
        // compared by address: a renderer counts if it shares the cache's instance, not if it
        // holds an equal copy.
        const Material* colour =
            InteractiveElementMaterialCache::GetMaterial(element->ElementType(), false).get();
        int coloured = 0;
        int clickables = 0;
        for (MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>())
        {
            coloured += renderer->SharedMaterial() == colour ? 1 : 0;
        }
        for (ClickableElement* clickable : root->GetComponentsInChildren<ClickableElement>(true))
        {
            // A click has to lead back to the element of this very root, otherwise the child would
            // operate something else.
            EXPECT_EQ(clickable->Element(), element);
            EXPECT_EQ(clickable->GetGameObject().Layer(), SRLayers::Clickable().Number());
            ++clickables;
        }
        EXPECT_GE(coloured, 1) << "wears its colour";
        EXPECT_EQ(clickables, c.clickables);

        Ball* ball = CreateBall(rootPosition + c.ballAt, name + " ball");
        // Friction needs weight pressing the ball onto the pad, so this one case turns gravity
        // back on. For the gravity field or the portals it would blur what the element did.
        ball->RigidBody()->SetUseGravity(name == "FrictionPad");
        controller->Pressed(element->ElementType());
        Step();
        // Set after the step that follows the press, so the timed second starts from exactly this
        // velocity. For the magnet and the gravity field it is zero, which wipes what that step
        // already added.
        ball->RigidBody()->SetVelocity(c.ballVelocity);
        Run(1.0f);
        EXPECT_TRUE(c.acted(*ball, rootPosition))
            << "at " << ball->GetTransform().Position().x << ", " << ball->GetTransform().Position().y;
        controller->Released(element->ElementType());
        Object::Destroy(&ball->GetGameObject());
        Object::Destroy(root);
        // Gives the world a frame without the old template and ball, so neither can touch the next
        // template.
        Step();
    }
}

// A charged portal's row is its own charger and lights in the portal's colour, also after a touch
// has swapped it; held past its charge, the row goes dark and the portal off.
TEST_F(FieldElementTemplateTest, ChargedPortalLightsItsRowInItsOwnColour)
{
    using Elements = SRResources::Templates::Elements;
    LogCapture log;
    GameObject* root = SceneLoader::Instantiate(world, Elements::ChargedPortal().Path());
    ASSERT_NE(root, nullptr);
    Step();
    EXPECT_EQ(log.Errors(), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    auto* portal = root->GetComponent<Portal>();
    auto* row = root->GetComponent<ChargeableRedBlueLights>();
    ASSERT_NE(portal, nullptr);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->LightMeshes().size(), 5u);
    const auto blue =
        AssetDatabase::Instance().Load<Material>(Elements::Materials::ChargeLightOnBlue().Path());
    const auto red = AssetDatabase::Instance().Load<Material>(Elements::Materials::ChargeLightOnRed().Path());
    // Counts the meshes that share the given material instance. With the row's size asserted as 5,
    // a result of 5 means the whole row and 0 means no light in that colour.
    auto lit = [&](const std::shared_ptr<Material>& on)
    {
        int n = 0;
        for (const Ref<MeshRenderer>& light : row->LightMeshes())
        {
            n += light->SharedMaterial() == on.get() ? 1 : 0;
        }
        return n;
    };
    ASSERT_EQ(portal->ElementType(), Type::Blue);
    EXPECT_EQ(lit(blue), 5);

    controller->ToggleTypeOfElement(*portal);
    Step();
    EXPECT_EQ(lit(red), 5);
    EXPECT_EQ(lit(blue), 0);

    // The toggle made the portal red, so from here on the red control is the one that works it.
    controller->Pressed(Type::Red);
    Step();
    EXPECT_TRUE(portal->IsOn());
    Run(3.2f); // the template's charge lasts 3 seconds of use
    // The control is still held here, so it is the spent charge and not a release that turned the
    // portal off.
    EXPECT_TRUE(row->IsEmpty());
    EXPECT_FALSE(portal->IsOn());
    EXPECT_EQ(lit(red), 0);
    controller->Released(Type::Red);
}

TEST_F(FieldElementTemplateTest, MagnetBlockerShieldsFromTheMagnetTemplate)
{
    GameObject* magnet = SceneLoader::Instantiate(world, SRResources::Templates::Elements::Magnet().Path());
    GameObject* blocker =
        SceneLoader::Instantiate(world, SRResources::Templates::Elements::MagnetBlocker().Path());
    ASSERT_NE(magnet, nullptr);
    ASSERT_NE(blocker, nullptr);
    EXPECT_NE(blocker->GetComponent<MagnetBlocker>(), nullptr);
    blocker->GetTransform().SetPosition({3, 0, 0});
    controller->Pressed(Type::Blue);
    Ball* ball = CreateBall({3.5f, 0, 0}); // in the blocker, out of the magnet's reach
    // Gives the blocker time to report the overlap before the ball is moved into the magnet's
    // reach.
    Step(3);
    ball->GetTransform().SetPosition({2.3f, 0, 0});
    Run(1.0f);
    EXPECT_TRUE(ball->IsInMagnetBlocker());
    // An exact comparison works because the ball has neither gravity nor drag: any pull within the
    // 60 steps would leave a velocity behind.
    EXPECT_EQ(ball->RigidBody()->Velocity(), Vector3::Zero());
}

} // namespace
} // namespace tw::test
