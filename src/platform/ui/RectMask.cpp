/*
 * Registers the mask's padding with its type descriptor under the member's name.
 */
#include "platform/ui/RectMask.h"

namespace tw
{

void RectMask::Describe(TypeDescriptor<RectMask>& d)
{
    d.Field("m_padding", &RectMask::m_padding);
}

} // namespace tw
