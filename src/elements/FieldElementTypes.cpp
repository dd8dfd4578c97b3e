/*
 * Adds the field, portal and surface components to the type registry under the names content uses.
 * It has no guard against repetition of its own and relies on the one in RegisterElementTypes, so
 * call it through there.
 */
#include "elements/FieldElementTypes.h"

#include "elements/ApplyPhysicsMaterialPortal.h"
#include "elements/FrictionPad.h"
#include "elements/GravityField.h"
#include "elements/GravityTogglePortal.h"
#include "elements/Magnet.h"
#include "elements/MagnetBlocker.h"
#include "elements/Portal.h"
#include "elements/PortalEntry.h"
#include "elements/PortalExit.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterFieldElementTypes()
{
    TypeRegistry& registry = TypeRegistry::Instance();
    // Each string must stay equal to the component name written in content, even if the class is
    // renamed.
    registry.RegisterComponent<Magnet>("Magnet");
    registry.RegisterComponent<MagnetBlocker>("MagnetBlocker");
    registry.RegisterComponent<Portal>("Portal");
    registry.RegisterComponent<PortalEntry>("PortalEntry");
    registry.RegisterComponent<PortalExit>("PortalExit");
    registry.RegisterComponent<GravityField>("GravityField");
    registry.RegisterComponent<GravityTogglePortal>("GravityTogglePortal");
    registry.RegisterComponent<ApplyPhysicsMaterialPortal>("ApplyPhysicsMaterialPortal");
    registry.RegisterComponent<FrictionPad>("FrictionPad");
}

} // namespace tw
