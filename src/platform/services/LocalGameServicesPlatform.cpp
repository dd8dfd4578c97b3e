/*
 * Keeps achievement progress in a map in memory, backed by a table, and answers each request
 * before the call returns. The constructor fills the map from the stored rows; after that, lookups
 * read the map alone, while ReportProgress and ResetAchievements change both. Three flags govern
 * sign-in: activation must come first, and a sign-out by the player blocks Authenticate until
 * AuthenticateInteractive succeeds.
 */
#include "platform/services/LocalGameServicesPlatform.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tw
{

// A null table is replaced by a default-constructed one, so the other methods use m_table without
// checking it.
LocalGameServicesPlatform::LocalGameServicesPlatform(std::unique_ptr<AchievementTable> table,
                                                     std::vector<std::string> knownIds)
    : m_table(table != nullptr ? std::move(table) : std::make_unique<AchievementTable>()),
      m_knownIds(std::move(knownIds)),
      m_clock(
          []
          {
              return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                   std::chrono::system_clock::now().time_since_epoch())
                                                   .count());
          })
{
    for (const AchievementRecord& record : m_table->Loaded())
    {
        if (!Knows(record.id))
        {
            Log::Warning(
                Concat("achievements: ignoring stored progress of unknown achievement \"", record.id, "\""));
            continue;
        }
        // If two rows carry the same id, the later one replaces the earlier.
        m_records.insert_or_assign(record.id, record);
    }
}

bool LocalGameServicesPlatform::Knows(std::string_view achievementId) const
{
    return m_knownIds.empty() ||
           std::find(m_knownIds.begin(), m_knownIds.end(), achievementId) != m_knownIds.end();
}

void LocalGameServicesPlatform::Authenticate(SignInCallback onComplete)
{
    SignInStatus status = SignInStatus::Success;
    if (!m_activated)
    {
        status = SignInStatus::NotActivated;
    }
    else if (m_signedOutByPlayer)
    {
        status = SignInStatus::SignInRequired;
    }
    m_authenticated = m_authenticated || status == SignInStatus::Success;
    if (onComplete)
    {
        onComplete(status);
    }
}

void LocalGameServicesPlatform::AuthenticateInteractive(SignInCallback onComplete)
{
    const SignInStatus status = m_activated ? SignInStatus::Success : SignInStatus::NotActivated;
    if (status == SignInStatus::Success)
    {
        m_authenticated = true;
        // Without this, automatic sign-in would go on answering SignInRequired after the player
        // has come back.
        m_signedOutByPlayer = false;
    }
    if (onComplete)
    {
        onComplete(status);
    }
}

void LocalGameServicesPlatform::SignOut()
{
    if (!m_authenticated)
    {
        return;
    }
    m_authenticated = false;
    m_signedOutByPlayer = true;
    // Raised after both flags are set, so a handler that asks IsAuthenticated already gets false.
    m_onSignedOut.Raise();
}

void LocalGameServicesPlatform::ReportProgress(std::string_view achievementId, double percent,
                                               ReportCallback onComplete)
{
    auto answer = [&onComplete](bool accepted)
    {
        if (onComplete)
        {
            onComplete(accepted);
        }
    };
    if (!m_authenticated)
    {
        answer(false);
        return;
    }
    if (achievementId.empty() || !Knows(achievementId))
    {
        Log::Warning(Concat("achievements: no achievement named \"", achievementId, "\"; progress not kept"));
        answer(false);
        return;
    }
    // NaN needs its own test: it compares false with every number, so `percent < 0.0` alone would
    // let it through.
    if (std::isnan(percent) || percent < 0.0)
    {
        Log::Warning(
            Concat("achievements: progress ", percent, " for ", achievementId, " is not a percentage"));
        answer(false);
        return;
    }
    percent = std::min(percent, 100.0);
    auto it = m_records.find(achievementId);
    if (it == m_records.end())
    {
        // A first report creates the record even at 0 percent, because the comparison with held
        // progress applies to existing records only.
        it = m_records.emplace(std::string(achievementId), AchievementRecord{std::string(achievementId)})
                 .first;
    }
    else if (percent <= it->second.percent)
    {
        // Nothing new to keep still counts as accepted: with 60 held, a report of 40 answers true
        // and writes nothing.
        answer(true);
        return;
    }
    AchievementRecord& record = it->second;
    record.percent = percent;
    // An unlockedAt of 0 means still locked, so the stamp is set once and then kept. The lower
    // bound of 1 stops a clock reading of 0 or less from leaving a finished achievement looking
    // locked.
    if (percent >= 100.0 && record.unlockedAt == 0)
    {
        record.unlockedAt = std::max<std::int64_t>(m_clock(), 1);
    }
    // Kept in memory for this run even when the write fails; the table has logged why.
    answer(m_table->Write(record));
}

void LocalGameServicesPlatform::ResetAchievements()
{
    m_records.clear();
    m_table->DeleteAll();
}

void LocalGameServicesPlatform::ShowAchievementsView()
{
    if (m_authenticated)
    {
        m_onShowAchievementsView.Raise();
    }
}

// The pointer leads into the map: it survives reports for other achievements, but
// ResetAchievements invalidates it.
const AchievementRecord* LocalGameServicesPlatform::Find(std::string_view achievementId) const
{
    auto it = m_records.find(achievementId);
    return it != m_records.end() ? &it->second : nullptr;
}

std::vector<AchievementRecord> LocalGameServicesPlatform::Achievements() const
{
    std::vector<AchievementRecord> list;
    if (m_knownIds.empty())
    {
        for (const auto& [id, record] : m_records)
        {
            list.push_back(record);
        }
        return list;
    }
    for (const std::string& id : m_knownIds)
    {
        const AchievementRecord* record = Find(id);
        list.push_back(record != nullptr ? *record : AchievementRecord{id});
    }
    return list;
}

} // namespace tw
