#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/TypeRegistry.h"

#include <array>
#include <memory>

namespace tw
{

class GameObject;
class Material;

// Shows the device camera's image behind the scene's content. On the camera of its own object
// (the image camera, which renders before the AR camera and sees only CAMERA_IMAGE_LAYER).
//
// On the simulated session the image is the platform's ARSimulatedRoom, built once (on the first
// frame the component runs) as objects below the session origin on CAMERA_IMAGE_LAYER, so the
// room stays put in session space whatever the placement does to the origin. Every LateUpdate
// the person walks and the room's brightness follows the window light. People hide the content
// behind them through the platform's human depth (the game's occlusion effect draws on
// HUMAN_OCCLUSION_LAYER, which the AR camera sees with the content). On a platform without a
// simulated room nothing is built.
class ARCameraBackground : public Component
{
public:
    static constexpr int CAMERA_IMAGE_LAYER = 30;
    static constexpr int HUMAN_OCCLUSION_LAYER = 31;

    void Start() override;
    void LateUpdate() override;

    bool RoomBuilt() const { return m_built; }
    GameObject* Person() const { return m_person.Get(); }

    static void Describe(TypeDescriptor<ARCameraBackground>&) {}

private:
    enum RoomMaterial
    {
        FloorMaterial,
        WallMaterial,
        TableMaterial,
        WindowMaterial,
        PersonMaterial,
        NumRoomMaterials
    };

    void BuildRoom();
    GameObject* AddPart(GameObject& parent, const char* name, int layer);
    void UpdateRoom();

    std::array<std::shared_ptr<Material>, NumRoomMaterials> m_materials;
    std::array<Color, NumRoomMaterials> m_baseColors{};
    Ref<GameObject> m_room;
    Ref<GameObject> m_person;
    float m_shownLightLevel = -1.0f;
    bool m_built = false;
};

} // namespace tw
