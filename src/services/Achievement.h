#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tw
{

// One achievement of the game: its provider id, its target and where its current value comes
// from. Submit reports (id, current value, target) through the submit callback; the attach action
// given at construction decides when that happens (it subscribes Submit to an event). The object
// must stay where it was built: the attach action may keep a reference to it.
class Achievement
{
public:
    using ValueFunction = std::function<std::int64_t()>;
    using SubmitFunction =
        std::function<void(const std::string& id, std::int64_t current, std::int64_t target)>;
    using AttachFunction = std::function<void(Achievement&)>;

    Achievement(std::string id, std::int64_t target, ValueFunction valueFromGame,
                SubmitFunction submitAchievement, const AttachFunction& attachToValueChanged);
    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;

    const std::string& ID() const { return m_id; }
    std::int64_t Target() const { return m_target; }
    std::int64_t CurrentValue() const { return m_valueFromGame ? m_valueFromGame() : 0; }

    void Submit();

private:
    std::string m_id;
    ValueFunction m_valueFromGame;
    SubmitFunction m_submitAchievement;
    std::int64_t m_target = 0;
};

} // namespace tw
