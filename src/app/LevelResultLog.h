#pragma once

#include "platform/core/Event.h"

namespace tw
{

// Writes one line when a level succeeds or fails, for scripts and tests:
//   level <scene> <success|fail> time_left=<seconds> medal=<Gold|Silver|Bronze|NoMedal>
class LevelResultLog
{
public:
    LevelResultLog();

private:
    ScopedConnection m_success;
    ScopedConnection m_fail;
};

} // namespace tw
