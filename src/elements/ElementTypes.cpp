/*
 * Makes the element components and their enumerations known by name, so that authored data can
 * refer to them. A function-local flag lets the first call do the work and turns later calls into
 * no-ops; that call also brings in the field elements through RegisterFieldElementTypes.
 */
#include "elements/ElementTypes.h"

#include "elements/Cannon.h"
#include "elements/ClickableElement.h"
#include "elements/CustomInteractiveElementColourChange.h"
#include "elements/ElementAxis.h"
#include "elements/Fan.h"
#include "elements/FieldElementTypes.h"
#include "elements/Flipper.h"
#include "elements/InteractiveElement.h"
#include "elements/InteractiveElementController.h"
#include "elements/PowerMeter.h"
#include "elements/RotationComponent.h"
#include "elements/RotationComponentGrab.h"
#include "elements/Rotor.h"
#include "elements/SliderComponent.h"
#include "elements/SlidingElement.h"
#include "elements/TransformTweenElement.h"
#include "elements/TriggerVolume.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterElementTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    // Set before the work starts, so a nested call would return at once.
    s_done = true;
    RegisterEnum<InteractiveElementType>({"Blue", "Red"});
    RegisterEnum<InteractionType>({"Press", "Hold"});
    // The names follow the enumerator values 0, 1 and 2; a new axis needs its name at the matching
    // place.
    RegisterEnum<ElementAxis::Axis>({"XAxis", "YAxis", "ZAxis"});

    TypeRegistry& registry = TypeRegistry::Instance();
    // The strings are the names content uses, so renaming a class must leave its string unchanged
    // or the content must change with it.
    registry.RegisterComponent<InteractiveElementController>("InteractiveElementController");
    registry.RegisterComponent<ClickableElement>("ClickableElement");
    registry.RegisterComponent<CustomInteractiveElementColourChange>("CustomInteractiveElementColourChange");
    registry.RegisterComponent<Rotor>("Rotor");
    registry.RegisterComponent<Fan>("Fan");
    registry.RegisterComponent<Flipper>("Flipper");
    registry.RegisterComponent<RotationComponent>("RotationComponent");
    registry.RegisterComponent<RotationComponentGrab>("RotationComponentGrab");
    registry.RegisterComponent<SliderComponent>("SliderComponent");
    registry.RegisterComponent<SlidingElement>("SlidingElement");
    registry.RegisterComponent<TransformTweenElement>("TransformTweenElement");
    registry.RegisterComponent<Cannon>("Cannon");
    registry.RegisterComponent<PowerMeter>("PowerMeter");
    registry.RegisterComponent<TriggerVolume>("TriggerVolume");
    RegisterFieldElementTypes();
}

} // namespace tw
