#include "data/SceneData.h"

#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void SceneData::Describe(TypeDescriptor<SceneData>& d)
{
    d.Field("m_nickName", &SceneData::m_nickName);
    d.Field("m_scene", &SceneData::m_scene);
    d.Field("m_timeLimit", &SceneData::m_timeLimit);
    d.Field("m_goldTimeLimit", &SceneData::m_goldTimeLimit);
    d.Field("m_silverTimeLimit", &SceneData::m_silverTimeLimit);
    d.Field("m_bronzeTimeLimit", &SceneData::m_bronzeTimeLimit);
}

void SceneData::OnLoaded()
{
    // The medal a run earns is decided from the top down, so limits out of order would hide a
    // medal, and a gold limit above the countdown could never be met.
    const std::string file = AssetPath() + ".asset.json";
    if (m_scene.Name.empty())
    {
        Log::Error(Concat(file, ": m_scene names no scene"));
    }
    if (!(m_timeLimit >= m_goldTimeLimit && m_goldTimeLimit >= m_silverTimeLimit &&
          m_silverTimeLimit >= m_bronzeTimeLimit && m_bronzeTimeLimit > 0.0f))
    {
        Log::Error(
            Concat(file, ": time limits must satisfy m_timeLimit >= m_goldTimeLimit >= m_silverTimeLimit >= ",
                   "m_bronzeTimeLimit > 0 (got ", m_timeLimit, ", ", m_goldTimeLimit, ", ", m_silverTimeLimit,
                   ", ", m_bronzeTimeLimit, ")"));
    }
}

} // namespace tw
