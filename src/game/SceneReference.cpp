/*
 * Resolves a scene name from content to its build index by searching the catalogue, and describes
 * the name field for loading.
 */
#include "game/SceneReference.h"

#include "game/SRScenes.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

int SceneReference::SceneIndexFromName(std::string_view sceneName)
{
    return SceneList::BuildIndexFromName(SRScenes::ENTRIES, sceneName);
}

void SceneReference::Describe(TypeDescriptor<SceneReference>& d)
{
    d.Field("Name", &SceneReference::Name);
}

} // namespace tw
