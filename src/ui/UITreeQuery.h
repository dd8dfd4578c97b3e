#pragma once

#include "platform/math/Vector2.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

class GameObject;
class World;

// Reads the UI tree the way a tester looks at it: objects by their path of names below the UI
// root, what they say, whether a player could click them, and where they are on the screen.
// Used by the UI script driver and by tests that drive screens. Main thread only.
class UITreeQuery
{
public:
    // The object at `path` ("HUDScreen/Pause": names of children, one level each) below `root`;
    // null with the reason in `why` (which part is missing and below what) when there is none.
    static GameObject* FindPath(const GameObject& root, std::string_view path, std::string& why);
    // The path of `object` below `root` ("" for the root itself).
    static std::string PathOf(const GameObject& root, const GameObject& object);
    // True when `object` lies below `ancestor` (not the same object).
    static bool IsBelow(const GameObject& object, const GameObject& ancestor);

    // A player could press it: it takes pointer presses (a button, toggle, slider or any press
    // handler) and, for a selectable, is interactable. Activity is not checked here.
    static bool IsClickable(const GameObject& object);
    // The centre of its rectangle in screen pixels (from the bottom-left), for a rectangle on a
    // canvas drawn to the screen; nothing otherwise.
    static std::optional<Vector2> ScreenCentre(const GameObject& object);
    // The object of the UI graphic the event system would hit at that point; null when none.
    static GameObject* HitAt(World& world, Vector2 screenPixels);

    // The text the object shows itself, if it has a text component.
    static std::optional<std::string> OwnText(const GameObject& object);
    // The texts of the object and its active descendants, depth first.
    static std::vector<std::string> ActiveTexts(const GameObject& object);
    // The first active clickable below `root`, depth first, whose own or descendants' text
    // contains `text`; null with the reason in `why`.
    static GameObject* FindClickableWithText(const GameObject& root, std::string_view text, std::string& why);

    // Calls `visit` for every active object below `root`, depth first, with its path.
    static void ForEachActive(const GameObject& root,
                              const std::function<void(const GameObject&, const std::string&)>& visit);
};

} // namespace tw
