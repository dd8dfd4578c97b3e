// Every element template builds without a content error, carries its element, colours it, gets a
// clickable child and moves under its control.

#include "ElementTestWorld.h"
#include "elements/Cannon.h"
#include "elements/Fan.h"
#include "elements/Flipper.h"
#include "elements/RotationComponent.h"
#include "elements/RotationComponentGrab.h"
#include "elements/Rotor.h"
#include "elements/SliderComponent.h"
#include "elements/SlidingElement.h"
#include "elements/TransformTweenElement.h"
#include "game/SRLayers.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/render/MeshRenderer.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

class ElementTemplateTest : public ElementTestWorld
{
protected:
    ElementTemplateTest()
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

TEST_F(ElementTemplateTest, EveryElementTemplateBuildsColoursAndMoves)
{
    using Elements = SRResources::Templates::Elements;
    struct Case
    {
        const ResourceEntry& entry;
        const char* elementObject; // path below the root; "" for the root
    };
    const Case cases[] = {
        {Elements::Flipper(), ""},
        {Elements::Fan(), ""},
        {Elements::RotationComponent(), ""},
        {Elements::Slider(), "Block"},
        {Elements::SlidingElement(), ""},
        {Elements::TransformTweenElement(), ""},
        {Elements::Cannon(), ""},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        const std::string name(c.entry.Name());
        LogCapture log;
        GameObject* root = SceneLoader::Instantiate(world, c.entry.Path());
        ASSERT_NE(root, nullptr) << name;
        root->GetTransform().SetPosition({x, 0, 0});
        x += 20.0f;
        Step();
        EXPECT_EQ(log.Errors(), 0) << name << ": " << (log.Entries().empty() ? "" : log.Entries()[0].message);

        Transform* t = *c.elementObject ? root->GetTransform().Find(c.elementObject) : &root->GetTransform();
        ASSERT_NE(t, nullptr) << name;
        auto* element = t->GetGameObject().GetComponent<InteractiveElement>();
        ASSERT_NE(element, nullptr) << name;
        EXPECT_EQ(element->GetGameObject().Layer(), SRLayers::Interactive().Number()) << name;
        EXPECT_FALSE(element->AudioResources().empty()) << name;
        EXPECT_NE(t->Find(t->GetGameObject().Name() + " ClickCollider"), nullptr) << name;

        // Something in the element's tree wears its colour.
        const Material* colour =
            InteractiveElementMaterialCache::GetMaterial(element->ElementType(), false).get();
        bool coloured = false;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
        {
            coloured = coloured || r->SharedMaterial() == colour;
        }
        EXPECT_TRUE(coloured) << name;

        // Pressing its control moves something (or, for the cannon, charges it).
        std::vector<Vector3> before;
        for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>())
        {
            before.push_back(body->GetTransform().Position() + body->GetTransform().EulerAngles());
        }
        controller->Pressed(element->ElementType());
        Run(0.5f);
        bool moved = false;
        size_t i = 0;
        for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>())
        {
            moved = moved || Vector3::Distance(before[i++], body->GetTransform().Position() +
                                                                body->GetTransform().EulerAngles()) > 0.05f;
        }
        if (auto* cannon = dynamic_cast<Cannon*>(element))
        {
            EXPECT_GT(cannon->FireTimer(), 0.4f) << name;
        }
        else
        {
            EXPECT_TRUE(moved) << name;
        }
        controller->OnPauseToggled(false);
    }
}

// The sliding templates as a level takes them: held, the block crosses its travel briskly and
// stops at the far end without reaching a speed that would fling the balls it carries or pushes;
// released, it comes back. Their forces are accelerations, so the body's mass does not change the
// run: a heavier block only pushes harder against the balls.
TEST_F(ElementTemplateTest, SlidingTemplatesCrossTheirTravelWithoutFlingingBalls)
{
    using Elements = SRResources::Templates::Elements;
    struct Case
    {
        const ResourceEntry& entry;
        const char* body; // path of the moving body below the root; "" for the root
        float mass;       // 0: the template's own
    };
    const Case cases[] = {
        {Elements::Slider(), "Block", 0.0f},
        {Elements::Slider(), "Block", 20.0f},
        {Elements::SlidingElement(), "", 0.0f},
        {Elements::SlidingElement(), "", 1.0f},
    };
    constexpr float MAX_SPEED = 5.5f;
    constexpr float CROSSING_SECONDS = 1.0f;
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.entry.Name()) + " of mass " + std::to_string(c.mass);
        // At the origin: the joint holds the body where it was made.
        GameObject* root = SceneLoader::Instantiate(world, c.entry.Path());
        ASSERT_NE(root, nullptr) << name;
        Transform* t = *c.body ? root->GetTransform().Find(c.body) : &root->GetTransform();
        auto* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (c.mass > 0.0f)
        {
            body->SetMass(c.mass);
        }
        Step();
        const auto* joint = t->GetGameObject().GetComponent<ConfigurableJoint>();
        ASSERT_NE(joint, nullptr) << name;
        const float travel = joint->LinearLimit().limit;
        auto* element = t->GetGameObject().GetComponent<InteractiveElement>();
        controller->Pressed(element->ElementType());
        float fastest = 0.0f;
        float crossed = -1.0f;
        for (int i = 1; i <= static_cast<int>(2.0f / STEP); ++i)
        {
            Step();
            fastest = std::max(fastest, body->Velocity().Magnitude());
            if (crossed < 0.0f && joint->LinearOffset() > 0.95f * travel)
            {
                crossed = static_cast<float>(i) * STEP;
            }
        }
        EXPECT_GT(crossed, 0.0f) << name << ": reaches the far end of its travel";
        EXPECT_LT(crossed, CROSSING_SECONDS) << name << ": crosses briskly";
        EXPECT_LT(fastest, MAX_SPEED) << name << ": never fast enough to fling a ball";
        controller->Released(element->ElementType());
        Run(3.0f);
        EXPECT_LT(joint->LinearOffset(), -0.95f * travel) << name << ": back at the near end";
        world.Destroy(root);
        Step();
    }
}

TEST_F(ElementTemplateTest, CompanionTemplatesBuild)
{
    using Elements = SRResources::Templates::Elements;
    for (const ResourceEntry& entry : {Elements::Rotor(), Elements::RotationComponentGrab()})
    {
        LogCapture log;
        GameObject* root = SceneLoader::Instantiate(world, entry.Path());
        ASSERT_NE(root, nullptr);
        root->GetTransform().SetPosition({static_cast<float>(world.Objects().size()) * 10.0f, 0, 0});
        Run(0.5f);
        EXPECT_EQ(log.Errors(), 0) << entry.Name();
    }
    EXPECT_GT(world.Find("Rotor(Clone)")->GetComponent<Rotor>()->AngularVelocityProp(), 0.1f)
        << "a lone rotor spins";
}

} // namespace
} // namespace tw::test
