#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace tw
{

class ARCameraManager;
class AROcclusionManager;
class ARSessionOrigin;
class Camera;
class GameObject;
class Material;
class MeshRenderer;
class RenderTexture;

// On the AR camera, beside its occlusion manager: people in the camera image hide the part of the
// level that stands behind them. While the occlusion manager asks for a human depth mode (the AR
// post-effects manager asks for one only on devices whose quality allows AR post effects) and the
// platform reports people's depth, every LateUpdate turns that depth image into one strip per row
// of it: the run of cells that see a person, set at the nearest depth of that run in front of the
// AR camera and showing the camera image there (m_cameraFeedTexture, rendered by a camera beside
// the image camera). The strips take part in the AR camera's depth test with the level, so the
// level shows wherever it is nearer than the person and the person wherever the level is behind.
//
// The strips (one per row of the finest mode) and their materials are made once, on the first
// frame the effect runs with occlusion on; after that a frame allocates nothing. With
// m_debugView set the strips show in the debug shader's flat colour instead of the camera image.
class PeopleOcclusionPostEffect : public Component
{
public:
    static constexpr int LAYER = 31; // ARCameraBackground::HUMAN_OCCLUSION_LAYER
    static constexpr int MAX_ROWS = 96;
    // The camera image behind the strips is rendered at this fraction of the screen's size.
    static constexpr float FEED_SCALE = 0.5f;

    // Rows of the last depth image that showed a person (0 while occlusion is off).
    int CoveredRows() const { return m_coveredRows; }
    const std::shared_ptr<RenderTexture>& CameraFeedTexture() const { return m_cameraFeedTexture; }
    bool DebugView() const { return m_debugView; }
    void SetDebugView(bool on);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<PeopleOcclusionPostEffect>& d)
    {
        d.Field("m_peopleOcclusionShader", &PeopleOcclusionPostEffect::m_peopleOcclusionShader);
        d.Field("m_peopleOcclusionDebugShader", &PeopleOcclusionPostEffect::m_peopleOcclusionDebugShader);
        d.Field("m_debugView", &PeopleOcclusionPostEffect::m_debugView);
    }

private:
    struct Strip
    {
        Ref<GameObject> object;
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Material> material;
        bool shown = false;
    };

    void Build(const Camera& camera);
    void ApplyMaterials();
    void HideStrips(int from);
    void UpdateFeed(const Camera& camera, bool on);

    Ref<ARSessionOrigin> m_arOrigin;
    Ref<ARCameraManager> m_cameraManager;
    Ref<AROcclusionManager> m_occlusionManager;
    std::string m_peopleOcclusionShader = "Unlit";
    std::string m_peopleOcclusionDebugShader = "Unlit";
    bool m_debugView = false;
    std::shared_ptr<RenderTexture> m_cameraFeedTexture;
    std::shared_ptr<Material> m_material; // what every strip's own material starts from
    Ref<Camera> m_camera;
    Ref<Camera> m_feedCamera;
    Ref<GameObject> m_stripRoot;
    std::vector<Strip> m_strips;
    int m_coveredRows = 0;
};

} // namespace tw
