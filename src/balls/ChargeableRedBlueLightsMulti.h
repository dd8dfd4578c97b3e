#pragma once

#include "balls/IChargeable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace tw
{

class ChargeableRedBlueLights;
template <typename T> class TypeDescriptor;

// One charge shown on several rows: using it uses every row, resetting it fills every row, and
// it is empty when the first row is. Each row updates and draws itself. Without rows it is never
// empty.
class ChargeableRedBlueLightsMulti : public Component, public IChargeable
{
public:
    bool IsEmpty() const override;
    void Reset() override;
    void UseCharge() override;

    static void Describe(TypeDescriptor<ChargeableRedBlueLightsMulti>& d);

private:
    std::vector<Ref<ChargeableRedBlueLights>> m_lights;
};

} // namespace tw
