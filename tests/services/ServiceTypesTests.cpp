/*
 * Checks that content can name the service components: once RegisterServiceTypes has run, the
 * registry must find five names, add each component to an object and map the added component back
 * to the name it was found by.
 */
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "services/BroadcastController.h"
#include "services/DeepLinks.h"
#include "services/PrivacyController.h"
#include "services/RecordingController.h"
#include "services/ServiceTypes.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

TEST(ServiceTypesTest, ContentCanNameEveryServiceComponent)
{
    RegisterServiceTypes();
    RegisterServiceTypes(); // idempotent
    World world;
    GameObject* object = world.CreateObject("GameController");
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const char* name :
         {"DeepLinks", "PrivacyController", "BroadcastSystem", "BroadcastController", "RecordingController"})
    {
        SCOPED_TRACE(name);
        const TypeInfo* info = registry.Find(name);
        // These checks are fatal because the lines after them go through `info`, call
        // `addComponent` and dereference `added`.
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->addComponent);
        Component* added = info->addComponent(*object);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(registry.NameOf(*added), name);
    }
}

} // namespace
} // namespace tw
