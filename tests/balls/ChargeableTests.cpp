/*
 * Checks charges that drain while used, refill at rest and show their level as a row of lights.
 * Rows are built from JSON scene descriptions by a shared helper, so the lights and materials are
 * wired through ids and asset paths. Tests call UseCharge before a frame, step the world, and
 * compare the charge with the lights' materials. Covered are the light count formula, a plain row,
 * a row coloured by its element, and a group that drives several rows as one charge.
 */
#include "BallsTestContext.h"
#include "balls/ChargeableLights.h"
#include "balls/ChargeableRedBlueLights.h"
#include "balls/ChargeableRedBlueLightsMulti.h"
#include "balls/LightRow.h"
#include "elements/InteractiveElement.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

namespace tw::test
{
namespace
{

using M = SRResources::Materials;

// The smallest element kind: a colour and no sounds.
class PlainElement : public InteractiveElement
{
public:
    // An empty span is a complete answer here: this element has no sounds to load.
    std::span<const ResourceEntry> AudioResources() const override { return {}; }
    // Passing the description on to the base makes inherited fields, such as the m_elementType
    // used in the rows, settable from a scene.
    static void Describe(TypeDescriptor<PlainElement>& d) { d.Base<InteractiveElement>(); }
};

class ChargeableTest : public BallsTest
{
protected:
    // The registry is shared by the whole process while the fixture is constructed for each test,
    // so the type is registered once and found from then on.
    ChargeableTest()
    {
        // The charge rows that follow a colour sit beside an interactive element.
        if (TypeRegistry::Instance().Find("PlainElement") == nullptr)
        {
            TypeRegistry::Instance().RegisterComponent<PlainElement>("PlainElement");
        }
    }

    // The description of a row object: `lightCount` light children and the row component (id
    // `baseId` + 2), with an InteractiveElement (red) when asked.
    static nlohmann::json RowObject(int baseId, const std::string& name, const std::string& type,
                                    nlohmann::json fields, int lightCount, bool withElement)
    {
        nlohmann::json children = nlohmann::json::array();
        nlohmann::json refs = nlohmann::json::array();
        for (int i = 0; i < lightCount; ++i)
        {
            // Each light takes three ids: the object, its MeshFilter and its MeshRenderer. Base
            // 100 and light 2 give 116, 117 and 118. Ids up to baseId + 9 stay free of lights and
            // hold the row object, its element and its row component. Two rows in one scene need
            // bases far enough apart for this range.
            const int id = baseId + 10 + 3 * i;
            children.push_back({{"id", id},
                                {"name", "Light" + std::to_string(i)},
                                {"components",
                                 {{{"id", id + 1}, {"type", "MeshFilter"}},
                                  {{"id", id + 2},
                                   {"type", "MeshRenderer"},
                                   {"fields", {{"m_sharedMaterial", M::Balls::ChargeLightOff().Path()}}}}}}});
            // Refers to the renderer component, not the light object. The references are added in
            // index order, which fixes the order in which the row lights up.
            refs.push_back({{"ref", id + 2}});
        }
        fields["m_lightMeshes"] = refs;
        fields["m_offMaterial"] = M::Balls::ChargeLightOff().Path();
        nlohmann::json components = nlohmann::json::array();
        if (withElement)
        {
            components.push_back(
                {{"id", baseId + 1}, {"type", "PlainElement"}, {"fields", {{"m_elementType", 1}}}});
        }
        components.push_back({{"id", baseId + 2}, {"type", type}, {"fields", fields}});
        return {{"id", baseId}, {"name", name}, {"components", components}, {"children", children}};
    }
    // Builds a one-row scene with base id 1 and finds the object by name, so the name must be
    // unique in the world.
    GameObject* CreateRow(const std::string& name, const std::string& type, nlohmann::json fields,
                          int lightCount = 5, bool withElement = false)
    {
        const nlohmann::json scene = {
            {"objects", {RowObject(1, name, type, std::move(fields), lightCount, withElement)}}};
        SceneLoader::BuildObjects(world, scene, "charge test");
        return world.Find(name);
    }
    // Compares material addresses, so the material passed in must be the very object the row took
    // from the asset database.
    static int Lit(const std::vector<Ref<MeshRenderer>>& lights, const Material* on)
    {
        int lit = 0;
        for (const auto& light : lights)
        {
            lit += light->SharedMaterial() == on ? 1 : 0;
        }
        return lit;
    }
    // The elements look for their controller at their first frame; these rows do not need one.
    LogCapture m_quietElements;

    static std::shared_ptr<Material> Load(const ResourceEntry& entry)
    {
        return AssetDatabase::Instance().Load<Material>(entry.Path());
    }
    // At 60 frames per second these times mean 1/60 of the charge refilled per idle frame and
    // 1/180 drained per used frame. The frame counts in the tests below rest on them.
    nlohmann::json PlainFields()
    {
        return {{"m_onMaterial", M::Balls::ChargeLightOn().Path()},
                {"m_timeToChargeUp", 1.0},
                {"m_timeToUseCharge", 3.0}};
    }
};

TEST(LightRow, LitLightsAreTheWholePartOfLightsTimesCharge)
{
    struct Case
    {
        int lights;
        float charge;
        int lit;
    };
    // The product is cut off, not rounded: 5 x 0.59 = 2.95 lights two. A light comes on when its
    // full share is reached, so 0.2 lights one of five and 0.19 none. A row without lights gives 0
    // even at full charge.
    const Case cases[] = {{5, 0.59f, 2}, {5, 1.0f, 5},  {5, 0.0f, 0},
                          {5, 0.2f, 1},  {5, 0.19f, 0}, {0, 1.0f, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(LitLightsForCharge(c.lights, c.charge), c.lit) << c.lights << " lights at " << c.charge;
    }
}

TEST_F(ChargeableTest, UseDrainsOverTheUseTimeAndRestRefillsOverTheChargeTime)
{
    GameObject* row = CreateRow("Row", "ChargeableLights", PlainFields());
    auto* charge = row->GetComponent<ChargeableLights>();
    ASSERT_NE(charge, nullptr);
    const auto on = Load(M::Balls::ChargeLightOn());
    IChargeable& chargeable = *charge;

    struct Phase
    {
        float seconds;
        bool use;
        float chargeAfter;
        bool emptyAfter;
        const char* rule;
    };
    // The phases run on one row and each starts from the charge the last one left. 1.5 s are 90
    // uses of 1/180, leaving 0.5. The next 93 uses would take about 0.52 and so must stop at 0.
    // Resting for 30 frames restores 0.5, and 36 more would overshoot 1.
    const Phase phases[] = {
        {0.5f, false, 1.0f, false, "a full row stays full when left alone"},
        {1.5f, true, 0.5f, false, "half the use time drains half"},
        {1.55f, true, 0.0f, true, "three seconds of use empty it"},
        {0.5f, false, 0.5f, false, "refills in the charge-up time"},
        {0.6f, false, 1.0f, false, "and stops at full"},
    };
    for (const Phase& p : phases)
    {
        for (int i = 0; i < static_cast<int>(p.seconds * 60.0f + 0.5f); ++i)
        {
            if (p.use)
            {
                // A use has to be announced again before each frame; a frame without it counts as
                // rest and refills.
                chargeable.UseCharge();
            }
            Frames(1);
        }
        EXPECT_NEAR(charge->ChargeLeft(), p.chargeAfter, 0.02f) << p.rule;
        EXPECT_EQ(chargeable.IsEmpty(), p.emptyAfter) << p.rule;
        // The expected number comes from the measured charge, not from the table, so the tolerance
        // above cannot shift it across a light's threshold.
        EXPECT_EQ(Lit(charge->LightMeshes(), on.get()), LitLightsForCharge(5, charge->ChargeLeft()))
            << p.rule;
    }

    // Drain to 0.59 (lights 0 and 1 on), then a reset fills the row again.
    for (int i = 0; i < 74; ++i)
    {
        chargeable.UseCharge();
        Frames(1);
    }
    // 74 uses of 1/180 take 0.411 from a full row and leave 0.589; times five lights that is 2.94,
    // so two stay lit.
    ASSERT_NEAR(charge->ChargeLeft(), 0.59f, 0.01f);
    const auto& lights = charge->LightMeshes();
    EXPECT_EQ(lights[0]->SharedMaterial(), on.get());
    EXPECT_EQ(lights[1]->SharedMaterial(), on.get());
    EXPECT_NE(lights[2]->SharedMaterial(), on.get());
    chargeable.Reset();
    // Exact and without a frame in between: a reset sets the charge at once instead of starting a
    // refill.
    EXPECT_EQ(charge->ChargeLeft(), 1.0f);
}

TEST_F(ChargeableTest, AChargeDrainsOnlyInFramesAfterAUse)
{
    GameObject* row = CreateRow("Row", "ChargeableLights", PlainFields());
    auto* charge = row->GetComponent<ChargeableLights>();
    for (int i = 0; i < 60; ++i)
    {
        charge->UseCharge();
        Frames(1);
    }
    // Sixty uses leave 1 - 60/180, about 0.67, which gives the charge room to rise in the second
    // loop.
    const float used = charge->ChargeLeft();
    // Using every other frame: each used frame drains 1/180, each idle frame refills 1/60.
    for (int i = 0; i < 30; ++i)
    {
        charge->UseCharge();
        // The use covers the first of these two frames and the second is rest. A round gains 1/60
        // - 1/180 = 1/90, so 30 rounds bring back about a third.
        Frames(2);
    }
    EXPECT_GT(charge->ChargeLeft(), used) << "rest between uses refills faster than use drains";
}

TEST_F(ChargeableTest, RedBlueRowsFollowTheirElementsColour)
{
    nlohmann::json fields = {{"m_onRedMaterial", M::RedInteractiveActive().Path()},
                             {"m_onBlueMaterial", M::BlueInteractiveActive().Path()},
                             {"m_timeToChargeUp", 1.0},
                             {"m_timeToUseCharge", 3.0}};
    GameObject* row = CreateRow("RedBlueRow", "ChargeableRedBlueLights", fields, 4, true);
    auto* charge = row->GetComponent<ChargeableRedBlueLights>();
    auto* element = row->GetComponent<InteractiveElement>();
    ASSERT_NE(charge, nullptr);
    ASSERT_NE(element, nullptr);
    const auto red = Load(M::RedInteractiveActive());
    const auto blue = Load(M::BlueInteractiveActive());
    Frames(1);
    EXPECT_EQ(Lit(charge->LightMeshes(), red.get()), 4) << "a full red row";
    element->SetElementType(InteractiveElementType::Blue);
    // The row gets one frame to pick up the element's new colour before its lights are counted.
    Frames(1);
    EXPECT_EQ(Lit(charge->LightMeshes(), blue.get()), 4) << "recoloured with its element";
    EXPECT_EQ(Lit(charge->LightMeshes(), red.get()), 0);
}

TEST_F(ChargeableTest, AMultiRowIsOneChargeOnSeveralRows)
{
    nlohmann::json fields = {{"m_onRedMaterial", M::RedInteractiveActive().Path()},
                             {"m_onBlueMaterial", M::BlueInteractiveActive().Path()},
                             {"m_timeToChargeUp", 1.0},
                             {"m_timeToUseCharge", 0.5}};
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(RowObject(100, "RowA", "ChargeableRedBlueLights", fields, 3, true));
    // RowObject took its own copy of the fields, so RowA keeps 0.5 s and this change reaches RowB
    // alone.
    fields["m_timeToUseCharge"] = 1.0;
    objects.push_back(RowObject(200, "RowB", "ChargeableRedBlueLights", fields, 3, true));
    objects.push_back({{"id", 1},
                       {"name", "Multi"},
                       {"components",
                        {{{"id", 2},
                          {"type", "ChargeableRedBlueLightsMulti"},
                          {"fields", {{"m_lights", {{{"ref", 102}}, {{"ref", 202}}}}}}}}}});
    objects.push_back({{"id", 3},
                       {"name", "EmptyMulti"},
                       {"components", {{{"id", 4}, {"type", "ChargeableRedBlueLightsMulti"}}}}});
    // All objects go into one build, since the group refers to the row components 102 and 202,
    // each its row's base id plus 2.
    SceneLoader::BuildObjects(world, {{"objects", objects}}, "charge test");
    auto* rowA = world.Find("RowA")->GetComponent<ChargeableRedBlueLights>();
    auto* rowB = world.Find("RowB")->GetComponent<ChargeableRedBlueLights>();
    IChargeable& multi = *world.Find("Multi")->GetComponent<ChargeableRedBlueLightsMulti>();
    EXPECT_FALSE(world.Find("EmptyMulti")->GetComponent<ChargeableRedBlueLightsMulti>()->IsEmpty())
        << "without rows it is never empty";

    // RowA would need 1.2 of its charge for 0.6 s of use and stops at 0, while RowB keeps 1 - 0.6
    // = 0.4.
    for (int i = 0; i < 36; ++i) // 0.6 s of use
    {
        multi.UseCharge();
        Frames(1);
    }
    EXPECT_TRUE(rowA->IsEmpty()) << "every row is used";
    EXPECT_NEAR(rowB->ChargeLeft(), 0.4f, 0.02f) << "each row drains at its own pace";
    // RowB still holds charge here, so the group's answer follows its first row and neither a sum
    // nor the fullest row.
    EXPECT_TRUE(multi.IsEmpty()) << "empty when the first row is";
    multi.Reset();
    EXPECT_EQ(rowA->ChargeLeft(), 1.0f);
    EXPECT_EQ(rowB->ChargeLeft(), 1.0f);
    EXPECT_FALSE(multi.IsEmpty());
}

} // namespace
} // namespace tw::test
