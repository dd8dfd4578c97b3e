/*
 * Lays out the UI's rectangle again when the screen size differs from the one stored at the last
 * refresh. Refresh runs Initialise once to find the rectangle, the parent canvas and the ignore
 * roots, then ResetTransform centres the rectangle and sizes it to the canvas. Only on a very wide
 * phone aspect does FitToSafeArea then replace that scale, size and position. The ignore roots
 * come last, once the rectangle above them has its final place.
 */
#include "ui/UISafeAreaRoot.h"

#include "device/EquivalentDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui/UISafeAreaIgnoreRoot.h"

namespace tw
{

void UISafeAreaRoot::Update()
{
    if (!m_initialised || Screen::Width() != m_screenWidth || Screen::Height() != m_screenHeight)
    {
        Refresh();
    }
}

void UISafeAreaRoot::Initialise()
{
    m_rectTransform = GetGameObject().GetComponent<RectTransform>();
    if (!m_rectTransform)
    {
        Log::Error("Safe Area script can only be applied to ui objects");
    }
    // Only the immediate parent is searched, so a canvas further up counts as missing and both
    // canvas references stay empty.
    const Transform* parent = GetTransform().Parent();
    CanvasScaler* scaler = parent ? parent->GetGameObject().GetComponent<CanvasScaler>() : nullptr;
    if (!scaler)
    {
        Log::Error("Safe Area object must be the direct child of a ui canvas");
    }
    else
    {
        m_canvasTransform = parent->GetGameObject().GetComponent<RectTransform>();
        m_canvasScaler = scaler;
        if (scaler->UiScaleMode() != CanvasScaler::ScaleMode::ScaleWithScreenSize)
        {
            Log::Error("Canvas Scaler scale mode must be set to ScaleWithScreenSize");
        }
    }
    ResetTransform();
    m_ignoreSafeAreaIgnoreRoots.clear();
    for (UISafeAreaIgnoreRoot* ignoreRoot :
         GetGameObject().GetComponentsInChildren<UISafeAreaIgnoreRoot>(true))
    {
        m_ignoreSafeAreaIgnoreRoots.emplace_back(ignoreRoot);
    }
    m_initialised = true;
}

void UISafeAreaRoot::ResetTransform()
{
    RectTransform* rect = m_rectTransform.Get();
    if (!rect)
    {
        return;
    }
    // With both anchors on one point the size delta below is the rectangle's full size, not an
    // offset from its parent's.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivotRaw({0.5f, 0.5f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    GetTransform().SetRotation(Quaternion::Identity());
    GetTransform().SetLocalScale(Vector3::One());
    if (RectTransform* canvas = m_canvasTransform.Get())
    {
        // The canvas places its own rectangle for the screen every frame; bring it up to date first.
        if (Canvas* c = canvas->GetGameObject().GetComponent<Canvas>())
        {
            c->UpdateRootRect();
        }
        rect->SetSizeDelta({canvas->Width(), canvas->Height()});
    }
}

Rect UISafeAreaRoot::CalculateSafeAreaRect()
{
    if (EquivalentDevice::DeviceHasVeryWidePhoneAspect())
    {
        return Screen::SafeArea();
    }
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void UISafeAreaRoot::FitToSafeArea(const Rect& r)
{
    RectTransform* rect = m_rectTransform.Get();
    const RectTransform* canvas = m_canvasTransform.Get();
    const CanvasScaler* scaler = m_canvasScaler.Get();
    // Leaves the canvas-sized layout that ResetTransform has just set.
    if (!rect || !canvas || !scaler)
    {
        return;
    }
    const float screenW = static_cast<float>(Screen::Width());
    const float screenH = static_cast<float>(Screen::Height());
    const float cw = canvas->Width();
    const float ch = canvas->Height();
    const float refW = scaler->ReferenceResolution().x;
    const float refH = scaler->ReferenceResolution().y;
    const float m = scaler->MatchWidthOrHeight();

    const float heightShare = r.height / screenH;
    // Blends two scales by the scaler's match value. Matching height (m = 1) gives the safe area's
    // share of the height. Matching width (m = 0) with refW 1920, ch 864 and full height gives 864
    // / 1080 = 0.8.
    const float s = heightShare * m + (ch / (refW / WIDE_ASPECT)) * heightShare * (1.0f - m);
    // Also catches NaN; s is a divisor below.
    if (!(s > 0.0f))
    {
        return;
    }
    GetTransform().SetLocalScale({s, s, s});
    // Canvas units per screen pixel: refW 1920 on a screen 2400 wide with m = 0 gives 0.8.
    const float k = (refW / screenW) * (1.0f - m) + (refH / screenH) * m;
    // Dividing by s cancels the scale set above, so the scaled rectangle has the safe area's size
    // in canvas units.
    rect->SetSizeDelta({r.width * k / s, r.height * k / s});
    // The safe area's centre, measured from the canvas centre. With x 100, width 2300, screen 2400
    // and canvas 1920, it is 1250 / 2400 * 1920 - 960 = 40 units to the right.
    rect->SetAnchoredPosition({(r.x + r.width * 0.5f) / screenW * cw - cw * 0.5f,
                               (r.y + r.height * 0.5f) / screenH * ch - ch * 0.5f});
}

void UISafeAreaRoot::Refresh()
{
    if (!m_initialised)
    {
        Initialise();
    }
    m_screenWidth = Screen::Width();
    m_screenHeight = Screen::Height();
    // Needed on later refreshes too: it picks up the new canvas size and undoes an earlier fit
    // when the aspect is no longer very wide.
    ResetTransform();
    if (EquivalentDevice::DeviceHasVeryWidePhoneAspect())
    {
        FitToSafeArea(CalculateSafeAreaRect());
    }
    for (const Ref<UISafeAreaIgnoreRoot>& ignoreRoot : m_ignoreSafeAreaIgnoreRoots)
    {
        if (UISafeAreaIgnoreRoot* root = ignoreRoot.Get())
        {
            root->Refresh();
        }
    }
}

} // namespace tw
