/*
 * Holds the count of continues and mirrors it to the settings store.
 */
#include "data/ContinueController.h"

#include "platform/store/SettingsStore.h"

namespace tw
{

void ContinueController::Awake()
{
    m_numContinues = SettingsStore::Current().GetInt(CONTINUES_KEY, INITIAL_CONTINUES);
}

void ContinueController::SetContinues(int numContinues)
{
    m_numContinues = numContinues;
    SettingsStore::Current().SetInt(CONTINUES_KEY, numContinues);
    // Raised last, so listeners find the new count in both the member and the store.
    NumContinuesChanged.Raise();
}

} // namespace tw
