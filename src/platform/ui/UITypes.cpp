/*
 * Fills the type registry with the UI's enumerations, given as lists of value names, and then with
 * its component types, each under a string name. One static flag guards the whole sequence, so it
 * runs once per process. A new UI component or enumeration that files are to name needs its own
 * line here.
 */
#include "platform/ui/UITypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIPolyline.h"
#include "platform/ui/UIShape.h"

namespace tw
{

void RegisterUITypes()
{
    // The flag has no lock, so first calls must not overlap on two threads.
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    // These calls pass names without values, so only its place in the list can tie a name to an
    // enumerator: reorder or insert an enumerator and the list must change the same way.
    RegisterEnum<CanvasRenderMode>({"ScreenSpaceOverlay", "RenderTexture"});
    RegisterEnum<CanvasScaler::ScaleMode>({"ConstantPixelSize", "ScaleWithScreenSize"});
    RegisterEnum<CanvasScaler::ScreenMatchMode>({"MatchWidthOrHeight", "Expand", "Shrink"});
    RegisterEnum<Image::Type>({"Simple", "Sliced", "Filled"});
    RegisterEnum<Image::FillMethod>({"Horizontal", "Vertical", "Radial360"});
    RegisterEnum<Selectable::Transition>({"None", "ColorTint", "SpriteSwap"});
    RegisterEnum<Selectable::Navigation>({"None", "Automatic"});
    RegisterEnum<Slider::Direction>({"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    RegisterEnum<ScrollRect::MovementType>({"Unrestricted", "Elastic", "Clamped"});
    RegisterEnum<UIShape::ShapeType>({"RoundedRectangle", "Circle"});
    RegisterEnum<TextFace>({"Display", "Body", "Icon"});
    RegisterEnum<TextHorizontalAlignment>({"Left", "Center", "Right"});
    RegisterEnum<TextVerticalAlignment>({"Top", "Middle", "Bottom"});

    TypeRegistry& types = TypeRegistry::Instance();
    // The string is the name handed to the registry, so renaming one breaks files that still use
    // the old name.
    types.RegisterComponent<RectTransform>("RectTransform");
    types.RegisterComponent<Canvas>("Canvas");
    types.RegisterComponent<CanvasScaler>("CanvasScaler");
    types.RegisterComponent<CanvasGroup>("CanvasGroup");
    types.RegisterComponent<Image>("Image");
    types.RegisterComponent<Button>("Button");
    types.RegisterComponent<RectMask>("RectMask");
    types.RegisterComponent<Text>("Text");
    types.RegisterComponent<Toggle>("Toggle");
    types.RegisterComponent<Slider>("Slider");
    types.RegisterComponent<ScrollRect>("ScrollRect");
    types.RegisterComponent<UIShape>("UIShape");
    types.RegisterComponent<UIPolyline>("UIPolyline");
}

} // namespace tw
