/*
 * Points the player at one named element and completes when that element's type changes.
 * Initialise connects the image to the tutorial texture; Show then finds the element, centres the
 * panel on it and notes its current type. Update keeps the image aligned with the screen and
 * compares the type with the noted one. Without a target, Update does nothing.
 */
#include "tutorials/ColourTutorial.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "tutorials/RenderTutorialTexture.h"
#include "tutorials/UpdateTutorialTexture.h"

namespace tw
{

void ColourTutorial::Describe(TypeDescriptor<ColourTutorial>& d)
{
    d.Field("m_targetName", &ColourTutorial::m_targetName);
    d.Field("m_canvasScaler", &ColourTutorial::m_canvasScaler);
    d.Field("m_renderToTexture", &ColourTutorial::m_renderToTexture);
}

void ColourTutorial::Initialise()
{
    m_textureConnection.Disconnect();
    RenderTutorialTexture* texture = RenderTutorialTexture::Instance();
    if (texture && m_renderToTexture)
    {
        // The callback holds a Ref rather than a raw pointer, so a texture update arriving after
        // the image is destroyed does nothing.
        m_textureConnection = texture->OnTargetUpdated().Subscribe(
            [self =
                 Ref<UpdateTutorialTexture>(m_renderToTexture)](const std::shared_ptr<RenderTexture>& target)
            {
                if (UpdateTutorialTexture* image = self.Get())
                {
                    image->OnTargetUpdated(target);
                }
            });
    }
}

void ColourTutorial::Show(LevelCameras*)
{
    GetGameObject().SetActive(true);
    if (UpdateTutorialTexture* image = m_renderToTexture.Get())
    {
        image->GetGameObject().SetActive(true);
    }
    m_target = nullptr;
    if (GameObject* object = m_targetName.empty() ? nullptr : GetGameObject().GetWorld().Find(m_targetName))
    {
        InteractiveElement* element = object->GetComponent<InteractiveElement>();
        // An element on the object itself wins over one among its children; with neither, m_target
        // stays null.
        m_target = element ? element : object->GetComponentInChildren<InteractiveElement>();
    }
    if (InteractiveElement* target = m_target.Get())
    {
        CentreOnTarget();
        // This is the baseline for Update, so changes made before Show do not count.
        m_elementType = target->ElementType();
    }
    m_complete = false;
}

void ColourTutorial::Hide()
{
    GetGameObject().SetActive(false);
    if (UpdateTutorialTexture* image = m_renderToTexture.Get())
    {
        image->GetGameObject().SetActive(false);
    }
    m_target = nullptr;
    m_complete = false;
}

void ColourTutorial::Update()
{
    InteractiveElement* target = m_target.Get();
    if (!target)
    {
        return;
    }
    // Running this each frame lets the image follow a change of screen size or of the parent's
    // rectangle.
    CoverScreenWithTexture();
    if (target->ElementType() != m_elementType)
    {
        m_elementType = target->ElementType();
        // Switching the element back does not undo this; the flag stays set until Show or Hide
        // clears it.
        m_complete = true;
    }
}

// The element's place on screen, taken into the parent's rectangle: the panel's centre lands on it
// whatever insets the safe area puts between the canvas and the HUD.
void ColourTutorial::CentreOnTarget()
{
    // m_target is dereferenced below without a test, so the caller must have checked it, as Show
    // does.
    const Camera* camera = Camera::Main();
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!camera || !rect)
    {
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(m_target->GetTransform().Position());
    if (const RectTransform* parent = rect->ParentRectTransform())
    {
        const Vector2 local = parent->WorldToLocal(screen);
        const Rect parentRect = parent->GetRect();
        const Vector2 anchor{parentRect.x + parentRect.width * rect->AnchorMin().x,
                             parentRect.y + parentRect.height * rect->AnchorMin().y};
        // It is the pivot that lands on the element, so the panel is centred there when its pivot
        // is 0.5 on both axes.
        rect->SetAnchoredPosition({local.x - anchor.x, local.y - anchor.y});
        return;
    }
    // No parent rectangle: place by the viewport over the canvas's size.
    const CanvasScaler* scaler = m_canvasScaler.Get();
    if (!scaler)
    {
        return;
    }
    const Vector3 viewport = camera->WorldToViewportPoint(m_target->GetTransform().Position());
    const float w = scaler->RectWidth();
    const float h = scaler->RectHeight();
    // This takes the panel's anchors to be at the canvas's centre: viewport x 0.75 on a width of
    // 800 gives 600 - 400 = 200.
    rect->SetAnchoredPosition({viewport.x * w - w / 2.0f, viewport.y * h - h / 2.0f});
}

// The texture is the main camera's view at screen size; its image spans the whole screen below the
// panel's mask, so the highlighted pixels are the ones they cover.
void ColourTutorial::CoverScreenWithTexture()
{
    UpdateTutorialTexture* image = m_renderToTexture.Get();
    RectTransform* imageRect = image ? image->GetGameObject().GetComponent<RectTransform>() : nullptr;
    const RectTransform* parent = imageRect ? imageRect->ParentRectTransform() : nullptr;
    if (!parent)
    {
        return;
    }
    // Screen pixels are passed as world points, so this relies on the canvas's world units being
    // pixels.
    const Vector2 bottomLeft = parent->WorldToLocal({0.0f, 0.0f, 0.0f});
    const Vector2 topRight = parent->WorldToLocal(
        {static_cast<float>(Camera::ScreenWidth()), static_cast<float>(Camera::ScreenHeight()), 0.0f});
    const Rect parentRect = parent->GetRect();
    imageRect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    imageRect->SetPivotRaw({0.0f, 0.0f});
    imageRect->SetSizeDelta({topRight.x - bottomLeft.x, topRight.y - bottomLeft.y});
    // With anchors and pivot at the lower left, the position counts from the parent's corner: a
    // parent starting at x -400 and a screen edge at -450 give -50, so the image reaches 50 past
    // the parent.
    imageRect->SetAnchoredPosition({bottomLeft.x - parentRect.x, bottomLeft.y - parentRect.y});
}

} // namespace tw
