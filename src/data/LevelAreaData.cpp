/*
 * Ties one area's levels together: it gives each level its lock, works out whether the area itself
 * is open and keeps its display name in the current language. OnLoaded must run before Init,
 * because it fills the plain level list that Init hands to the locks. After Init the area is
 * driven by events: a completed level or a progress reset recomputes the lock, and a language
 * change rebuilds the name. Unlocks of its levels are passed on through the area's own event.
 */
#include "data/LevelAreaData.h"

#include "data/LevelData.h"
#include "data/LevelLock.h"
#include "data/PlayerProgress.h"
#include "debug/DebugOptions.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Shared by all areas and raised without saying which one changed, so a listener has to read again
// the names it shows.
Event<void()> LevelAreaData::OnAreaNameRefreshed;

LevelAreaData::LevelAreaData() = default;

LevelAreaData::~LevelAreaData()
{
    // Levels may outlive their area (a screen still holds the current level); their locks point
    // at this area and its other levels, so they go first.
    for (LevelData* level : m_levelList)
    {
        if (level != nullptr)
        {
            level->DetachFromArea(this);
        }
    }
}

void LevelAreaData::Describe(TypeDescriptor<LevelAreaData>& d)
{
    d.Field("m_levels", &LevelAreaData::m_levels);
}

void LevelAreaData::OnLoaded()
{
    // Cleared first, so a repeated load does not append the levels twice.
    m_levelList.clear();
    for (const auto& level : m_levels)
    {
        // A level that could not be resolved keeps its place as null, because the position in this
        // list is the slot number that the locks and queries use.
        m_levelList.push_back(level.Get());
    }
    if (m_levelList.size() != static_cast<size_t>(NUM_LEVELS_PER_AREA))
    {
        Log::Error(Concat(AssetPath(), ".asset.json: m_levels lists ", m_levelList.size(),
                          " levels, an area has ", NUM_LEVELS_PER_AREA));
    }
}

std::shared_ptr<LevelData> LevelAreaData::SharedLevel(int slot) const
{
    if (slot < 0 || slot >= static_cast<int>(m_levels.size()))
    {
        return nullptr;
    }
    return m_levels[static_cast<size_t>(slot)].Shared();
}

void LevelAreaData::Init(LevelAreaData* previousLevelAreaData, int areaIndex, GameData::SECTION section,
                         int areaIndexInSection, std::shared_ptr<PlayerProgress> progress)
{
    // These fields are set before the calls below, which read them: RefreshLock needs the previous
    // area, RefreshAreaName the section and the index in it.
    m_previousLevelAreaData = previousLevelAreaData;
    m_progress = std::move(progress);
    m_section = section;
    m_areaIndexInSection = areaIndexInSection;
    m_areaIndex = areaIndex;
    if (m_progress)
    {
        RefreshLock(*m_progress);
    }
    else
    {
        // Without progress nothing can count as completed, so only an area with no predecessor is
        // open.
        m_locked = m_previousLevelAreaData != nullptr;
    }
    RefreshAreaName();
    m_languageConnection = DebugOptions::OnLanguageChanged.Subscribe([this] { RefreshAreaName(); });
    if (m_progress)
    {
        m_completedConnection = m_progress->OnLevelHasBeenCompleted.Subscribe(
            [this](LevelData& level, float timeLeft) { HandleLevelCompleted(level, timeLeft); });
        m_resetConnection = m_progress->OnProgressReset.Subscribe(
            [this]
            {
                if (m_progress)
                {
                    RefreshLock(*m_progress);
                }
            });
    }
    else
    {
        // An earlier Init may have subscribed to another progress object, whose events must no
        // longer reach this area.
        m_completedConnection.Disconnect();
        m_resetConnection.Disconnect();
    }
    InitLevels();
}

void LevelAreaData::InitLevels()
{
    // Dropping the old subscriptions keeps a second Init from relaying each unlock twice.
    m_levelConnections.clear();
    for (int slot = 0; slot < static_cast<int>(m_levelList.size()); ++slot)
    {
        LevelData* level = m_levelList[static_cast<size_t>(slot)];
        if (level == nullptr)
        {
            continue; // its load error is already logged
        }
        std::unique_ptr<LevelLock> lock;
        // The two special slots are tested first, so they get their own rules in the first area
        // too. The gold run asks for gold on the range from 0 to the boss level, the boss only for
        // completion of the range before it.
        if (slot == GOLD_RUN_LEVEL_INDEX)
        {
            lock = std::make_unique<LevelLock>(m_levelList, 0, BOSS_LEVEL_INDEX, m_progress,
                                               LevelData::Medal::Gold);
        }
        else if (slot == BOSS_LEVEL_INDEX)
        {
            lock = std::make_unique<LevelLock>(m_levelList, 0, BOSS_LEVEL_INDEX - 1, m_progress,
                                               LevelData::Medal::NoMedal);
        }
        else if (m_areaIndex == 0 && slot > 0 && slot < NUM_UNLOCKED_LEVELS_PER_AREA)
        {
            // The first area teaches the controls one level at a time.
            lock =
                std::make_unique<LevelLock>(m_levelList, 0, slot - 1, m_progress, LevelData::Medal::NoMedal);
        }
        else
        {
            lock = std::make_unique<LevelLock>(this, m_progress);
        }
        level->Init(std::move(lock), this, m_areaIndex, slot, m_progress);
        m_levelConnections.emplace_back(level->OnLevelUnlocked.Subscribe(
            [this](LevelData& unlocked) { OnLevelUnlocked.Raise(unlocked); }));
    }
}

void LevelAreaData::RefreshLock(PlayerProgress& progress)
{
    if (m_previousLevelAreaData == nullptr)
    {
        m_locked = false;
        return;
    }
    // Only sets the flag and raises nothing, so Init and a progress reset stay silent;
    // HandleLevelCompleted compares the old and new values itself.
    m_locked = !progress.LevelRangeHasBeenCompleted(m_previousLevelAreaData->Levels(), 0, BOSS_LEVEL_INDEX);
}

void LevelAreaData::RefreshAreaName()
{
    const Localization& localization = Localization::Instance();
    std::string prefix;
    // Only English has separate words for the later sections; in other languages each section uses
    // the translated word for an area.
    if (m_section != GameData::SECTION::ORIGINAL && localization.CurrentLanguage() == "English")
    {
        prefix = m_section == GameData::SECTION::BLACK ? "Zone" : "Realm";
    }
    else
    {
        prefix = localization.Translate("AREA");
    }
    const bool known =
        m_areaIndexInSection >= 0 && m_areaIndexInSection < static_cast<int>(AREA_NAMES_KEYS.size());
    if (!known)
    {
        Log::Error(
            Concat(AssetPath(), ".asset.json: no area name for in-section index ", m_areaIndexInSection));
    }
    // An index without a name key falls back to its number counted from one, so index 12 would
    // show as 13.
    m_name = prefix + " " +
             (known ? localization.Translate(AREA_NAMES_KEYS[static_cast<size_t>(m_areaIndexInSection)])
                    : std::to_string(m_areaIndexInSection + 1));
    OnAreaNameRefreshed.Raise();
}

void LevelAreaData::HandleLevelCompleted(LevelData& /*level*/, float /*timeLeft*/)
{
    if (!m_progress)
    {
        return;
    }
    // The completed level is not looked at; the lock is simply computed again. Comparing with the
    // old state limits the event to the change from locked to open, so replaying a level in the
    // previous area does not announce this one again.
    const bool wasLocked = m_locked;
    RefreshLock(*m_progress);
    if (wasLocked && !m_locked)
    {
        OnAreaUnlocked.Raise(*this);
    }
}

} // namespace tw
