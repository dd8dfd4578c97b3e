/*
 * Scales the marker once, on Awake, by dividing the wanted volume by the mesh size on each axis:
 * 70 over 10 gives 7. A zero mesh size gives 1, and built-in dimensions replace setup data that
 * fails to load.
 */
#include "ar/ARSetupMarkerScaler.h"

#include "ar/ARSetupData.h"
#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/AssetDatabase.h"

namespace tw
{

void ARSetupMarkerScaler::Awake()
{
    const auto data = AssetDatabase::Instance().Load<ARSetupData>(SRResources::AR::ARSetupData().Path());
    const Vector3 volume = data ? data->MarkerVolume() : Vector3(70.0f, 100.0f, 70.0f);
    auto ratio = [](float size, float mesh)
    {
        return mesh != 0.0f ? size / mesh : 1.0f;
    };
    GetTransform().SetLocalScale(
        {ratio(volume.x, m_meshSize.x), ratio(volume.y, m_meshSize.y), ratio(volume.z, m_meshSize.z)});
}

} // namespace tw
