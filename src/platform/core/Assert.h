#pragma once

// TW_ASSERT(condition, message): an internal invariant of the engine, a condition that no input
// (content, saves, the command line, the player) can break, only a fault in our own code. Checked
// in the debug and sanitizer builds (TUMBLEWORKS_ASSERTS), where a broken one logs the condition,
// the message and the place as an error and aborts; compiled out of release builds, so the
// condition must have no effect the code relies on. Bad input never reaches an assertion: it keeps
// its logged fallback.

namespace tw::detail
{
[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);
} // namespace tw::detail

#if defined(TUMBLEWORKS_ASSERTS)
#define TW_ASSERT(condition, message)                                                                        \
    ((condition) ? static_cast<void>(0)                                                                      \
                 : ::tw::detail::AssertionFailed(#condition, message, __FILE__, __LINE__))
#else
#define TW_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
