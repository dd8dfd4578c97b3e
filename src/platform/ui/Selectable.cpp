/*
 * Works out one state for a widget and shows it on the target graphic. The pointer callbacks only
 * record whether a pointer is down or inside, then call RefreshState, which combines those flags
 * with focus and interactability and writes the tint or sprite. The state is derived afresh on
 * each call, so a changed setting shows at the next refresh. Enabled widgets are also kept in a
 * shared list that All hands out.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/render/EnabledList.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace tw
{

// The registered names carry an m_ prefix that the members lack; they are separate strings, so
// renaming a member does not change its registered name.
void ColorBlock::Describe(TypeDescriptor<ColorBlock>& d)
{
    d.Field("m_normalColor", &ColorBlock::normalColor);
    d.Field("m_highlightedColor", &ColorBlock::highlightedColor);
    d.Field("m_pressedColor", &ColorBlock::pressedColor);
    d.Field("m_selectedColor", &ColorBlock::selectedColor);
    d.Field("m_disabledColor", &ColorBlock::disabledColor);
    d.Field("m_colorMultiplier", &ColorBlock::colorMultiplier);
}

void Selectable::Describe(TypeDescriptor<Selectable>& d)
{
    d.Field("m_interactable", &Selectable::m_interactable);
    d.Field("m_transition", &Selectable::m_transition);
    d.Field("m_targetGraphic", &Selectable::m_targetGraphic);
    d.Field("m_colors", &Selectable::m_colors);
    d.Field("m_highlightedSprite", &Selectable::m_highlightedSprite);
    d.Field("m_pressedSprite", &Selectable::m_pressedSprite);
    d.Field("m_selectedSprite", &Selectable::m_selectedSprite);
    d.Field("m_disabledSprite", &Selectable::m_disabledSprite);
    d.Field("m_navigation", &Selectable::m_navigation);
}

void Selectable::Awake()
{
    // A target that was assigned beforehand is kept.
    if (!m_targetGraphic.Get())
    {
        m_targetGraphic = GetGameObject().GetComponent<Graphic>();
    }
}

void Selectable::OnEnable()
{
    EnabledList<Selectable>::Add(this);
    RefreshState();
}

void Selectable::OnDisable()
{
    EnabledList<Selectable>::Remove(this);
    // Cleared before the refresh, so the widget does not come back pressed or highlighted when it
    // is enabled again.
    m_pointerDown = false;
    m_pointerInside = false;
    RefreshState();
}

Selectable::~Selectable()
{
    // The list holds plain pointers, so none may outlive its object. Removal can run here after
    // OnDisable and OnDestroy already did it, so Remove has to accept an absent entry.
    EnabledList<Selectable>::Remove(this);
}

void Selectable::OnDestroy()
{
    EnabledList<Selectable>::Remove(this);
}

// Handed out by reference: avoid enabling or disabling selectables while looping over it, since
// that changes the list.
const std::vector<Selectable*>& Selectable::All()
{
    return EnabledList<Selectable>::Items();
}

bool Selectable::IsInteractable() const
{
    return m_interactable && CanvasGroup::EffectOn(GetGameObject()).interactable;
}

// The order of the tests is the priority. A focused button under a held pointer is Pressed, and on
// release falls back to Selected, not Highlighted. The state is set before the target is checked,
// so CurrentState is right even without a graphic.
void Selectable::RefreshState()
{
    const EventSystem* events = EventSystem::Current();
    const bool selected = events && events->CurrentSelected() == &GetGameObject();
    if (!IsInteractable())
    {
        m_state = SelectionState::Disabled;
    }
    else if (IsPressed())
    {
        m_state = SelectionState::Pressed;
    }
    else if (selected)
    {
        m_state = SelectionState::Selected;
    }
    else if (m_pointerInside)
    {
        m_state = SelectionState::Highlighted;
    }
    else
    {
        m_state = SelectionState::Normal;
    }
    Graphic* target = m_targetGraphic.Get();
    if (!target)
    {
        return;
    }
    if (m_transition == Transition::ColorTint)
    {
        Color tint = m_colors.normalColor;
        switch (m_state)
        {
        case SelectionState::Highlighted:
            tint = m_colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = m_colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = m_colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = m_colors.disabledColor;
            break;
        // Normal keeps the colour the tint started with.
        default:
            break;
        }
        target->SetStateTint(tint * m_colors.colorMultiplier);
    }
    else
    {
        // Resets the tint, so a colour from an earlier ColorTint setting does not stay on the
        // graphic.
        target->SetStateTint(Color::White());
    }
    if (m_transition == Transition::SpriteSwap)
    {
        // The target may be a graphic of another kind, which has no sprite to swap.
        if (auto* image = dynamic_cast<Image*>(target))
        {
            const SpriteRef* swap = nullptr;
            switch (m_state)
            {
            case SelectionState::Highlighted:
                swap = &m_highlightedSprite;
                break;
            case SelectionState::Pressed:
                swap = &m_pressedSprite;
                break;
            case SelectionState::Selected:
                swap = &m_selectedSprite;
                break;
            case SelectionState::Disabled:
                swap = &m_disabledSprite;
                break;
            default:
                break;
            }
            // Normal, or a state with no sprite set, clears the override, so a previous state's
            // sprite does not linger.
            image->SetOverrideSprite(swap && swap->IsSet() ? swap->Resolve(&GetGameObject()) : nullptr);
        }
    }
}

void Selectable::OnPointerEnter(const PointerEventData&)
{
    m_pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(const PointerEventData&)
{
    // m_pointerDown is kept: sliding off a held button ends Pressed, and sliding back on restores
    // it.
    m_pointerInside = false;
    RefreshState();
}

void Selectable::OnPointerDown(const PointerEventData&)
{
    m_pointerDown = true;
    // IsPressed needs both flags, so a press counts even if no enter event came first.
    m_pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEventData&)
{
    // The pointer may still be inside, so the widget can return to Highlighted.
    m_pointerDown = false;
    RefreshState();
}

} // namespace tw
