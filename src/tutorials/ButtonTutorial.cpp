/*
 * Borrows a button from its own parent while the tutorial shows, and completes on the button's
 * down event. Initialise must run first, since it records the parent that PutButtonBack needs.
 * Show subscribes to the press, lifts the button and then places the panel over it; Hide undoes
 * this. The layout saved in m_placement is meaningful only while m_lifted is true.
 */
#include "tutorials/ButtonTutorial.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "ui/screens/InteractiveElementButton.h"

namespace tw
{

void ButtonTutorial::Describe(TypeDescriptor<ButtonTutorial>& d)
{
    d.Field("m_button", &ButtonTutorial::m_button);
    d.Field("m_buttonRoot", &ButtonTutorial::m_buttonRoot);
}

void ButtonTutorial::Initialise()
{
    // A button still lifted from an earlier Show goes home first; otherwise the root would be
    // recorded as its original parent.
    PutButtonBack();
    m_originalButtonParent = nullptr;
    if (RectTransform* button = m_button.Get())
    {
        if (Transform* parent = button->GetTransform().Parent())
        {
            m_originalButtonParent = &parent->GetGameObject();
        }
    }
}

void ButtonTutorial::Show(LevelCameras*)
{
    m_buttonPressed = false;
    if (!m_button)
    {
        Log::Error(Concat(GetGameObject().Name(), ": the button tutorial has no button; it cannot complete"));
    }
    m_pressConnection.Disconnect();
    RectTransform* button = m_button.Get();
    if (InteractiveElementButton* control =
            button ? button->GetGameObject().GetComponent<InteractiveElementButton>() : nullptr)
    {
        m_pressConnection = control->OnDownNotify.Subscribe([this] { m_buttonPressed = true; });
    }
    GetGameObject().SetActive(true);
    LiftButton();
    MoveOverButton();
}

// This clears the press as well, so IsComplete has to be read before the call.
void ButtonTutorial::Hide()
{
    m_buttonPressed = false;
    m_pressConnection.Disconnect();
    GetGameObject().SetActive(false);
    PutButtonBack();
}

// Under the root the button keeps its on-screen rectangle: centred anchors in the root and the
// size its corners span there. Its own layout values are kept to be restored as they were.
void ButtonTutorial::LiftButton()
{
    RectTransform* button = m_button.Get();
    RectTransform* root = m_buttonRoot.Get();
    // The m_lifted test keeps a second Show from overwriting m_placement with the lifted layout.
    if (!button || !root || m_lifted)
    {
        return;
    }
    // Corners and sibling index are read while the button is still under its own parent; after
    // SetParent they would describe its place under the root.
    Vector3 corners[4];
    button->GetWorldCorners(corners);
    m_placement = {button->AnchorMin(),        button->AnchorMax(), button->Pivot(),
                   button->AnchoredPosition(), button->SizeDelta(), button->GetTransform().SiblingIndex()};
    button->GetTransform().SetParent(&root->GetTransform(), false);
    const Vector2 bottomLeft = root->WorldToLocal(corners[0]);
    const Vector2 topRight = root->WorldToLocal(corners[2]);
    const Rect rootRect = root->GetRect();
    const Vector2 centre{rootRect.x + rootRect.width / 2.0f, rootRect.y + rootRect.height / 2.0f};
    const Vector2 pivot = m_placement.pivot;
    button->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    button->SetSizeDelta({topRight.x - bottomLeft.x, topRight.y - bottomLeft.y});
    // The anchored position locates the pivot relative to the root's centre. With that centre at
    // 0, a button spanning x 100 to 200 gets 150 for pivot 0.5 and 100 for pivot 0.
    button->SetAnchoredPosition({bottomLeft.x + (topRight.x - bottomLeft.x) * pivot.x - centre.x,
                                 bottomLeft.y + (topRight.y - bottomLeft.y) * pivot.y - centre.y});
    m_lifted = true;
}

void ButtonTutorial::PutButtonBack()
{
    RectTransform* button = m_button.Get();
    GameObject* parent = m_originalButtonParent.Get();
    if (!m_lifted || !button || !parent)
    {
        // With the button or its parent gone there is nothing to restore, so only the flag is
        // cleared.
        m_lifted = false;
        return;
    }
    button->GetTransform().SetParent(&parent->GetTransform(), false);
    // The index counts among the parent's children, so it has to follow SetParent.
    button->GetTransform().SetSiblingIndex(m_placement.siblingIndex);
    button->SetAnchors(m_placement.anchorMin, m_placement.anchorMax);
    button->SetPivotRaw(m_placement.pivot);
    button->SetSizeDelta(m_placement.sizeDelta);
    button->SetAnchoredPosition(m_placement.anchoredPosition);
    m_lifted = false;
}

// The panel's centre goes to the button's centre, in the panel's parent's rectangle.
void ButtonTutorial::MoveOverButton()
{
    RectTransform* button = m_button.Get();
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    const RectTransform* parent = rect ? rect->ParentRectTransform() : nullptr;
    if (!button || !parent)
    {
        return;
    }
    Vector3 corners[4];
    button->GetWorldCorners(corners);
    const Vector3 centre{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f, 0.0f};
    const Vector2 local = parent->WorldToLocal(centre);
    const Rect parentRect = parent->GetRect();
    // Only AnchorMin is read, which takes the panel's two anchors to be one point.
    const Vector2 anchor{parentRect.x + parentRect.width * rect->AnchorMin().x,
                         parentRect.y + parentRect.height * rect->AnchorMin().y};
    // The anchored position moves the pivot, so the distance from centre to pivot is added: pivot
    // 0 and width 200 give -100, which leaves the centre on the button.
    const Vector2 pivotOffset{(rect->Pivot().x - 0.5f) * rect->Width(),
                              (rect->Pivot().y - 0.5f) * rect->Height()};
    rect->SetAnchoredPosition({local.x - anchor.x + pivotOffset.x, local.y - anchor.y + pivotOffset.y});
}

} // namespace tw
