/*
 * Tests the components that adapt a scene to the device: one swaps a mesh's material for a cheaper
 * shader, the other chooses between two cameras by screen shape. Both fixtures set the device or
 * screen first and then build the objects, because the components decide once, at Start or on
 * being added, and the tests only look at the outcome. The last test loads such a component by its
 * type name with fields from JSON, the way content does.
 */
#include "DeviceTestSupport.h"
#include "device/AspectCamera.h"
#include "device/DeviceTypes.h"
#include "device/SwitchShaderForDevice.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/TypeRegistry.h"
#include "support/LogCapture.h"

namespace tw
{
namespace
{

using D = EquivalentDevice;

// All meshes of a test share one original material, so a swap shows as a different pointer on the
// renderer, and a change made to the original by mistake would show too.
struct SwitchShaderFixture : test::DeviceFixture
{
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    std::shared_ptr<Material> original = std::make_shared<Material>(Shader::Standard());

    // Device and shader name must be in place before the world steps, since that step runs Start,
    // where the switch happens.
    MeshRenderer* Spawn(D::DEVICE device, const char* shaderName = SwitchShaderForDevice::DEFAULT_SHADER)
    {
        D::SetDevice(device);
        original->SetMainTexture(texture);
        GameObject* object = world.CreateObject("Mesh");
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(original);
        object->AddComponent<SwitchShaderForDevice>()->SetShaderName(shaderName);
        world.Step(1.0f / 60.0f); // Start runs before the first update
        return renderer;
    }
};

TEST_F(SwitchShaderFixture, DefaultSwitchesOnIPhone5AndWeakerOnly)
{
    // IPHONE5 is the last device that switches and IPHONE5S the first that does not. NUM_DEVICES,
    // the value for an unlisted device, sorts after the named ones and so counts as strong.
    const std::pair<D::DEVICE, bool> cases[] = {{D::IPHONE2G, true},
                                                {D::IPHONE5, true},
                                                {D::IPHONE5S, false},
                                                {D::IPHONEXS, false},
                                                {D::NUM_DEVICES, false}};
    for (const auto& [device, switches] : cases)
    {
        MeshRenderer* renderer = Spawn(device);
        SCOPED_TRACE(D::DeviceName(device));
        ASSERT_NE(renderer->SharedMaterial(), nullptr);
        EXPECT_EQ(renderer->SharedMaterial() != original.get(), switches);
        if (switches)
        {
            EXPECT_EQ(renderer->SharedMaterial()->GetShader().Name(), "Diffuse");
            EXPECT_EQ(renderer->SharedMaterial()->MainTexture(), texture) << "keeps the main texture";
            EXPECT_EQ(original->GetShader().Name(), "Standard") << "the shared original is untouched";
        }
    }
}

// A shader name that cannot be found logs an error with that name and keeps the material. The
// static calls cover a null renderer and a null shader, which must both do nothing.
TEST_F(SwitchShaderFixture, UnknownShaderOrNoRendererChangesNothing)
{
    test::LogCapture log;
    MeshRenderer* renderer = Spawn(D::IPHONE4, "NoSuchShader");
    EXPECT_EQ(renderer->SharedMaterial(), original.get());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchShader"));
    SwitchShaderForDevice::SwitchShader(nullptr, Shader::Find("Unlit"));
    SwitchShaderForDevice::SwitchShader(renderer, nullptr);
    EXPECT_EQ(renderer->SharedMaterial(), original.get());
}

struct AspectCameraFixture : test::DeviceFixture
{
    Camera* own = nullptr;
    Camera* iPad = nullptr;

    // Each call makes a new pair of cameras and points the two fields at them; an earlier pair
    // stays in the world.
    void Spawn(int width, int height)
    {
        Screen::SetSize(width, height);
        iPad = world.CreateObject("iPadCamera")->AddComponent<Camera>();
        GameObject* object = world.CreateObject("Camera");
        own = object->AddComponent<Camera>();
        world.BeginLoadBatch(); // as a scene load: the field is set before Awake
        object->AddComponent<AspectCamera>()->SetIPadCamera(iPad);
        world.EndLoadBatch();
    }
};

TEST_F(AspectCameraFixture, FourByThreeUsesTheIPadCameraAndThreeByTwoItsOwn)
{
    // Both objects are checked because the choice is made by activating one and deactivating the
    // other.
    Spawn(1024, 768); // 1.333
    EXPECT_TRUE(AspectCamera::ShouldUseiPadCamera());
    EXPECT_TRUE(iPad->GetGameObject().ActiveSelf());
    EXPECT_FALSE(own->GetGameObject().ActiveSelf());

    Spawn(960, 640); // 1.5
    EXPECT_FALSE(AspectCamera::ShouldUseiPadCamera());
    EXPECT_FALSE(iPad->GetGameObject().ActiveSelf());
    EXPECT_TRUE(own->GetGameObject().ActiveSelf());
}

// At 4:3 its own object is switched off even though no other camera was given, so the missing
// camera must be tolerated. No load batch is needed, as no field has to be set before Awake.
TEST_F(AspectCameraFixture, WithoutAnIPadCameraOnlyItsOwnIsSwitched)
{
    Screen::SetSize(1024, 768);
    GameObject* object = world.CreateObject("Camera");
    object->AddComponent<Camera>();
    object->AddComponent<AspectCamera>();
    EXPECT_FALSE(object->ActiveSelf());
}

using DeviceTypesFixture = test::DeviceFixture;

TEST_F(DeviceTypesFixture, DeviceComponentsLoadFromContentByName)
{
    test::LogCapture log;
    // Registering twice must be harmless, as the lookups below still have to succeed.
    RegisterDeviceTypes();
    RegisterDeviceTypes();
    const TypeInfo* info = TypeRegistry::Instance().Find("SwitchShaderForDevice");
    ASSERT_NE(info, nullptr);
    for (const char* name : {"DeviceQuality", "IOSPowerModeUtility", "AspectCamera"})
    {
        EXPECT_NE(TypeRegistry::Instance().Find(name), nullptr) << name;
    }
    GameObject* object = world.CreateObject("Mesh");
    // The registry hands back a general pointer; the cast holds because the type was looked up
    // under this very name.
    auto* component = static_cast<SwitchShaderForDevice*>(info->addComponent(*object));
    LoadContext ctx("level.json");
    info->ReadFields(component, Json::parse(R"({"m_device": "IPHONE4S", "m_shaderName": "Unlit"})"), ctx);
    EXPECT_EQ(component->Device(), D::IPHONE4S);
    EXPECT_EQ(component->ShaderName(), "Unlit");
    // An unknown device name counts as one error and leaves the value read before, so IPHONE4S
    // remains.
    info->ReadFields(component, Json::parse(R"({"m_device": "IPHONE99"})"), ctx);
    EXPECT_EQ(ctx.ErrorCount(), 1);
    EXPECT_EQ(component->Device(), D::IPHONE4S);
}

} // namespace
} // namespace tw
