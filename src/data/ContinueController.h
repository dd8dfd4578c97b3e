#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string_view>

namespace tw
{

template <typename T> class TypeDescriptor;

// The player's stock of continues (resuming a failed level with extra time): a behaviour on the
// game controller's object. At creation (Awake) it reads "NUM_CONTINUES" from the current
// settings store, 3 when absent; every change writes it back without forcing a save.
class ContinueController : public Component
{
public:
    // Raised after every change of the count.
    Event<void()> NumContinuesChanged;

    static constexpr int INITIAL_CONTINUES = 3;
    static constexpr std::string_view CONTINUES_KEY = "NUM_CONTINUES";

    void Awake() override;

    int NumContinues() const { return m_numContinues; }
    // Sets the count, stores it and raises NumContinuesChanged.
    void SetContinues(int numContinues);
    // One continue fewer; the count is not checked (the level-failed screen only offers a
    // continue while some are left).
    void UseContinue() { SetContinues(m_numContinues - 1); }

private:
    int m_numContinues = INITIAL_CONTINUES;
};

} // namespace tw
