#pragma once

namespace tw
{

// A charge that an element spends while it is in use and that refills while it is not. The
// element calls UseCharge() in every frame in which it is in use, counts as switched off while
// IsEmpty() is true, and calls Reset() on every level reset.
class IChargeable
{
public:
    virtual ~IChargeable() = default;

    virtual bool IsEmpty() const = 0;
    // Full again.
    virtual void Reset() = 0;
    // Marks the charge as used in this frame.
    virtual void UseCharge() = 0;
};

} // namespace tw
