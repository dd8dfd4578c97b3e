/*
 * Builds a simple room out of meshes as the camera's background when the platform simulates one,
 * and keeps it in step with the simulation. Start builds the room once under the session origin;
 * each LateUpdate then moves the person and recolours the materials when the light changes. If the
 * platform has no simulated room or there is no origin at Start, m_built stays false and later
 * updates only set the camera's field of view. The full-light colours are kept in m_baseColors,
 * and each tint is worked out from them, so repeated changes do not add up.
 */
#include "platform/ar/ARCameraBackground.h"

#include "platform/ar/ARPlatform.h"
#include "platform/ar/ARSessionOrigin.h"
#include "platform/ar/ARSimulatedRoom.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <vector>

namespace tw
{

namespace
{
using Room = ARSimulatedRoom;

// Floorboards: long light planks with dark seams, every other row shifted by half a plank.
std::shared_ptr<Texture> MakeFloorTexture()
{
    // A multiple of the 16-pixel rows and the 32-pixel shift, so the pattern repeats without a
    // break.
    constexpr int SIZE = 64;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(SIZE * SIZE * 4));
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            const int row = y / 16;
            // In row 1 the seam moves to the middle: x = 32 gives (32 + 32) % 64 = 0.
            const int shifted = (x + (row % 2) * 32) % SIZE;
            const bool seam = y % 16 == 0 || shifted == 0;
            // Runs from -5 to 5, which keeps base between 205 and 235 and so within a byte.
            const int grain = ((x * 7 + y * 13) % 11) - 5;
            const int base = seam ? 120 : 220 + grain * 3;
            std::uint8_t* p = &rgba[static_cast<size_t>((y * SIZE + x) * 4)];
            p[0] = static_cast<std::uint8_t>(base);
            p[1] = static_cast<std::uint8_t>(base * 0.78f);
            p[2] = static_cast<std::uint8_t>(base * 0.55f);
            p[3] = 255;
        }
    }
    return std::make_shared<Texture>(SIZE, SIZE, std::move(rgba));
}
} // namespace

void ARCameraBackground::Start()
{
    BuildRoom();
    UpdateRoom();
}

void ARCameraBackground::LateUpdate()
{
    // The camera is optional; without one the room is still updated.
    if (Camera* camera = GetGameObject().GetComponent<Camera>())
    {
        camera->SetFieldOfView(ARPlatform::Current().DeviceFieldOfView());
    }
    UpdateRoom();
}

// Makes an empty object in this component's world. Parts with a mesh get it from the caller, while
// the person uses the bare object to group body and head.
GameObject* ARCameraBackground::AddPart(GameObject& parent, const char* name, int layer)
{
    GameObject* part = GetGameObject().GetWorld().CreateObject(name);
    part->GetTransform().SetParent(&parent.GetTransform(), false);
    part->SetLayer(layer);
    return part;
}

void ARCameraBackground::BuildRoom()
{
    const ARPlatform& platform = ARPlatform::Current();
    ARSessionOrigin* origin = GetGameObject().GetComponentInParent<ARSessionOrigin>();
    // m_built is set only after these tests, so a call that stops here leaves the room free to be
    // built by a later one.
    if (m_built || !platform.SimulatedRoom() || !origin)
    {
        return;
    }
    m_built = true;
    const Shader* unlit = Shader::Find("Unlit");
    // Indexed by RoomMaterial, so the order has to follow that enum.
    m_baseColors = {Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.86f, 0.84f, 0.78f, 1.0f),
                    Color(0.42f, 0.3f, 0.22f, 1.0f), Color(1.0f, 0.98f, 0.92f, 1.0f),
                    Color(0.25f, 0.35f, 0.6f, 1.0f)};
    for (int i = 0; i < NumRoomMaterials; ++i)
    {
        // Without the unlit shader a default material is used, so the room is built all the same.
        auto material = unlit ? std::make_shared<Material>(*unlit) : std::make_shared<Material>();
        material->SetColor(m_baseColors[static_cast<size_t>(i)]);
        m_materials[static_cast<size_t>(i)] = std::move(material);
    }
    m_materials[FloorMaterial]->SetMainTexture(MakeFloorTexture());
    // The repeat count equals the floor's size, which keeps the planks in proportion if the room's
    // dimensions change.
    m_materials[FloorMaterial]->SetTextureScale({Room::HALF_WIDTH * 2.0f, Room::HALF_DEPTH * 2.0f});

    GameObject* room = GetGameObject().GetWorld().CreateObject("SimulatedRoom");
    room->GetTransform().SetParent(&origin->GetTransform(), false);
    room->SetLayer(CAMERA_IMAGE_LAYER);
    m_room = room;

    // Parts of one kind share a material, which lets UpdateRoom recolour them all without visiting
    // the parts.
    auto add = [this](GameObject& parent, const char* name, int layer, std::shared_ptr<Mesh> mesh,
                      RoomMaterial material, const Vector3& position)
    {
        GameObject* part = AddPart(parent, name, layer);
        part->GetTransform().SetLocalPosition(position);
        part->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        MeshRenderer* renderer = part->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(m_materials[material]);
        renderer->SetCastShadows(false);
        renderer->SetReceiveShadows(false);
        return part;
    };
    const float w = Room::HALF_WIDTH * 2.0f;
    const float d = Room::HALF_DEPTH * 2.0f;
    const float h = Room::HEIGHT;
    constexpr int L = CAMERA_IMAGE_LAYER;
    // The slabs are 0.02 thick and moved outwards by half of that, so their inner faces lie
    // exactly on the room's bounds. The floor's centre at -0.01 puts its upper face at 0.
    add(*room, "Floor", L, MeshFactory::Box({w, 0.02f, d}), FloorMaterial, {0.0f, -0.01f, 0.0f});
    add(*room, "Ceiling", L, MeshFactory::Box({w, 0.02f, d}), WallMaterial, {0.0f, h + 0.01f, 0.0f});
    add(*room, "FarWall", L, MeshFactory::Box({w, h, 0.02f}), WallMaterial,
        {0.0f, h * 0.5f, Room::HALF_DEPTH + 0.01f});
    add(*room, "NearWall", L, MeshFactory::Box({w, h, 0.02f}), WallMaterial,
        {0.0f, h * 0.5f, -Room::HALF_DEPTH - 0.01f});
    add(*room, "LeftWall", L, MeshFactory::Box({0.02f, h, d}), WallMaterial,
        {-Room::HALF_WIDTH - 0.01f, h * 0.5f, 0.0f});
    add(*room, "RightWall", L, MeshFactory::Box({0.02f, h, d}), WallMaterial,
        {Room::HALF_WIDTH + 0.01f, h * 0.5f, 0.0f});
    // The pane ends 0.005 short of WINDOW_CENTER in z, so it does not share a plane with a surface
    // there and flicker against it.
    add(*room, "Window", L,
        MeshFactory::Box({Room::WINDOW_HALF_SIZE.x * 2.0f, Room::WINDOW_HALF_SIZE.y * 2.0f, 0.01f}),
        WindowMaterial, Room::WINDOW_CENTER - Vector3(0.0f, 0.0f, 0.01f));
    const Vector3 top = Room::TABLE_CENTER;
    const Vector2 half = Room::TABLE_HALF_SIZE;
    // TABLE_CENTER is the middle of the upper face, so the 0.04 thick top is lowered by 0.02.
    add(*room, "TableTop", L, MeshFactory::Box({half.x * 2.0f, 0.04f, half.y * 2.0f}), TableMaterial,
        top - Vector3(0.0f, 0.02f, 0.0f));
    for (int leg = 0; leg < 4; ++leg)
    {
        // Legs 0 to 3 take the corners (-,-), (+,-), (-,+) and (+,+) in x and z, each centre 0.05
        // in from the edges.
        const float x = (leg % 2 == 0 ? -1.0f : 1.0f) * (half.x - 0.05f);
        const float z = (leg < 2 ? -1.0f : 1.0f) * (half.y - 0.05f);
        // A leg reaches from the floor to the underside of the top. With the table at 0.74 it is
        // 0.70 tall and centred at 0.35.
        add(*room, "TableLeg", L, MeshFactory::Box({0.05f, top.y - 0.04f, 0.05f}), TableMaterial,
            {top.x + x, (top.y - 0.04f) * 0.5f, top.z + z});
    }

    // The person: a body and a head.
    GameObject* person = AddPart(*room, "Person", L);
    // Offsets are measured from the feet, so UpdateRoom can place the person by a point on the
    // floor.
    add(*person, "Body", L, MeshFactory::Capsule(Room::PERSON_RADIUS, Room::PERSON_HEIGHT - 0.25f),
        PersonMaterial, {0.0f, (Room::PERSON_HEIGHT - 0.25f) * 0.5f, 0.0f});
    add(*person, "Head", L, MeshFactory::Sphere(0.12f, 16), PersonMaterial,
        {0.0f, Room::PERSON_HEIGHT - 0.12f, 0.0f});
    m_person = person;
}

void ARCameraBackground::UpdateRoom()
{
    const ARPlatform& platform = ARPlatform::Current();
    const Room* room = platform.SimulatedRoom();
    if (!m_built || !room)
    {
        return;
    }
    if (GameObject* person = m_person.Get())
    {
        person->GetTransform().SetLocalPosition(room->PersonPosition());
        person->GetTransform().SetLocalRotation(Quaternion::LookRotation(room->PersonFacing()));
    }
    // An exact comparison is enough, because the stored value is a copy of an earlier reading. It
    // saves recolouring the materials on every frame.
    if (room->LightLevel() == m_shownLightLevel)
    {
        return;
    }
    m_shownLightLevel = room->LightLevel();
    // Dim light is warm lamp light: the blue goes first.
    const float level = room->LightLevel();
    // At level 0.5 this gives red 0.5, green 0.4625 and blue 0.425; at level 1 all three are 1 and
    // the base colours show unchanged.
    const Color warm(level, level * (0.85f + 0.15f * level), level * (0.7f + 0.3f * level), 1.0f);
    for (int i = 0; i < NumRoomMaterials; ++i)
    {
        const Color& base = m_baseColors[static_cast<size_t>(i)];
        const float glow = i == WindowMaterial ? 1.0f : 0.0f; // the window shows the daylight outside
        // With a glow of 1 each factor becomes warm + (1 - warm) = 1, so the window keeps its base
        // colour; with 0 the factor is the warm tint itself.
        m_materials[static_cast<size_t>(i)]->SetColor(
            Color(base.r * (warm.r + glow * (1.0f - warm.r)), base.g * (warm.g + glow * (1.0f - warm.g)),
                  base.b * (warm.b + glow * (1.0f - warm.b)), 1.0f));
    }
}

} // namespace tw
