#pragma once

#include "platform/core/Object.h"

namespace tw
{

// A weak, generation-checked reference to an engine object. It reads as none (null) once the
// object has been destroyed, so holders never dangle. Cheap to copy; resolving is one table lookup.
template <typename T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : m_id(other.Id()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(m_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return m_id; }
    void Reset() { m_id = {}; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    ObjectId m_id;
};

} // namespace tw
