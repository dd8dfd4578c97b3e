/*
 * Keeps the player's place in the tutorials, moving it between an enum value in memory and a name
 * in the settings store. Construction reads the name, TutorialPendingForLevel compares the value
 * with a level's slot, and MoveToNextTutorial advances and writes it back.
 */
#include "data/TutorialData.h"

#include "data/LevelData.h"
#include "platform/store/SettingsStore.h"

namespace tw
{

namespace
{
struct NamedType
{
    std::string_view name;
    TutorialData::Type type;
};

// Value 5 has two rows. TypeName returns the first match, so AllTutorialsComplete must stay ahead
// of NumTutorialTypes to be the name that gets stored.
constexpr std::array<NamedType, 7> TYPE_NAMES = {{
    {"RedButton", TutorialData::Type::RedButton},
    {"BlueButton", TutorialData::Type::BlueButton},
    {"Power", TutorialData::Type::Power},
    {"ColourChange", TutorialData::Type::ColourChange},
    {"ColourChangeReminder", TutorialData::Type::ColourChangeReminder},
    {"AllTutorialsComplete", TutorialData::Type::AllTutorialsComplete},
    {"NumTutorialTypes", TutorialData::Type::NumTutorialTypes},
}};
} // namespace

TutorialData::TutorialData()
{
    const std::string stored =
        SettingsStore::Current().GetString(TUTORIAL_DATA_KEY, TypeName(Type::RedButton));
    Type type = Type::RedButton;
    if (TryParseType(stored, type))
    {
        m_nextTutorial = type;
    }
}

std::string_view TutorialData::TypeName(Type type)
{
    for (const NamedType& named : TYPE_NAMES)
    {
        if (named.type == type)
        {
            return named.name;
        }
    }
    return {};
}

bool TutorialData::TryParseType(std::string_view name, Type& type)
{
    for (const NamedType& named : TYPE_NAMES)
    {
        if (named.name == name)
        {
            type = named.type;
            return true;
        }
    }
    return false;
}

bool TutorialData::TutorialPendingForLevel(const LevelData* levelData) const
{
    // The null test has to come first, because the last test calls through levelData.
    if (levelData == nullptr || m_nextTutorial >= Type::AllTutorialsComplete || levelData->AreaIndex() != 0)
    {
        return false;
    }
    // Each tutorial belongs to the slot of its own value: RedButton to slot 0 and so on.
    return levelData->LevelInAreaIndex() == static_cast<int>(m_nextTutorial);
}

void TutorialData::MoveToNextTutorial()
{
    // ColourChangeReminder is 4, so the last step goes from 4 to 5 and a call at 5 changes
    // nothing.
    if (m_nextTutorial > Type::ColourChangeReminder)
    {
        return;
    }
    m_nextTutorial = static_cast<Type>(static_cast<int>(m_nextTutorial) + 1);
    if (m_heldForReplay)
    {
        return;
    }
    SettingsStore& store = SettingsStore::Current();
    store.SetString(TUTORIAL_DATA_KEY, TypeName(m_nextTutorial));
    store.Save();
}

} // namespace tw
