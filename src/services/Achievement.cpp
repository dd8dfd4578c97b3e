/*
 * Builds an achievement and submits its progress through callbacks, where an empty one is skipped.
 */
#include "services/Achievement.h"

namespace tw
{

Achievement::Achievement(std::string id, std::int64_t target, ValueFunction valueFromGame,
                         SubmitFunction submitAchievement, const AttachFunction& attachToValueChanged)
    : m_id(std::move(id)), m_valueFromGame(std::move(valueFromGame)),
      m_submitAchievement(std::move(submitAchievement)), m_target(target)
{
    if (attachToValueChanged)
    {
        // Runs after all members are set, so the action may already call Submit.
        attachToValueChanged(*this);
    }
}

void Achievement::Submit()
{
    if (m_submitAchievement)
    {
        m_submitAchievement(m_id, CurrentValue(), m_target);
    }
}

} // namespace tw
