/*
 * Ties the names used in templates to the tutorial component classes, once per run.
 */
#include "tutorials/TutorialTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "tutorials/ButtonTutorial.h"
#include "tutorials/ColourTutorial.h"
#include "tutorials/MessageTutorial.h"
#include "tutorials/RenderTutorialTexture.h"
#include "tutorials/Tutorials.h"
#include "tutorials/UpdateTutorialTexture.h"

namespace tw
{

void RegisterTutorialTypes()
{
    // Shared by all calls: the first one sets it before registering, and later ones return without
    // touching the registry.
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    // Each string is the name a template uses for the class, so changing one means changing the
    // templates too.
    registry.RegisterComponent<Tutorials>("Tutorials");
    registry.RegisterComponent<ButtonTutorial>("ButtonTutorial");
    registry.RegisterComponent<MessageTutorial>("MessageTutorial");
    registry.RegisterComponent<ColourTutorial>("ColourTutorial");
    registry.RegisterComponent<RenderTutorialTexture>("RenderTutorialTexture");
    registry.RegisterComponent<UpdateTutorialTexture>("UpdateTutorialTexture");
}

} // namespace tw
