/*
 * Finds its own rectangle, the enclosing safe-area root and the canvas above that root, then sizes
 * and places itself to cancel the root's transform. Refresh looks these up itself if it is called
 * before Start.
 */
#include "ui/UISafeAreaIgnoreRoot.h"

#include "device/EquivalentDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/UISafeAreaRoot.h"

#include <cmath>

namespace tw
{

void UISafeAreaIgnoreRoot::Start()
{
    Initialise();
    Refresh();
}

void UISafeAreaIgnoreRoot::Initialise()
{
    m_rectTransform = GetGameObject().GetComponent<RectTransform>();
    if (!m_rectTransform)
    {
        Log::Error("Safe Area script can only be applied to ui objects");
    }
    const UISafeAreaRoot* root = GetGameObject().GetComponentInParent<UISafeAreaRoot>();
    const Canvas* canvas = root ? root->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
    if (!root)
    {
        Log::Error("Safe Area Ignore Root must be a below a safe area root in the heirarchy");
    }
    else if (!canvas)
    {
        Log::Error("Safe Area Ignore Root must be a below a canvas in the heirarchy");
    }
    // A missing parent leaves an empty reference, which Refresh checks before it changes anything.
    m_safeAreaRootTransform = root ? root->GetGameObject().GetComponent<RectTransform>() : nullptr;
    m_canvasTransform = canvas ? canvas->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // Set even when a lookup failed, so repeated Refresh calls do not search and log the errors
    // again.
    m_initialised = true;
}

void UISafeAreaIgnoreRoot::Refresh()
{
    if (!m_initialised)
    {
        Initialise();
    }
    if (!EquivalentDevice::DeviceHasVeryWidePhoneAspect())
    {
        return;
    }
    RectTransform* rect = m_rectTransform.Get();
    const RectTransform* root = m_safeAreaRootTransform.Get();
    const RectTransform* canvas = m_canvasTransform.Get();
    if (!rect || !root || !canvas)
    {
        return;
    }
    const float rootScale = root->GetTransform().LocalScale().x;
    // The inverse of the root's scale: 0.8 gives 1.25, and 0.8 * 1.25 = 1. A scale near zero gets
    // a tiny fixed factor instead of a division that would blow up.
    const float c = std::fabs(rootScale) < 1e-6f ? 0.0001f : 1.0f / rootScale;
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivotRaw({0.5f, 0.5f});
    // The offset is multiplied by c because the root's scale shrinks it again: with scale 0.8 and
    // a root offset of 40, -50 is set, which comes out as -40 and cancels it.
    rect->SetAnchoredPosition(root->AnchoredPosition() * -c);
    GetTransform().SetRotation(Quaternion::Identity());
    GetTransform().SetLocalScale({c, c, c});
    // With both anchors at the same point the size delta is the full size, so this equals the
    // canvas once the scales cancel.
    rect->SetSizeDelta({canvas->Width(), canvas->Height()});
}

} // namespace tw
