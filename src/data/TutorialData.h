#pragma once

#include <array>
#include <string_view>

namespace tw
{

class LevelData;

// Which of the five introductory tutorials comes next. The first five levels of the first area
// each show one, in order, until it has been completed once. Stored in the current settings store
// under "NextTutorial" as the name of the next value; read once at construction.
class TutorialData
{
public:
    enum class Type
    {
        RedButton,
        BlueButton,
        Power,
        ColourChange,
        ColourChangeReminder,
        NumTutorialTypes,
        AllTutorialsComplete = NumTutorialTypes
    };

    static constexpr std::string_view TUTORIAL_DATA_KEY = "NextTutorial";

    // Reads the stored name; anything that is not exactly a name of Type starts at RedButton.
    TutorialData();

    Type NextTutorial() const { return m_nextTutorial; }

    // Whether the level (of area 0, in the slot of the next tutorial) shows a tutorial now.
    bool TutorialPendingForLevel(const LevelData* levelData) const;
    // Advances by one, stores the new name and saves the store at once; nothing once all are done.
    void MoveToNextTutorial();
    // Back to RedButton, in memory only (the progress reset has deleted the key).
    void Reset() { m_nextTutorial = Type::RedButton; }
    // For a replay played back: `next` comes next as it did in the recorded run, and from now on
    // the progress moves in memory only, so watching a replay leaves the player's own as it was.
    void HoldForReplay(Type next)
    {
        m_nextTutorial = next;
        m_heldForReplay = true;
    }

    // The stored name of a value; the value 5 is written "AllTutorialsComplete".
    static std::string_view TypeName(Type type);
    // The value of an exact name (both names of 5 count); false when it is none.
    static bool TryParseType(std::string_view name, Type& type);

private:
    Type m_nextTutorial = Type::RedButton;
    bool m_heldForReplay = false;
};

} // namespace tw
