#pragma once

#include <cstdint>

namespace tw
{

// A run-unique number that a copied object does not share: copies and assignments draw a fresh
// one. Meshes and materials carry one so the renderer can sort and batch by identity.
class UniqueId
{
public:
    UniqueId() : m_value(Next()) {}
    UniqueId(const UniqueId&) : m_value(Next()) {}
    UniqueId& operator=(const UniqueId&) { return *this; }

    std::uint32_t Value() const { return m_value; }

private:
    static std::uint32_t Next()
    {
        static std::uint32_t s_next = 0;
        return ++s_next;
    }
    std::uint32_t m_value;
};

} // namespace tw
