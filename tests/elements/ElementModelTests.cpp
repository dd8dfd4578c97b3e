// The element model: the controller's press/release routing and input lock across the level's
// phases, touch recolouring through clickable children, the clickable box, and colouring.

#include "ElementTestWorld.h"
#include "elements/ClickableElement.h"
#include "elements/CustomInteractiveElementColourChange.h"
#include "elements/ElementAxis.h"
#include "elements/InteractiveElement.h"
#include "elements/RotationComponent.h"
#include "elements/SliderComponent.h"
#include "elements/SlidingElement.h"
#include "level/Level.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Ray.h"
#include "platform/store/SettingsStore.h"
#include "support/LogCapture.h"
#include "ui/AccessibilitySettings.h"
#include "ui/screens/PauseScreen.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

using Type = InteractiveElementType;

// Records the calls it receives, by element name, into a shared log.
class ProbeElement : public InteractiveElement
{
public:
    std::span<const ResourceEntry> AudioResources() const override { return {}; }
    // The base call comes first and does the real press handling, which the tests read through
    // Activated() and the material. The log entry only adds a trace of the call.
    void OnControllingButtonPressed() override
    {
        InteractiveElement::OnControllingButtonPressed();
        Note("press");
    }
    void OnControllingButtonReleased() override
    {
        InteractiveElement::OnControllingButtonReleased();
        Note("release");
    }
    // Only logs, yet the level reset test still sees a probe return to its first colour, so that
    // restoring does not depend on this hook.
    void OnForceReset() override { Note("reset"); }

    // Writes the element's settings directly, so it has to run while the object is still inactive,
    // before the element wakes and uses them. The log is not owned and must outlive the calls it
    // records; null turns recording off.
    void Setup(Type type, bool useActivatedMaterial, std::vector<std::string>* log)
    {
        m_elementType = type;
        m_useActivatedMaterial = useActivatedMaterial;
        m_log = log;
    }

private:
    // An entry is the object's name and the call, such as "A press". The name stays the same when
    // the element changes colour, so "Red release" speaks of the object called Red, whatever its
    // type is by then.
    void Note(const char* what)
    {
        if (m_log != nullptr)
        {
            m_log->push_back(GetGameObject().Name() + " " + what);
        }
    }
    std::vector<std::string>* m_log = nullptr;
};

// Adds probe elements, one shared log and a hand-driven level to the world and controller of the
// base fixture. Because the probes made by CreateElement write to the same log, a test can check
// the order of calls across elements and not just their number.
class ElementModelTest : public ElementTestWorld
{
protected:
    // An element with a 1 x 1 x 1 cube mesh and a renderer, awake and started (registered, with its
    // clickable child) by the time this returns.
    ProbeElement* CreateElement(const std::string& name, Type type, const Vector3& position = {},
                                bool useActivatedMaterial = false)
    {
        GameObject* object = world.CreateObject(name);
        // Kept inactive while it is put together, so the element wakes with its mesh, type and log
        // in place. The click box is sized from the mesh and the first colour follows the type, so
        // waking earlier would use unfinished settings.
        object->SetActive(false);
        object->GetTransform().SetPosition(position);
        object->AddComponent<MeshFilter>()->SetMesh(MeshFactory::Box());
        object->AddComponent<MeshRenderer>();
        auto* element = object->AddComponent<ProbeElement>();
        element->Setup(type, useActivatedMaterial, &log);
        object->SetActive(true);
        Step();
        return element;
    }
    // Returns the shared material, not a copy, so tests can compare it by address with Expected().
    // The element must have a MeshRenderer on its own object; the result is null when no material
    // was given.
    Material* MaterialOf(const InteractiveElement& element) const
    {
        return element.GetGameObject().GetComponent<MeshRenderer>()->SharedMaterial();
    }
    // The pointer is borrowed from the cache. Comparing addresses works because renderers are
    // given the cache's own material objects.
    static Material* Expected(Type type, bool activated)
    {
        return InteractiveElementMaterialCache::GetMaterial(type, activated).get();
    }
    // A level object whose events the tests raise by hand (inactive: it runs nothing itself).
    Level& TestLevel()
    {
        // Made on the first call and reused, so repeated calls within a test drive the same level
        // and its phase carries over.
        if (m_level == nullptr)
        {
            GameObject* object = world.CreateObject("Level");
            object->SetActive(false);
            m_level = object->AddComponent<Level>();
        }
        return *m_level;
    }
    // A ray from 10 units in front of the element, straight at it.
    static Ray RayAt(const InteractiveElement& element)
    {
        return Ray(element.GetTransform().Position() - Vector3(0, 0, 10), Vector3::Forward());
    }

    std::vector<std::string> log;

private:
    Level* m_level = nullptr;
};

TEST(ElementAxis, AxisAndForceVectors)
{
    struct Case
    {
        ElementAxis::Axis axis;
        Vector3 vector;
    };
    // 7 is none of the three axes and must give the zero vector, so a force along it is zero as
    // well. For the others the sign is kept: -2.5 along YAxis gives (0, -2.5, 0).
    const Case cases[] = {{ElementAxis::Axis::XAxis, {1, 0, 0}},
                          {ElementAxis::Axis::YAxis, {0, 1, 0}},
                          {ElementAxis::Axis::ZAxis, {0, 0, 1}},
                          {static_cast<ElementAxis::Axis>(7), {0, 0, 0}}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ElementAxis::CalculateAxisVector(c.axis), c.vector);
        EXPECT_EQ(ElementAxis::CalculateForceVector(-2.5f, c.axis), c.vector * -2.5f);
    }
}

TEST_F(ElementModelTest, PressAndReleaseReachElementsOfThatColourInRegistrationOrder)
{
    CreateElement("A", Type::Red);
    CreateElement("B", Type::Blue);
    ProbeElement* c = CreateElement("C", Type::Red);
    controller->Pressed(Type::Red);
    controller->Released(Type::Red);
    controller->Pressed(Type::Blue);
    EXPECT_EQ(log, (std::vector<std::string>{"A press", "C press", "A release", "C release", "B press"}));
    EXPECT_TRUE(controller->IsPressed(Type::Blue));
    EXPECT_FALSE(controller->IsPressed(Type::Red));

    log.clear();
    controller->Register(*c); // listed twice now
    controller->Pressed(Type::Red);
    controller->Pressed(Type::Red); // repeats are not filtered
    EXPECT_EQ(log,
              (std::vector<std::string>{"A press", "C press", "C press", "A press", "C press", "C press"}));

    log.clear();
    world.Destroy(&c->GetGameObject());
    Step();
    controller->Released(Type::Red);
    EXPECT_EQ(log, std::vector<std::string>{"A release"})
        << "the second entry of C reads as none once C is gone";
}

// The lock works in both directions: a press made while locked leaves no trace, and a button held
// before locking stays held and its element activated, even if the release arrives meanwhile.
// Locking alone therefore never lets go of an element; whoever locks has to arrange the release.
TEST_F(ElementModelTest, LockedInputChangesNothingAndUnlockingFindsNothingHeld)
{
    ProbeElement* red = CreateElement("Red", Type::Red);
    controller->SetInputLocked(true);
    controller->Pressed(Type::Red);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(controller->IsPressed(Type::Red));
    EXPECT_FALSE(red->Activated());

    controller->SetInputLocked(false);
    controller->Pressed(Type::Red);
    controller->SetInputLocked(true);
    controller->Released(Type::Red);
    EXPECT_TRUE(controller->IsPressed(Type::Red)) << "a release while locked is ignored too";
    EXPECT_TRUE(red->Activated());
}

TEST_F(ElementModelTest, InputLockFollowsTheLevelPhases)
{
    ProbeElement* red = CreateElement("Red", Type::Red);
    ProbeElement* blue = CreateElement("Blue", Type::Blue);
    Level& level = TestLevel();
    controller->SetInputLocked(true);

    struct Phase
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything and get the
        // level as their argument.
        void (*drive)(Level&); // makes the level raise the phase's event
        bool lockedAfter;
        bool releasesEverything;
    };
    // The rows share one level and build on each other, so their order matters. Starting from
    // locked input, they alternate between opening and locking it, which means a row that releases
    // everything always begins with open input and both buttons held.
    const Phase phases[] = {
        {"countdown", [](Level& l) { l.StartCountdown(); }, false, false},
        // Running with no time left: the level's next update fails it.
        {"fail",
         [](Level& l)
         {
             l.StartGameplay();
             l.Update();
         },
         true, true},
        {"continue countdown", [](Level& l) { l.Continue(); }, false, false},
        {"end", [](Level& l) { l.CancelContinue(); }, true, true},
        {"countdown again", [](Level& l) { l.StartCountdown(); }, false, false},
        {"reset", [](Level& l) { l.Reset(); }, true, true},
    };
    for (const Phase& phase : phases)
    {
        // Hold both controls (when input is open) so a release of everything shows.
        controller->Pressed(Type::Red);
        // In the rows that begin locked, these presses are ignored, so the phase has nothing to
        // release and the log must stay empty.
        controller->Pressed(Type::Blue);
        const bool wasOpen = !controller->InputLocked();
        // Cleared after the presses, so that what remains was caused by the phase itself.
        log.clear();
        phase.drive(level);
        EXPECT_EQ(controller->InputLocked(), phase.lockedAfter) << phase.name;
        if (phase.releasesEverything && wasOpen)
        {
            EXPECT_FALSE(controller->IsPressed(Type::Red)) << phase.name;
            EXPECT_FALSE(controller->IsPressed(Type::Blue)) << phase.name;
            EXPECT_FALSE(red->Activated()) << phase.name;
            EXPECT_FALSE(blue->Activated()) << phase.name;
            // Guards the two lookups below. The size is a lower bound because the reset row logs
            // four entries, two releases and then two resets.
            ASSERT_GE(log.size(), 2u) << phase.name;
            EXPECT_EQ(log[0], "Red release") << phase.name;
            EXPECT_EQ(log[1], "Blue release") << phase.name;
        }
        else
        {
            EXPECT_TRUE(log.empty()) << phase.name;
        }
    }
    // The log is cleared only inside the loop, so here it still holds what the last row, the
    // reset, produced.
    EXPECT_EQ(log, (std::vector<std::string>{"Red release", "Blue release", "Red reset", "Blue reset"}))
        << "a reset releases first, then resets every element in order";
    controller->Pressed(Type::Red);
    EXPECT_FALSE(red->Activated()) << "input stays locked after a reset until the next countdown";
}

// Releasing everything goes by whether an element is activated, not by its colour. Going by the
// held colour would miss this element, which was pressed as Red and is now Blue; calling every
// element would also reach the untouched one.
TEST_F(ElementModelTest, ReleaseOfEverythingOnlyReachesActivatedElements)
{
    ProbeElement* red = CreateElement("Red", Type::Red);
    CreateElement("Blue", Type::Blue);
    controller->Pressed(Type::Red);
    red->ToggleElementType(); // now Blue, still activated
    log.clear();
    TestLevel().CancelContinue(); // the level ends
    EXPECT_EQ(log, std::vector<std::string>{"Red release"})
        << "whatever its colour; untouched Blue is left alone";
}

TEST_F(ElementModelTest, PauseLocksWithoutReleasingAndResumeReleasesEverything)
{
    ProbeElement* red = CreateElement("Red", Type::Red);
    controller->Pressed(Type::Red);
    log.clear();
    PauseScreen::SetPaused(true); // the pause screen's toggle reaches the controller
    EXPECT_TRUE(controller->InputLocked());
    EXPECT_TRUE(red->Activated());
    controller->Released(Type::Red); // the finger leaves the button during the pause: ignored
    EXPECT_TRUE(log.empty());

    // Unlike the end of a level, a pause delays the release until it is over. The release during
    // the pause was ignored, so without this one the element would stay activated with no finger
    // on its button.
    PauseScreen::SetPaused(false);
    EXPECT_FALSE(controller->InputLocked());
    EXPECT_FALSE(controller->IsPressed(Type::Red));
    EXPECT_FALSE(red->Activated());
    EXPECT_EQ(log, std::vector<std::string>{"Red release"});
}

TEST_F(ElementModelTest, LevelResetRestoresColoursAndSnapsRotationAndSliderBack)
{
    ProbeElement* probe = CreateElement("Probe", Type::Red, {5, 0, 0});
    probe->ToggleElementType();
    ASSERT_EQ(probe->ElementType(), Type::Blue);

    GameObject* rotating = world.CreateObject("Rotating");
    // The starting angle of 10 and the starting height of 3 below are not zero, so that snapping
    // back to the start can be told apart from snapping to zero.
    rotating->GetTransform().SetLocalEulerAngles({0, 0, 10});
    AddFreeBody(*rotating);
    auto* rotation = rotating->AddComponent<RotationComponent>();
    GameObject* sliding = world.CreateObject("Sliding");
    sliding->GetTransform().SetLocalPosition({0, 3, 0});
    AddFreeBody(*sliding);
    sliding->AddComponent<SliderComponent>();
    Step();
    // Neither component was given a type, so this relies on both answering to Blue by default.
    controller->Pressed(Type::Blue);
    Run(0.5f);
    // These two checks make sure both bodies really left their start; otherwise the checks after
    // the reset would also pass for bodies that never moved.
    ASSERT_GT(std::fabs(rotating->GetTransform().LocalEulerAngles().z - 10.0f), 5.0f);
    ASSERT_GT(sliding->GetTransform().LocalPosition().x, 1.0f);

    TestLevel().Reset();
    EXPECT_EQ(probe->ElementType(), Type::Red) << "back to its colour of creation";
    EXPECT_EQ(MaterialOf(*probe), Expected(Type::Red, false));
    EXPECT_NEAR(rotating->GetTransform().LocalEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_NEAR(sliding->GetTransform().LocalPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(sliding->GetTransform().LocalPosition().y, 3.0f, 1e-5f);
    EXPECT_FALSE(rotation->RotatingTowardsTarget()) << "the release of everything turned it back";
}

// A touched element changes colour and then takes on the state of its new control. With red held,
// a red element is activated; turned blue, it finds its button up and gets one release. A blue
// element turned red finds its button down and gets one press. With both or neither held, the
// state already matches and no call is made.
TEST_F(ElementModelTest, TouchSwitchesColourAndMatchesTheNewControl)
{
    struct Case
    {
        const char* name;
        Type start;
        bool redHeld;
        bool blueHeld;
        std::vector<std::string> calls; // after the switch
        bool activatedAfter;
    };
    const Case cases[] = {
        {"red held, red element to blue", Type::Red, true, false, {"E release"}, false},
        {"red held, blue element to red", Type::Blue, true, false, {"E press"}, true},
        {"both held", Type::Red, true, true, {}, true},
        {"neither held", Type::Blue, false, false, {}, false},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        // Clears buttons still held from the previous row, which would otherwise count as held in
        // this one.
        controller->OnPauseToggled(false); // opens input, releases everything
        ProbeElement* element = CreateElement("E", c.start, {x, 0, 0});
        // Elements of earlier rows stay in the world, so a new place for each keeps them out of
        // the next ray.
        x += 10.0f;
        if (c.redHeld)
        {
            controller->Pressed(Type::Red);
        }
        if (c.blueHeld)
        {
            controller->Pressed(Type::Blue);
        }
        // The presses above also reach elements left from earlier rows, which share the log and
        // the name "E"; clearing here leaves only the effects of the touch.
        log.clear();
        EXPECT_TRUE(controller->ToggleElementTypeOfElementAlongRay(RayAt(*element))) << c.name;
        EXPECT_NE(element->ElementType(), c.start) << c.name;
        EXPECT_EQ(log, c.calls) << c.name;
        EXPECT_EQ(element->Activated(), c.activatedAfter) << c.name;
        EXPECT_EQ(MaterialOf(*element), Expected(element->ElementType(), false)) << c.name;
    }
}

TEST_F(ElementModelTest, TouchRayOnlyHitsClickableChildren)
{
    ProbeElement* element = CreateElement("E", Type::Red);
    // A solid box in front of the element on the default layer does not block the touch ray.
    GameObject* wall = world.CreateObject("Wall");
    wall->GetTransform().SetPosition({0, 0, -3});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
    Step();
    EXPECT_TRUE(controller->ToggleElementTypeOfElementAlongRay(RayAt(*element)));
    EXPECT_EQ(element->ElementType(), Type::Blue);
    EXPECT_FALSE(controller->ToggleElementTypeOfElementAlongRay(Ray({20, 0, -10}, Vector3::Forward())));
    // The click box of a unit cube is 1.5 deep, so its front face is at z = -0.75, which is
    // 1009.25 units from this origin and out of reach.
    EXPECT_FALSE(controller->ToggleElementTypeOfElementAlongRay(Ray({0, 0, -1010}, Vector3::Forward())))
        << "beyond the ray's 1000 units";
    EXPECT_EQ(element->ElementType(), Type::Blue);
}

// The expected sizes follow one rule: take the mesh's extent in world units, grow it by a quarter,
// use at least 1.5, then divide by the object's scale to get the local size. For an extent of 4 at
// scale 0.1 that is 0.4, grown to 0.5, raised to 1.5 and divided to 15; at scale 2 it is 8, grown
// to 10 and divided to 5.
TEST_F(ElementModelTest, ClickableChildIsATriggerBoxOnTheClickableLayerGrownAroundTheMesh)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 objectScale;
        Vector3 expectedSize; // local box size
        Vector3 expectedCentre;
    };
    auto offCentre = std::make_shared<Mesh>();
    // The bounds run from (1, 0, 0) to (3, 2, 4), so the box must be centred on (2, 1, 2) and not
    // on the object's origin.
    offCentre->SetVertices({{1, 0, 0}, {3, 2, 0}, {2, 1, 4}});
    const Case cases[] = {
        {"big box", MeshFactory::Box({4, 2, 8}), {1, 1, 1}, {5, 2.5f, 10}, {0, 0, 0}},
        {"flat plane gets 1.5 units of thickness",
         MeshFactory::Plane(4, 4),
         {1, 1, 1},
         {5, 1.5f, 5},
         {0, 0, 0}},
        {"scaled object counts world units",
         MeshFactory::Box({4, 4, 4}),
         {0.1f, 2, 1},
         {15, 5, 5},
         {0, 0, 0}},
        {"off-centre vertices", offCentre, {1, 1, 1}, {2.5f, 2.5f, 5}, {2, 1, 2}},
        {"no mesh keeps the unit box", nullptr, {1, 1, 1}, {1.5f, 1.5f, 1.5f}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        GameObject* object = world.CreateObject("Element");
        object->SetActive(false);
        object->GetTransform().SetLocalScale(c.objectScale);
        object->AddComponent<MeshFilter>()->SetMesh(c.mesh);
        // Setup is not called, so the probe has no log and keeps its default type; only the
        // child's shape and wiring matter here.
        object->AddComponent<ProbeElement>();
        object->SetActive(true);
        Step();
        ASSERT_EQ(object->GetTransform().ChildCount(), 1) << c.name;
        GameObject& child = object->GetTransform().GetChild(0)->GetGameObject();
        EXPECT_EQ(child.Name(), "Element ClickCollider") << c.name;
        EXPECT_EQ(child.Layer(), SRLayers::Clickable().Number()) << c.name;
        const auto* box = child.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_TRUE(box->IsTrigger()) << c.name;
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(box->Size()[axis], c.expectedSize[axis], 1e-4f) << c.name << " axis " << axis;
            EXPECT_NEAR(box->Center()[axis], c.expectedCentre[axis], 1e-4f) << c.name << " axis " << axis;
        }
        ASSERT_NE(child.GetComponent<ClickableElement>(), nullptr) << c.name;
        // The link back to the element is what lets a hit on the child's box be turned into a
        // colour change of its parent.
        EXPECT_EQ(child.GetComponent<ClickableElement>()->Element(), object->GetComponent<ProbeElement>())
            << c.name;
        // The rows build at the same spot under the same name, so the object is removed before the
        // next one is made.
        world.Destroy(object);
        Step();
    }
}

TEST_F(ElementModelTest, ColourFollowsTypeAndActivatedLook)
{
    // These checks also protect the address comparisons below, where two missing materials would
    // compare equal as null.
    ASSERT_NE(Expected(Type::Red, false), nullptr) << "the four materials load";
    ASSERT_NE(Expected(Type::Red, true), nullptr);
    ASSERT_NE(Expected(Type::Blue, false), nullptr);
    ASSERT_NE(Expected(Type::Blue, true), nullptr);
    EXPECT_EQ(Expected(Type::NumTypes, false), nullptr);

    ProbeElement* plain = CreateElement("Plain", Type::Red);
    ProbeElement* lit = CreateElement("Lit", Type::Red, {10, 0, 0}, true);
    EXPECT_EQ(MaterialOf(*plain), Expected(Type::Red, false)) << "coloured on its first frame";
    controller->Pressed(Type::Red);
    EXPECT_EQ(MaterialOf(*plain), Expected(Type::Red, false)) << "no activated look unless asked for";
    EXPECT_EQ(MaterialOf(*lit), Expected(Type::Red, true));
    // Toggling directly, without a touch ray, does not consult the controller: the element keeps
    // its activated look in the new colour although Blue is not held.
    lit->ToggleElementType();
    EXPECT_EQ(MaterialOf(*lit), Expected(Type::Blue, true));
    controller->OnPauseToggled(false);
    EXPECT_EQ(MaterialOf(*lit), Expected(Type::Blue, false));
    lit->SetElementType(Type::NumTypes);
    EXPECT_EQ(MaterialOf(*lit), nullptr) << "neither colour gets no material";
}

TEST_F(ElementModelTest, HighContrastOutlinesEveryRedAndBlueMaterialTheMomentItIsSwitched)
{
    SettingsStore::Install(nullptr);
    ProbeElement* red = CreateElement("Red", Type::Red);
    ProbeElement* blue = CreateElement("Blue", Type::Blue, {10, 0, 0}, true);
    // Collected before the switch, so the outline has to appear on these very objects; swapping in
    // other materials would fail the test.
    const Material* materials[] = {Expected(Type::Red, false), Expected(Type::Red, true),
                                   Expected(Type::Blue, false), Expected(Type::Blue, true)};
    // Ending on false leaves the setting off and the shared materials without an outline.
    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on ? "on" : "off");
        AccessibilitySettings::SetHighContrast(on);
        for (const Material* material : materials)
        {
            ASSERT_NE(material, nullptr);
            EXPECT_EQ(material->HasOutline(), on);
            EXPECT_EQ(material->Rim().a > 0.0f, on);
        }
        // No step is run after the switch, so the renderers must show the change at once, through
        // the materials they already hold.
        EXPECT_EQ(MaterialOf(*red)->HasOutline(), on) << "the renderers in use share them";
        EXPECT_EQ(MaterialOf(*blue)->HasOutline(), on);
    }
    SettingsStore::Install(nullptr);
}

TEST_F(ElementModelTest, CustomColourChangeColoursOnlyItsListedRenderers)
{
    struct Case
    {
        const char* name;
        bool listFirstChild;
    };
    // The second case shows that an empty list means nothing is coloured: there is no falling back
    // to the element's own renderer or to its children.
    for (const Case c : {Case{"listed renderer", true}, Case{"empty list", false}})
    {
        GameObject* object = world.CreateObject("Custom");
        object->SetActive(false);
        auto* own = object->AddComponent<MeshRenderer>();
        GameObject* listed = world.CreateObject("Listed");
        listed->GetTransform().SetParent(&object->GetTransform());
        auto* listedRenderer = listed->AddComponent<MeshRenderer>();
        auto* custom = object->AddComponent<CustomInteractiveElementColourChange>();
        if (c.listFirstChild)
        {
            custom->SetRenderersToColour({listedRenderer});
        }
        auto* element = object->AddComponent<ProbeElement>();
        // No log is needed, since this test only looks at materials.
        element->Setup(Type::Red, false, nullptr);
        object->SetActive(true);
        Step();
        EXPECT_EQ(own->SharedMaterial(), nullptr) << c.name << ": the element's own renderer is left alone";
        EXPECT_EQ(listedRenderer->SharedMaterial(), c.listFirstChild ? Expected(Type::Red, false) : nullptr)
            << c.name;
    }
}

TEST_F(ElementModelTest, SlidingElementColoursItsWholeHierarchy)
{
    GameObject* object = world.CreateObject("Sliding");
    object->SetActive(false);
    auto* own = object->AddComponent<MeshRenderer>();
    GameObject* child = world.CreateObject("Child");
    child->GetTransform().SetParent(&object->GetTransform());
    auto* childRenderer = child->AddComponent<MeshRenderer>();
    // Added before the SlidingElement and while the object is inactive, so the body is there when
    // the element wakes.
    AddFreeBody(*object);
    object->AddComponent<SlidingElement>();
    object->SetActive(true);
    Step();
    // No type is set, so Blue is the colour this element starts with. Unlike the custom colour
    // change above, the child's renderer is coloured without being listed.
    EXPECT_EQ(own->SharedMaterial(), Expected(Type::Blue, false));
    EXPECT_EQ(childRenderer->SharedMaterial(), Expected(Type::Blue, false));
}

TEST_F(ElementModelTest, ElementWithoutControllerLogsAndStillBuildsItsClickable)
{
    // Removed before the element is made, so the element finds no controller when it starts. The
    // fixture's controller pointer must not be used in the rest of this test.
    world.Destroy(&controller->GetGameObject());
    Step();
    LogCapture capture;
    ProbeElement* element = CreateElement("Lonely", Type::Red);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Lonely: no InteractiveElementController"));
    // The missing controller is reported but must not cut the setup short: the clickable child is
    // still made.
    EXPECT_EQ(element->GetTransform().ChildCount(), 1);
}

} // namespace
} // namespace tw::test
