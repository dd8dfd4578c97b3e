/*
 * Turns a depth image of people into textured quads in front of the AR camera. Awake looks up the
 * components it needs, the first usable depth image triggers Build, and later frames only move,
 * scale and toggle the strips made there. Each strip's shown flag follows its renderer's enabled
 * state, so renderers are switched only on a change. The feed camera is switched after the strips,
 * because whether it is needed depends on how many rows were covered.
 */
#include "ar/PeopleOcclusionPostEffect.h"

#include "platform/ar/ARCameraBackground.h"
#include "platform/ar/ARCameraManager.h"
#include "platform/ar/AROcclusionManager.h"
#include "platform/ar/ARPlatform.h"
#include "platform/ar/ARSessionOrigin.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

#include <algorithm>
#include <cmath>

namespace tw
{

// The layer number is written in two headers; if they drift apart, the build stops here instead of
// the strips landing on another layer.
static_assert(PeopleOcclusionPostEffect::LAYER == ARCameraBackground::HUMAN_OCCLUSION_LAYER);

namespace
{
// Returns a reference, so a missing name has to end in some real shader; this relies on "Unlit"
// being registered.
const Shader& FindShader(const std::string& name)
{
    if (const Shader* shader = Shader::Find(name))
    {
        return *shader;
    }
    Log::Error(Concat("PeopleOcclusionPostEffect: no shader named \"", name, "\"; drawing with Unlit"));
    return *Shader::Find("Unlit");
}

const Color DEBUG_COLOUR{1.0f, 0.0f, 1.0f, 1.0f};
} // namespace

void PeopleOcclusionPostEffect::Awake()
{
    GameObject& object = GetGameObject();
    m_camera = object.GetComponent<Camera>();
    m_arOrigin = object.GetComponentInParent<ARSessionOrigin>();
    m_cameraManager = object.GetComponent<ARCameraManager>();
    m_occlusionManager = object.GetComponent<AROcclusionManager>();
}

// May be called before the strips exist: the flag is kept, and Build applies it at its end.
void PeopleOcclusionPostEffect::SetDebugView(bool on)
{
    m_debugView = on;
    ApplyMaterials();
}

void PeopleOcclusionPostEffect::Build(const Camera& camera)
{
    // The camera image again, into a texture the strips show: a camera beside the image camera
    // that sees what it sees.
    const ARCameraBackground* background = GetGameObject().GetComponentInChildren<ARCameraBackground>(true);
    if (const Camera* image = background ? background->GetGameObject().GetComponent<Camera>() : nullptr)
    {
        GameObject* feed = GetGameObject().GetWorld().CreateObject("Camera Feed");
        // As a child of the image camera the feed moves with it, and UpdateFeed later finds the
        // image camera again through this parent.
        feed->GetTransform().SetParent(&image->GetTransform(), false);
        feed->SetLayer(image->GetGameObject().Layer());
        Camera* feedCamera = feed->AddComponent<Camera>();
        feedCamera->SetCullingMask(image->CullingMask());
        feedCamera->SetClearFlags(CameraClearFlags::SolidColor);
        feedCamera->SetBackgroundColor(image->BackgroundColor());
        feedCamera->SetDepth(image->Depth() - 1.0f);
        // The size is a placeholder; UpdateFeed resizes the texture before it first enables the
        // feed camera.
        m_cameraFeedTexture = std::make_shared<RenderTexture>(1, 1);
        m_cameraFeedTexture->SetFilter(TextureFilter::Bilinear);
        m_cameraFeedTexture->SetRepeat(false);
        feedCamera->SetTargetTexture(m_cameraFeedTexture);
        feedCamera->SetEnabled(false);
        m_feedCamera = feedCamera;
    }
    else
    {
        Log::Warning("PeopleOcclusionPostEffect: the AR camera has no image camera; people hide the level "
                     "in the debug colour");
        // Set ahead of the ApplyMaterials call below, so the strips start with the debug colour
        // and do not depend on a feed texture that was never made.
        m_debugView = true;
    }

    GameObject* root = GetGameObject().GetWorld().CreateObject("PeopleOcclusion");
    root->GetTransform().SetParent(&camera.GetTransform(), false);
    root->SetLayer(LAYER);
    m_stripRoot = root;
    m_material = std::make_shared<Material>(FindShader(m_peopleOcclusionShader));
    m_material->SetName("PeopleOcclusion");
    const std::shared_ptr<Mesh> quad = MeshFactory::Quad();
    // Sized for the largest row count at once, so a switch to a depth mode with more rows needs no
    // new objects.
    m_strips.resize(MAX_ROWS);
    for (Strip& strip : m_strips)
    {
        GameObject* object = GetGameObject().GetWorld().CreateObject("Strip");
        object->GetTransform().SetParent(&root->GetTransform(), false);
        object->SetLayer(LAYER);
        object->AddComponent<MeshFilter>()->SetMesh(quad);
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetCastShadows(false);
        renderer->SetReceiveShadows(false);
        renderer->SetEnabled(false);
        // The mesh is shared but the material is not: LateUpdate writes a different texture scale
        // and offset for each row, and one shared material would keep only the last.
        strip.material = std::make_shared<Material>(*m_material);
        renderer->SetSharedMaterial(strip.material);
        strip.object = object;
        strip.renderer = renderer;
    }
    // The copies start with the normal shader; this call settles shader, colour and texture for
    // the current view mode.
    ApplyMaterials();
}

// Writes all three properties for either mode, so switching back and forth leaves nothing over
// from the other mode.
void PeopleOcclusionPostEffect::ApplyMaterials()
{
    if (m_strips.empty())
    {
        return;
    }
    const Shader& shader = FindShader(m_debugView ? m_peopleOcclusionDebugShader : m_peopleOcclusionShader);
    for (Strip& strip : m_strips)
    {
        strip.material->SetShader(shader);
        strip.material->SetColor(m_debugView ? DEBUG_COLOUR : Color::White());
        strip.material->SetMainTexture(m_debugView ? nullptr : m_cameraFeedTexture);
    }
}

// Hides the strips from this index to the end. Zero hides them all, a negative index counts as
// zero, and one past the end does nothing.
void PeopleOcclusionPostEffect::HideStrips(int from)
{
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < m_strips.size(); ++i)
    {
        Strip& strip = m_strips[i];
        if (strip.shown)
        {
            // Cleared even when the renderer is gone, so the flag never claims a strip that cannot
            // be seen.
            strip.shown = false;
            if (MeshRenderer* renderer = strip.renderer.Get())
            {
                renderer->SetEnabled(false);
            }
        }
    }
}

// Brings the feed's size and lens up to date before enabling it, so its first picture already
// fits. Without a feed camera there is nothing to do.
void PeopleOcclusionPostEffect::UpdateFeed(const Camera& camera, bool on)
{
    Camera* feed = m_feedCamera.Get();
    if (!feed)
    {
        return;
    }
    if (on)
    {
        // A 1920 by 1080 view gives a 960 by 540 texture. The lower bound of 1 keeps the size
        // valid when the view has no pixels.
        const int width = std::max(1, static_cast<int>(std::lround(camera.PixelWidth() * FEED_SCALE)));
        const int height = std::max(1, static_cast<int>(std::lround(camera.PixelHeight() * FEED_SCALE)));
        // Resized only when the view's size has changed, not on every frame.
        if (m_cameraFeedTexture->Width() != width || m_cameraFeedTexture->Height() != height)
        {
            m_cameraFeedTexture->Resize(width, height);
        }
        // The image camera follows the device camera's lens every frame; so does its copy.
        if (const Camera* image = feed->GetTransform().Parent()
                                      ? feed->GetTransform().Parent()->GetGameObject().GetComponent<Camera>()
                                      : nullptr)
        {
            feed->SetFieldOfView(image->FieldOfView());
            feed->SetNearClipPlane(image->NearClipPlane());
            feed->SetFarClipPlane(image->FarClipPlane());
        }
    }
    if (feed->Enabled() != on)
    {
        feed->SetEnabled(on);
    }
}

// A disabled effect no longer updates its strips, so the last person's outline would otherwise
// stay frozen on screen. The objects are kept for the next time it is enabled.
void PeopleOcclusionPostEffect::OnDisable()
{
    HideStrips(0);
    if (Camera* feed = m_feedCamera.Get(); feed && feed->Enabled())
    {
        feed->SetEnabled(false);
    }
    m_coveredRows = 0;
}

void PeopleOcclusionPostEffect::OnDestroy()
{
    m_strips.clear();
}

// Runs the whole effect for one frame: check that depth is wanted and available, fit a strip to
// each row, hide the rest, then switch the feed.
void PeopleOcclusionPostEffect::LateUpdate()
{
    const Camera* camera = m_camera.Get();
    const AROcclusionManager* occlusion = m_occlusionManager.Get();
    ARPlatform& platform = ARPlatform::Current();
    // Comes before the depth request and also runs while occlusion is off. The height check guards
    // the division.
    if (camera && camera->PixelHeight() > 0)
    {
        platform.SetDisplayAspect(static_cast<float>(camera->PixelWidth()) /
                                  static_cast<float>(camera->PixelHeight()));
    }
    ARHumanDepthImage depth;
    const bool wanted = camera && occlusion && occlusion->IsActiveAndEnabled() &&
                        occlusion->RequestedHumanDepthMode() != HumanSegmentationMode::Disabled;
    // The order matters: the platform is asked for depth only when it is wanted, and the sizes are
    // read only after it has filled them in. Empty images stop here because the sizes are divisors
    // further down.
    if (!wanted || !platform.HumanDepth(depth) || depth.width <= 0 || depth.height <= 0)
    {
        HideStrips(0);
        if (camera)
        {
            UpdateFeed(*camera, false);
        }
        m_coveredRows = 0;
        return;
    }
    // Waits for the first usable depth image, so a session without one never creates the strips or
    // the feed.
    if (m_strips.empty())
    {
        Build(*camera);
    }

    // Half the view's height at distance 1. With a 60 degree field of view this is about 0.577, so
    // at distance 2 the view reaches about 1.155 above and below its centre.
    const float tanHalf = std::tan(camera->FieldOfView() * 0.5f * Mathf::DEG_TO_RAD);
    const float aspect = static_cast<float>(camera->PixelWidth()) / static_cast<float>(camera->PixelHeight());
    // Never more rows than there are strips, which keeps the index into m_strips in range.
    const int rows = std::min(depth.height, MAX_ROWS);
    const float rowHeight = 1.0f / static_cast<float>(rows);
    const float cellWidth = 1.0f / static_cast<float>(depth.width);
    int covered = 0;
    for (int y = 0; y < rows; ++y)
    {
        // The run of cells that see a person, at its nearest depth.
        int first = -1;
        int last = -1;
        float nearest = 0.0f;
        for (int x = 0; x < depth.width; ++x)
        {
            const float d = depth.At(x, y);
            // Zero or less means no person in this cell. That also lets nearest use 0 for "none
            // found yet", as only positive depths get in.
            if (d > 0.0f)
            {
                first = first < 0 ? x : first;
                last = x;
                nearest = nearest == 0.0f ? d : std::min(nearest, d);
            }
        }
        Strip& strip = m_strips[static_cast<size_t>(y)];
        MeshRenderer* renderer = strip.renderer.Get();
        GameObject* object = strip.object.Get();
        // A row without a person keeps its strip for later frames and only turns it off.
        if (first < 0 || !renderer || !object)
        {
            if (strip.shown && renderer)
            {
                renderer->SetEnabled(false);
            }
            strip.shown = false;
            continue;
        }
        ++covered;
        const float u0 = static_cast<float>(first) * cellWidth;
        // The +1 takes in the whole last cell. With 8 cells, first 2 and last 4, the strip runs
        // from u0 = 0.25 to u1 = 5/8 = 0.625.
        const float u1 = static_cast<float>(last + 1) * cellWidth;
        const float v0 = static_cast<float>(y) * rowHeight;
        const float v1 = v0 + rowHeight;
        // The view widens with distance, so the strip's size and offset both grow with its depth
        // and it covers the same part of the screen at any distance.
        const float halfHeight = nearest * tanHalf;
        const float halfWidth = halfHeight * aspect;
        Transform& t = object->GetTransform();
        // Maps the strip's centre from the 0 to 1 range to -1 to 1 around the view's axis. For u0
        // = 0.25 and u1 = 0.625 the centre is 0.4375, which gives -0.125 of the half width. Row 0
        // gets the lowest y.
        t.SetLocalPosition({(u0 + u1 - 1.0f) * halfWidth, (v0 + v1 - 1.0f) * halfHeight, nearest});
        // The full view is two half widths across, hence the factor 2: a strip from 0.25 to 0.625
        // becomes 0.75 half widths wide.
        t.SetLocalScale({(u1 - u0) * 2.0f * halfWidth, rowHeight * 2.0f * halfHeight, 1.0f});
        // The texture window uses the same u and v as the strip's place in the view, so the strip
        // shows the part of the camera image that belongs there.
        strip.material->SetTextureScale({u1 - u0, rowHeight});
        strip.material->SetTextureOffset({u0, v0});
        if (!strip.shown)
        {
            strip.shown = true;
            renderer->SetEnabled(true);
        }
    }
    // Catches strips left over from an earlier frame whose depth image had more rows.
    HideStrips(rows);
    m_coveredRows = covered;
    // The second camera costs a render, so it runs only when some strip shows its texture; the
    // debug colour does not need it.
    UpdateFeed(*camera, covered > 0 && !m_debugView);
}

} // namespace tw
