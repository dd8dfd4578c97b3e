/*
 * Registers the setup asset's three private fields with its type descriptor, each under its own
 * member name.
 */
#include "ar/ARSetupData.h"

#include "platform/scene/TypeRegistry.h"

namespace tw
{

void ARSetupData::Describe(TypeDescriptor<ARSetupData>& d)
{
    d.Field("m_calibrationScenePath", &ARSetupData::m_calibrationScenePath);
    d.Field("m_ARComponents", &ARSetupData::m_ARComponents);
    d.Field("m_markerVolume", &ARSetupData::m_markerVolume);
}

} // namespace tw
