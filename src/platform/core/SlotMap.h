#pragma once

#include "platform/core/Assert.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tw
{

// Generational slot map: values in numbered slots, reached through ids of one type (a struct with
// `uint32_t index` and `uint32_t generation`, generation 0 meaning none) that go stale when their
// slot is freed. A slot's generation starts at 1 and changes every time the slot is invalidated,
// so a stale id never reaches the slot's next value; lookups take only this map's id type, so a
// body id cannot reach a collider.
//
// Storage grows in blocks of BLOCK_SIZE slots and never moves: references to values stay valid
// while other slots are taken or freed. The map owns the slots' generations and liveness; the
// values themselves are the owner's to reset (so a value can keep its buffers from one use to the
// next). Freed slots are reused last-freed first; a new block hands out its lowest slot first.
// Main thread only.
template <typename Id, typename T, uint32_t BLOCK_SIZE = 64> class SlotMap
{
public:
    // Takes a free slot (growing by a block when none is free) and marks it live.
    Id Insert()
    {
        if (m_free.empty())
        {
            Grow();
        }
        const uint32_t index = m_free.back();
        m_free.pop_back();
        Meta& meta = m_meta[index];
        TW_ASSERT(!meta.live, "a free slot is not live");
        meta.live = true;
        return {index, meta.generation};
    }

    // Ends the id (and every copy of it) at once; the slot stays out of use until Recycle. For
    // owners that must finish with a value before its slot is reused.
    void Invalidate(Id id)
    {
        if (!Contains(id))
        {
            return;
        }
        Meta& meta = m_meta[id.index];
        meta.live = false;
        if (++meta.generation == 0)
        {
            meta.generation = 1;
        }
    }
    // Returns an invalidated slot to the free list.
    void Recycle(uint32_t index)
    {
        TW_ASSERT(index < Size() && !m_meta[index].live, "only an invalidated slot is recycled");
        m_free.push_back(index);
    }
    // Invalidate and Recycle at once. Nothing happens for a stale or none id.
    void Erase(Id id)
    {
        if (Contains(id))
        {
            Invalidate(id);
            Recycle(id.index);
        }
    }

    bool Contains(Id id) const
    {
        return id.generation != 0 && id.index < Size() && m_meta[id.index].generation == id.generation &&
               m_meta[id.index].live;
    }
    // The value of a live id, or null.
    T* Get(Id id) { return Contains(id) ? &At(id.index) : nullptr; }
    const T* Get(Id id) const { return Contains(id) ? &At(id.index) : nullptr; }

    // Grows by whole blocks until there are at least `slots` slots; returns how many there were
    // before, so an owner can prepare the new ones.
    uint32_t Reserve(uint32_t slots)
    {
        const uint32_t before = Size();
        while (Size() < slots)
        {
            Grow();
        }
        return before;
    }
    bool HasFree() const { return !m_free.empty(); }
    // Grows by whole blocks until at least `count` slots are free, so that many inserts allocate
    // nothing. The new slots are handed out only after the slots already free, lowest first, so
    // ids come out exactly as they would have without the reservation.
    void ReserveFree(uint32_t count)
    {
        while (m_free.size() < count)
        {
            const uint32_t base = Size();
            m_blocks.push_back(std::make_unique<std::array<T, BLOCK_SIZE>>());
            m_meta.resize(base + BLOCK_SIZE);
            m_free.reserve(m_meta.size());
            std::vector<uint32_t> fresh;
            fresh.reserve(m_free.size() + BLOCK_SIZE);
            for (uint32_t i = BLOCK_SIZE; i-- > 0;)
            {
                fresh.push_back(base + i);
            }
            fresh.insert(fresh.end(), m_free.begin(), m_free.end());
            m_free.swap(fresh);
        }
    }

    // Slots by number, live or not: for owners that walk every slot.
    uint32_t Size() const { return static_cast<uint32_t>(m_meta.size()); }
    bool IsLive(uint32_t index) const { return index < Size() && m_meta[index].live; }
    // The id the slot has now (stale once the slot is invalidated).
    Id IdAt(uint32_t index) const { return {index, m_meta[index].generation}; }
    T& At(uint32_t index) { return (*m_blocks[index / BLOCK_SIZE])[index % BLOCK_SIZE]; }
    const T& At(uint32_t index) const { return (*m_blocks[index / BLOCK_SIZE])[index % BLOCK_SIZE]; }

private:
    struct Meta
    {
        uint32_t generation = 1;
        bool live = false;
    };

    void Grow()
    {
        const uint32_t base = Size();
        m_blocks.push_back(std::make_unique<std::array<T, BLOCK_SIZE>>());
        m_meta.resize(base + BLOCK_SIZE);
        m_free.reserve(m_meta.size());
        for (uint32_t i = BLOCK_SIZE; i-- > 0;)
        {
            m_free.push_back(base + i);
        }
    }

    std::vector<std::unique_ptr<std::array<T, BLOCK_SIZE>>> m_blocks;
    std::vector<Meta> m_meta;
    std::vector<uint32_t> m_free;
};

} // namespace tw
