#pragma once

#include <cstdint>
#include <string>

namespace tw
{

// Identity of a live engine object. An id is never reused with the same generation, so an id whose
// object is gone resolves to nothing (see Ref).
struct ObjectId
{
    uint32_t index = 0;
    uint32_t generation = 0; // 0 is never issued: a default id is "none"

    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr auto operator<=>(const ObjectId&) const = default;
};

// Base of scene objects and components: a name, an id in the process-wide registry, and the
// destruction mark. Objects are created and destroyed through the World; destruction takes effect
// at the end of the frame, after which every Ref to the object reads as none. Main thread only.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return m_id; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // True from the Destroy request until the object is gone at the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    // The live object with this id, or null once it is gone.
    static Object* Resolve(ObjectId id);
    // Queues destruction at the end of the current frame (see World::Destroy).
    static void Destroy(Object* object);

protected:
    std::string m_name;

private:
    friend class World;
    ObjectId m_id;
    bool m_destroying = false;
};

} // namespace tw
