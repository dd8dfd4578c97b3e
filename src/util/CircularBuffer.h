#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace tw
{

// Newest-first enumeration over a circular buffer's values. It shares the buffer's list (never
// copies it) and starts past the newest value: MoveNext() must be called before Current().
template <typename T> class CircularBufferLIFOEnumerator
{
public:
    explicit CircularBufferLIFOEnumerator(const std::vector<T>& elements)
        : m_elements(&elements), m_position(static_cast<int>(elements.size()))
    {
    }

    // The value at the current position; the type's default value before the first MoveNext()
    // or after the last one.
    const T& Current() const
    {
        if (m_position < 0 || m_position >= static_cast<int>(m_elements->size()))
        {
            return DefaultValue();
        }
        return (*m_elements)[static_cast<size_t>(m_position)];
    }
    // Steps to the next older value; false once every value has been visited.
    bool MoveNext()
    {
        if (m_position >= 0)
        {
            --m_position;
        }
        return m_position >= 0;
    }
    void Reset() { m_position = static_cast<int>(m_elements->size()); }
    void Dispose() {}

private:
    static const T& DefaultValue()
    {
        static const T s_default{};
        return s_default;
    }

    const std::vector<T>* m_elements;
    int m_position;
};

// Keeps the last `capacity` values added to it, readable oldest-first (FIFO) or newest-first
// (LIFO). The list is allocated once; adding to a full buffer drops the oldest value by shifting
// the rest down one place (linear in the capacity, which stays small). Reading allocates nothing.
//
// A LIFO buffer owns a single enumerator that every GetEnumerator() (and every range-for) resets
// and hands out again, so enumerations of one LIFO buffer must not be nested: starting a second
// one restarts the first. FIFO enumerators are independent.
//
// The buffer hands its own list to its enumerator, so it can be neither copied nor moved.
template <typename T> class CircularBuffer
{
public:
    enum TYPE
    {
        FIFO = 0,
        LIFO = 1,
        NUM_TYPES = 2
    };

    // What GetEnumerator() returns: an independent oldest-first cursor for FIFO buffers, a view of
    // the buffer's one LIFO enumerator for LIFO buffers. Valid while the buffer lives.
    class Enumerator
    {
    public:
        const T& Current() const
        {
            if (m_lifo)
            {
                return m_lifo->Current();
            }
            return (*m_buffer)[m_position];
        }
        bool MoveNext()
        {
            if (m_lifo)
            {
                return m_lifo->MoveNext();
            }
            if (m_position < m_buffer->Count())
            {
                ++m_position;
            }
            return m_position < m_buffer->Count();
        }
        void Reset()
        {
            if (m_lifo)
            {
                m_lifo->Reset();
            }
            m_position = -1;
        }
        void Dispose() {}

    private:
        friend class CircularBuffer;
        Enumerator(const CircularBuffer* buffer, CircularBufferLIFOEnumerator<T>* lifo)
            : m_buffer(buffer), m_lifo(lifo)
        {
        }

        const CircularBuffer* m_buffer;
        CircularBufferLIFOEnumerator<T>* m_lifo;
        int m_position = -1;
    };

    // Input iterator over an Enumerator, for range-for.
    class Iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const T& operator*() const { return m_enumerator.Current(); }
        const T* operator->() const { return &m_enumerator.Current(); }
        Iterator& operator++()
        {
            m_atEnd = !m_enumerator.MoveNext();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return m_atEnd; }

    private:
        friend class CircularBuffer;
        explicit Iterator(Enumerator enumerator) : m_enumerator(enumerator) { ++*this; }

        Enumerator m_enumerator;
        bool m_atEnd = false;
    };

    // A capacity below 1 is raised to 1.
    CircularBuffer(int capacity, TYPE type)
        : m_lifoEnumerator(m_elements), m_capacity(std::max(1, capacity)), m_type(type)
    {
        m_elements.reserve(static_cast<size_t>(m_capacity));
    }
    CircularBuffer(const CircularBuffer&) = delete;
    CircularBuffer& operator=(const CircularBuffer&) = delete;

    int Count() const { return static_cast<int>(m_elements.size()); }
    bool Full() const { return Count() == m_capacity; }
    int Capacity() const { return m_capacity; }
    TYPE Type() const { return m_type; }

    // FIFO: the index-th oldest value; LIFO: the index-th newest. Outside [0, Count): the type's
    // default value (0 for numbers, null for pointers).
    const T& operator[](int index) const
    {
        if (index < 0 || index >= Count())
        {
            return DefaultValue();
        }
        const int at = m_type == LIFO ? Count() - 1 - index : index;
        return m_elements[static_cast<size_t>(at)];
    }

    void Add(T element)
    {
        if (Count() == m_capacity)
        {
            m_elements.erase(m_elements.begin());
        }
        m_elements.push_back(std::move(element));
    }
    // Empties the buffer; capacity and type stay.
    void Clear() { m_elements.clear(); }

    // FIFO: a fresh oldest-first enumerator. LIFO: the buffer's single enumerator, reset.
    Enumerator GetEnumerator() const
    {
        if (m_type == LIFO)
        {
            m_lifoEnumerator.Reset();
            return Enumerator(this, &m_lifoEnumerator);
        }
        return Enumerator(this, nullptr);
    }

    Iterator begin() const { return Iterator(GetEnumerator()); }
    std::default_sentinel_t end() const { return {}; }

private:
    static const T& DefaultValue()
    {
        static const T s_default{};
        return s_default;
    }

    std::vector<T> m_elements; // oldest first
    // Handed out by const reads too: resetting it is not a change of the buffer's values.
    mutable CircularBufferLIFOEnumerator<T> m_lifoEnumerator;
    int m_capacity;
    TYPE m_type;
};

} // namespace tw
