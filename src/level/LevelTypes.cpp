/*
 * Enters the level components and the LoopType enum in the type registry, behind a flag that lets
 * the work run once.
 */
#include "level/LevelTypes.h"

#include "ar/ARSystemManager.h"
#include "level/LastBallTrigger.h"
#include "level/LastBallTriggerController.h"
#include "level/Level.h"
#include "level/LevelAudio.h"
#include "level/LevelCamera.h"
#include "level/LevelCameras.h"
#include "level/LevelSoundGroupCreator.h"
#include "level/ResetABall.h"
#include "level/ResetTransformWithLevelReset.h"
#include "level/RigidBodyRotateRotateAnimation.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace tw
{

void RegisterLevelTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    // Set before the registrations, so a nested call made during them would return at once.
    s_done = true;
    // Only names are passed, without values, so their order has to follow the enumerators.
    RegisterEnum<LoopType>({"Restart", "Yoyo", "Incremental"});

    TypeRegistry& registry = TypeRegistry::Instance();
    // Each name is a literal of its own, so renaming a class does not change the name it is
    // registered under.
    registry.RegisterComponent<Level>("Level");
    registry.RegisterComponent<LevelCamera>("LevelCamera");
    registry.RegisterComponent<LevelCameras>("LevelCameras");
    registry.RegisterComponent<LevelAudio>("LevelAudio");
    registry.RegisterComponent<LevelSoundGroupCreator>("LevelSoundGroupCreator");
    registry.RegisterComponent<LastBallTrigger>("LastBallTrigger");
    registry.RegisterComponent<LastBallTriggerController>("LastBallTriggerController");
    registry.RegisterComponent<ResetABall>("ResetABall");
    registry.RegisterComponent<ResetTransformWithLevelReset>("ResetTransformWithLevelReset");
    registry.RegisterComponent<RigidBodyRotateRotateAnimation>("RigidBodyRotateRotateAnimation");
}

} // namespace tw
