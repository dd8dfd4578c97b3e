#pragma once

#include <string_view>

namespace tw
{

// One scene of the build: its name (the scene file's name without extension) and its build index.
// Immutable; the name points at a string literal of the generated catalogue.
class SceneEntry
{
public:
    constexpr SceneEntry(std::string_view name, int buildIndex) : m_name(name), m_buildIndex(buildIndex) {}

    constexpr std::string_view Name() const { return m_name; }
    constexpr int BuildIndex() const { return m_buildIndex; }

    constexpr bool operator==(const SceneEntry& other) const = default;

private:
    std::string_view m_name;
    int m_buildIndex;
};

} // namespace tw
