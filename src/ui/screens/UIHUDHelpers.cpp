/*
 * Turns the visibility tracker's report into the enabled state of four edge effects on every
 * Update. CurrentVisibility gathers the report, the static PulsesFor decides from that report
 * alone, and Apply writes the result to the components. PulseOn reads the state back from the
 * components themselves, so nothing is cached between updates except the tracker reference. The
 * pointer arrays in PulseOn and Apply are indexed by Edge and must keep its order.
 */
#include "ui/screens/UIHUDHelpers.h"

#include "ar/AR.h"
#include "ar/ARComponents.h"
#include "ar/ARSystemManager.h"
#include "ar/VisibilityTracker.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tw
{

void UIHUDHelpers::Describe(TypeDescriptor<UIHUDHelpers>& d)
{
    d.Field("m_left", &UIHUDHelpers::m_left);
    d.Field("m_top", &UIHUDHelpers::m_top);
    d.Field("m_right", &UIHUDHelpers::m_right);
    d.Field("m_bottom", &UIHUDHelpers::m_bottom);
}

std::array<bool, UIHUDHelpers::NUM_EDGES> UIHUDHelpers::PulsesFor(const Visibility& visibility)
{
    std::array<bool, NUM_EDGES> on{};
    if (!visibility.tracked || visibility.visible)
    {
        return on;
    }
    // The comparisons are strict and each axis is judged alone: angles (25, -30) switch on LEFT
    // and BOTTOM, while exactly 20 switches on nothing.
    on[LEFT] = visibility.angles.x > ANGLE_THRESHOLD;
    on[RIGHT] = visibility.angles.x < -ANGLE_THRESHOLD;
    on[TOP] = visibility.angles.y > ANGLE_THRESHOLD;
    on[BOTTOM] = visibility.angles.y < -ANGLE_THRESHOLD;
    return on;
}

UIHUDHelpers::Visibility UIHUDHelpers::CurrentVisibility() const
{
    const ARSystemManager* ar = ARSystemManager::Current();
    const ARComponents* components = ar ? ar->Components() : nullptr;
    if (!AR::Enabled() || !components || !components->HasValidLocation())
    {
        // A default report has tracked false, which PulsesFor answers with all four edges off.
        return {};
    }
    if (!m_centerMarker)
    {
        m_centerMarker = GetGameObject().GetWorld().FindFirstObjectOfType<VisibilityTracker>();
    }
    const VisibilityTracker* tracker = m_centerMarker.Get();
    if (!tracker)
    {
        return {};
    }
    return {true, tracker->IsVisible(), tracker->Angles()};
}

bool UIHUDHelpers::PulseOn(Edge edge) const
{
    const Ref<Component>* pulses[NUM_EDGES] = {&m_left, &m_top, &m_right, &m_bottom};
    const Component* pulse = edge >= 0 && edge < NUM_EDGES ? pulses[edge]->Get() : nullptr;
    return pulse != nullptr && pulse->Enabled();
}

void UIHUDHelpers::Apply(const std::array<bool, NUM_EDGES>& on)
{
    Ref<Component>* pulses[NUM_EDGES] = {&m_left, &m_top, &m_right, &m_bottom};
    for (int i = 0; i < NUM_EDGES; ++i)
    {
        // Unassigned pulses are skipped, and SetEnabled is called only on a real change, not on
        // every update.
        if (Component* pulse = pulses[i]->Get(); pulse && pulse->Enabled() != on[static_cast<size_t>(i)])
        {
            pulse->SetEnabled(on[static_cast<size_t>(i)]);
        }
    }
}

void UIHUDHelpers::Update()
{
    Apply(PulsesFor(CurrentVisibility()));
}

} // namespace tw
