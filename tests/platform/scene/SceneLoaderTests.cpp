/*
 * Checks that JSON scenes, templates and data assets become live objects with their fields,
 * references and overrides, and that faulty content is logged while the rest still loads. Each
 * test writes its content into a temporary directory, which the fixture makes the asset database's
 * only root, and loads it through a World that SceneLoader was installed on. The types declared
 * here describe their fields under the names used in the JSON. Type registration happens once per
 * process, whereas the database's roots and contents are reset around each test.
 */
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tw
{
namespace
{

enum class Flavour
{
    Plain,
    Spicy,
    // Stays last, so its value, 2, equals the number of names passed to RegisterEnum in SetUp.
    NumFlavours
};

// Neither a component nor an asset, and not registered by name: it is filled as a nested JSON
// object inside a Widget, through its own Describe.
struct Settings
{
    float m_speed = 0;
    std::string m_label;
    static void Describe(TypeDescriptor<Settings>& d)
    {
        d.Field("m_speed", &Settings::m_speed);
        d.Field("m_label", &Settings::m_label);
    }
};

// The reference to its own type lets two assets point at each other, which tests loading in a
// cycle.
class Tank : public DataAsset
{
public:
    int m_capacity = 0;
    AssetRef<Tank> m_next;
    static void Describe(TypeDescriptor<Tank>& d)
    {
        d.Field("m_capacity", &Tank::m_capacity);
        d.Field("m_next", &Tank::m_next);
    }
};

// Not registered itself; its field is reached through the Base call in Widget's Describe.
class Base : public Component
{
public:
    int m_baseValue = 0;
    static void Describe(TypeDescriptor<Base>& d) { d.Field("m_baseValue", &Base::m_baseValue); }
};

// Exercises every kind of field and records what Awake saw.
class Widget : public Base
{
public:
    bool m_flag = false;
    float m_amount = 0;
    Vector3 m_offset;
    Color m_tint;
    Quaternion m_turn;
    Flavour m_flavour = Flavour::Plain;
    std::vector<int> m_numbers;
    Settings m_settings;
    Ref<GameObject> m_target;
    // The JSON names an object, yet the field ends up holding the Widget found on that object.
    Ref<Widget> m_partner;
    std::vector<Ref<GameObject>> m_list;
    AssetRef<Tank> m_tank;

    // Left out of Describe, so content does not set it; it turns true only if Awake finds the
    // partner already resolved. Looking at m_partner after loading could not tell whether it was
    // set in time.
    bool partnerSeenInAwake = false;
    void Awake() override { partnerSeenInAwake = static_cast<bool>(m_partner); }

    static void Describe(TypeDescriptor<Widget>& d)
    {
        // Inherited fields sit in the same "fields" object as Widget's own, so m_baseValue needs
        // no nesting in the JSON.
        d.Base<Base>();
        d.Field("m_flag", &Widget::m_flag);
        d.Field("m_amount", &Widget::m_amount);
        d.Field("m_offset", &Widget::m_offset);
        d.Field("m_tint", &Widget::m_tint);
        d.Field("m_turn", &Widget::m_turn);
        d.Field("m_flavour", &Widget::m_flavour);
        d.Field("m_numbers", &Widget::m_numbers);
        d.Field("m_settings", &Widget::m_settings);
        d.Field("m_target", &Widget::m_target);
        d.Field("m_partner", &Widget::m_partner);
        d.Field("m_list", &Widget::m_list);
        d.Field("m_tank", &Widget::m_tank);
    }
};

class SceneLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, but the registry is a singleton that outlives them, so the
        // types are registered by the first test only.
        static bool s_registered = false;
        if (!s_registered)
        {
            s_registered = true;
            // The names go in enumerator order: "Spicy" comes second and must match the value 1.
            RegisterEnum<Flavour>({"Plain", "Spicy"});
            TypeRegistry::Instance().RegisterComponent<Widget>("Widget");
            TypeRegistry::Instance().RegisterDataAsset<Tank>("Tank");
        }
        // Saved before SetRoots replaces them, so that TearDown can put them back.
        m_savedRoots = AssetDatabase::Instance().Roots();
        AssetDatabase::Instance().SetRoots({m_dir.Path()});
        // The database is shared by the whole process; clearing it here and in TearDown keeps one
        // test's assets out of the next.
        AssetDatabase::Instance().Clear();
        SceneLoader::Install(m_world);
    }
    void TearDown() override
    {
        AssetDatabase::Instance().SetRoots(m_savedRoots);
        AssetDatabase::Instance().Clear();
    }
    void Write(const std::string& relative, const std::string& text)
    {
        const auto path = m_dir.Path() / relative;
        // Opening an output stream does not create missing folders, so the parents have to exist
        // first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Members are destroyed in reverse order, so the world goes before the directory it loaded
    // from.
    test::TempDir m_dir;
    std::vector<std::filesystem::path> m_savedRoots;
    World m_world;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesAndTemplateInstances)
{
    // Big and Small name each other as next. References give the path below the root without the
    // ".asset.json" ending.
    Write("Tanks/Big.asset.json",
          R"({"type": "Tank", "fields": {"m_capacity": 12, "m_next": "Tanks/Small"}})");
    Write("Tanks/Small.asset.json",
          R"({"type": "Tank", "fields": {"m_capacity": 3, "m_next": "Tanks/Big"}})");
    // Ids 1 and 2 are used in the scene below as well, for other objects, so a reference looked up
    // in the wrong file's ids would find the wrong object.
    Write("Templates/Gadget.template.json", R"({"objects": [{"id": 1, "name": "Gadget", "layer": 10,
        "components": [{"type": "Widget", "fields": {"m_amount": 1, "m_target": {"ref": 2}}}],
        "children": [{"id": 2, "name": "Knob", "components": [{"type": "Widget"}]}]}]})");
    // A refers to objects 3 and 4, which come later in the file, so references cannot be settled
    // while reading in order. The partner starts at object 4, the template instance, and follows
    // the path to its child Knob.
    Write("Scenes/Test.scene.json", R"({"objects": [
        {"id": 1, "name": "A", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"id": 5, "type": "Widget", "fields": {
            "m_baseValue": 7, "m_flag": true, "m_amount": 2.5, "m_offset": [1, 2, 3], "m_tint": [1, 0, 0],
            "m_turn": [0, 90, 0], "m_flavour": "Spicy", "m_numbers": [4, 5, 6],
            "m_settings": {"m_speed": 3, "m_label": "go"},
            "m_target": {"ref": 3}, "m_partner": {"ref": 4, "path": "Knob"},
            "m_list": [{"ref": 1}, {"ref": 3}], "m_tank": "Tanks/Big"}}],
         "children": [{"id": 2, "name": "Inner", "active": false}]},
        {"id": 3, "name": "B"},
        {"id": 4, "template": "Templates/Gadget", "name": "MyGadget", "position": [0, 5, 0],
         "overrides": [{"path": "Knob", "component": "Widget", "fields": {"m_amount": 9, "m_target": {"ref": 1}}}]}
    ]})");
    m_world.SetSceneList({"Test"});
    test::LogCapture log;
    m_world.LoadScene("Test");
    EXPECT_EQ(log.Errors(), 0);

    GameObject* a = m_world.Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Tag(), "Player");
    // A turn of 90 about y brings forward onto +x, which shows that angles are in degrees; the
    // tolerance allows for rounding in the rotation.
    EXPECT_NEAR(a->GetTransform().Forward().x, 1.0f, 1e-5f);
    auto* w = a->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_baseValue, 7) << "base type fields are read";
    EXPECT_TRUE(w->m_flag);
    EXPECT_FLOAT_EQ(w->m_amount, 2.5f);
    EXPECT_EQ(w->m_offset, (Vector3{1, 2, 3}));
    EXPECT_EQ(w->m_tint, (Color{1, 0, 0, 1})) << "alpha defaults to 1";
    EXPECT_EQ(w->m_flavour, Flavour::Spicy);
    EXPECT_EQ(w->m_numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(w->m_settings.m_label, "go");
    EXPECT_EQ(w->m_target.Get(), m_world.Find("B"));
    ASSERT_TRUE(w->m_partner);
    EXPECT_EQ(w->m_partner->GetGameObject().Name(), "Knob") << "path into a template instance";
    EXPECT_TRUE(w->partnerSeenInAwake) << "references resolve before Awake";
    ASSERT_EQ(w->m_list.size(), 2u);
    EXPECT_EQ(w->m_list[0].Get(), a);
    ASSERT_TRUE(w->m_tank);
    EXPECT_EQ(w->m_tank->m_capacity, 12);
    // From Big to Small and back must give the very same object, not a second copy with equal
    // fields.
    EXPECT_EQ(w->m_tank->m_next->m_next.Get(), w->m_tank.Get()) << "assets referring to each other load once";

    GameObject* gadget = m_world.Find("MyGadget");
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(gadget->Layer(), 10);
    EXPECT_EQ(gadget->GetTransform().Position(), (Vector3{0, 5, 0}));
    auto* knob = gadget->GetTransform().Find("Knob")->GetGameObject().GetComponent<Widget>();
    EXPECT_FLOAT_EQ(knob->m_amount, 9.0f) << "override replaced the field";
    // Id 1 is A in the scene but Gadget in the template, so this tells the two id sets apart.
    EXPECT_EQ(knob->m_target.Get(), a) << "override references use the scene's ids";
    // The other way round: id 2 is Knob in the template but Inner in the scene.
    EXPECT_EQ(gadget->GetComponent<Widget>()->m_target.Get(), &knob->GetGameObject())
        << "template references use the template's ids";
    EXPECT_FALSE(a->GetTransform().Find("Inner")->GetGameObject().ActiveSelf());
}

// An instance may override reference fields its template already set: the template's pending
// fix-ups must not write over the override, nor into the list the override rebuilt.
TEST_F(SceneLoaderTest, OverridesReplaceReferencesTheTemplateSet)
{
    // The template sets a target (Hook), a partner (Peg) and a list of both, so each kind of
    // reference has something to be overridden.
    Write("Templates/Rack.template.json", R"({"objects": [{"id": 1, "name": "Rack",
        "components": [{"type": "Widget", "fields": {"m_target": {"ref": 2}, "m_partner": {"ref": 3},
            "m_list": [{"ref": 2}, {"ref": 3}]}}],
        "children": [{"id": 2, "name": "Hook"}, {"id": 3, "name": "Peg", "components": [{"type": "Widget"}]}]}]})");
    // The three lists go from two entries to eight, one and none. Growing can move the list's
    // storage, and shrinking leaves a template fix-up for the second entry with nowhere to write.
    Write("Scenes/Test.scene.json", R"({"objects": [
        {"id": 1, "name": "A"},
        {"id": 2, "template": "Templates/Rack", "name": "Longer",
         "overrides": [{"path": "", "component": "Widget", "fields": {
            "m_list": [{"ref": 1}, {"ref": 1}, {"ref": 1}, {"ref": 1}, {"ref": 1}, {"ref": 1}, {"ref": 1}, {"ref": 1}],
            "m_target": {"ref": 1}, "m_partner": null}}]},
        {"id": 3, "template": "Templates/Rack", "name": "Shorter",
         "overrides": [{"path": "", "component": "Widget", "fields": {"m_list": [{"ref": 1}]}}]},
        {"id": 4, "template": "Templates/Rack", "name": "Emptied",
         "overrides": [{"path": "", "component": "Widget", "fields": {"m_list": []}}]}
    ]})");
    m_world.SetSceneList({"Test"});
    test::LogCapture log;
    m_world.LoadScene("Test");
    EXPECT_EQ(log.Errors(), 0);
    GameObject* a = m_world.Find("A");

    auto* longer = m_world.Find("Longer")->GetComponent<Widget>();
    ASSERT_EQ(longer->m_list.size(), 8u);
    // Each entry is checked because a leftover template fix-up would spoil only the first two,
    // with Hook and Peg.
    for (const auto& entry : longer->m_list)
    {
        EXPECT_EQ(entry.Get(), a) << "a list that grew past the template's";
    }
    EXPECT_EQ(longer->m_target.Get(), a) << "an overridden reference keeps the override";
    EXPECT_FALSE(longer->m_partner) << "a reference overridden with null stays null";

    auto* shorter = m_world.Find("Shorter")->GetComponent<Widget>();
    ASSERT_EQ(shorter->m_list.size(), 1u);
    // A leftover fix-up for the first entry would have put Hook here.
    EXPECT_EQ(shorter->m_list[0].Get(), a) << "a shorter list";
    EXPECT_EQ(shorter->m_target->Name(), "Hook") << "fields not overridden keep the template's references";
    ASSERT_TRUE(shorter->m_partner);
    EXPECT_EQ(shorter->m_partner->GetGameObject().Name(), "Peg");

    EXPECT_TRUE(m_world.Find("Emptied")->GetComponent<Widget>()->m_list.empty()) << "an emptied list";
}

TEST_F(SceneLoaderTest, ContentErrorsAreLoggedOnceEachAndTheRestLoads)
{
    // The seven errors expected below are one each for the unknown type, unknown field, dangling
    // reference, missing template and bad layer, and two for WrongType, whose fields are both
    // wrong.
    Write("Scenes/Bad.scene.json", R"({"objects": [
        {"id": 1, "name": "Good", "components": [{"type": "Widget", "fields": {"m_amount": 4}}]},
        {"id": 2, "name": "UnknownType", "components": [{"type": "NoSuchThing"}]},
        {"id": 3, "name": "UnknownField", "components": [{"type": "Widget", "fields": {"m_nope": 1, "m_amount": 2}}]},
        {"id": 4, "name": "Dangling", "components": [{"type": "Widget", "fields": {"m_target": {"ref": 99}}}]},
        {"id": 5, "name": "WrongType", "components": [{"type": "Widget", "fields": {"m_amount": "lots", "m_flavour": "Sour"}}]},
        {"id": 6, "name": "MissingTemplate", "template": "Templates/Nope"},
        {"id": 7, "name": "BadLayer", "layer": 40}
    ]})");
    Write("Scenes/Broken.scene.json", "{ not json");
    // "Missing" is listed but has no file, unlike "Broken", whose file exists but does not parse.
    m_world.SetSceneList({"Bad", "Broken", "Missing"});
    test::LogCapture log;
    m_world.LoadScene("Bad");
    EXPECT_EQ(log.Errors(), 7) << "one error per problem";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scenes/Bad.scene.json: ")) << "errors name the file";
    EXPECT_FLOAT_EQ(m_world.Find("Good")->GetComponent<Widget>()->m_amount, 4.0f);
    // m_amount follows the unknown field in the JSON, so one bad field does not stop those after
    // it.
    EXPECT_FLOAT_EQ(m_world.Find("UnknownField")->GetComponent<Widget>()->m_amount, 2.0f);
    EXPECT_FALSE(m_world.Find("Dangling")->GetComponent<Widget>()->m_target);
    EXPECT_NE(m_world.Find("BadLayer"), nullptr);

    // Starts the count afresh, so the two errors below belong to the two failed loads alone.
    log.Clear();
    m_world.LoadScene("Broken");
    m_world.LoadScene("Missing");
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(m_world.Find("Good"), nullptr) << "the old scene was still replaced";
}

TEST_F(SceneLoaderTest, InstantiateAppendsCloneAndAwakesBeforeReturning)
{
    Write("Templates/Pair.template.json", R"({"objects": [{"id": 1, "name": "Pair",
        "components": [{"type": "Widget", "fields": {"m_partner": {"ref": 2}}}],
        "children": [{"id": 2, "name": "Other", "components": [{"type": "Widget"}]}]}]})");
    // No scene is loaded here: the copies go straight into the world, one under a parent and one
    // without.
    GameObject* parent = m_world.CreateObject("Parent");
    GameObject* a = SceneLoader::Instantiate(m_world, "Templates/Pair", &parent->GetTransform());
    GameObject* b = SceneLoader::Instantiate(m_world, "Templates/Pair");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Pair(Clone)");
    EXPECT_EQ(a->GetTransform().Parent(), &parent->GetTransform());
    // Only Awake sets this flag, so finding it true here shows that Awake ran, with its references
    // in place, before Instantiate returned.
    EXPECT_TRUE(a->GetComponent<Widget>()->partnerSeenInAwake);
    EXPECT_NE(a->GetComponent<Widget>()->m_partner.Get(), b->GetComponent<Widget>()->m_partner.Get())
        << "each copy refers into itself";
    test::LogCapture log;
    EXPECT_EQ(SceneLoader::Instantiate(m_world, "Templates/Missing"), nullptr);
    // At least one error is asked for, not an exact number, so the test does not fix how many
    // lines a missing template logs.
    EXPECT_GE(log.Errors(), 1);
}

} // namespace
} // namespace tw
