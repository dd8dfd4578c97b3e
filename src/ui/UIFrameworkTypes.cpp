/*
 * Enters the UI component classes in the shared TypeRegistry under fixed names, once per run. A
 * static flag turns later calls into no-ops.
 */
#include "ui/UIFrameworkTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "ui/BackgroundImage.h"
#include "ui/CanvasUIScale.h"
#include "ui/Flipbook.h"
#include "ui/HighContrastOutline.h"
#include "ui/LayoutModifier.h"
#include "ui/LineLayoutModifier.h"
#include "ui/MaxWidthFit.h"
#include "ui/Popup.h"
#include "ui/Popups.h"
#include "ui/ProgressSpinner.h"
#include "ui/SizeLayoutModifier.h"
#include "ui/SpriteSheetPivotFixup.h"
#include "ui/TextLayoutModifier.h"
#include "ui/UICachePosition.h"
#include "ui/UIController.h"
#include "ui/UISafeAreaIgnoreRoot.h"
#include "ui/UISafeAreaRoot.h"

namespace tw
{

void RegisterUIFrameworkTypes()
{
    // A plain bool without locking, so first calls must not come from two threads at once.
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    // Set before the registrations, so a nested call made while they run would return at once
    // instead of registering everything twice.
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    // The string is the name under which the registry knows the class. Authored data refers to
    // components by type name, so renaming a string here means changing that data too. A new UI
    // component needs its own line, even when its base class is already listed.
    registry.RegisterComponent<UIController>("UIController");
    registry.RegisterComponent<Popups>("Popups");
    registry.RegisterComponent<Popup>("Popup");
    registry.RegisterComponent<UISafeAreaRoot>("UISafeAreaRoot");
    registry.RegisterComponent<UISafeAreaIgnoreRoot>("UISafeAreaIgnoreRoot");
    registry.RegisterComponent<LayoutModifier>("LayoutModifier");
    registry.RegisterComponent<SizeLayoutModifier>("SizeLayoutModifier");
    registry.RegisterComponent<LineLayoutModifier>("LineLayoutModifier");
    registry.RegisterComponent<TextLayoutModifier>("TextLayoutModifier");
    registry.RegisterComponent<UICachePosition>("UICachePosition");
    registry.RegisterComponent<Flipbook>("Flipbook");
    registry.RegisterComponent<SpriteSheetPivotFixup>("SpriteSheetPivotFixup");
    registry.RegisterComponent<BackgroundImage>("BackgroundImage");
    registry.RegisterComponent<ProgressSpinner>("ProgressSpinner");
    registry.RegisterComponent<CanvasUIScale>("CanvasUIScale");
    registry.RegisterComponent<HighContrastOutline>("HighContrastOutline");
    registry.RegisterComponent<MaxWidthFit>("MaxWidthFit");
}

} // namespace tw
