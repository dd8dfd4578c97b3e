/*
 * Keeps a renderer in the list of enabled ones while it is enabled, and finds its material copy
 * and mesh filter on demand.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/EnabledList.h"
#include "platform/render/MeshFilter.h"

namespace tw
{

MeshRenderer::~MeshRenderer()
{
    // Covers a renderer destroyed without OnDisable having run.
    EnabledList<MeshRenderer>::Remove(this);
}

Material* MeshRenderer::GetMaterial()
{
    // Copies once; SetSharedMaterial clears the flag, so a newly set material is copied again on
    // the next call.
    if (!m_ownsCopy && m_sharedMaterial)
    {
        auto copy = std::make_shared<Material>(*m_sharedMaterial.Get());
        m_sharedMaterial = AssetRef<Material>(m_sharedMaterial.Path(), std::move(copy));
        m_ownsCopy = true;
    }
    return m_sharedMaterial.Get();
}

MeshFilter* MeshRenderer::Filter()
{
    // Only a found filter is remembered; a failed lookup is repeated on the next call.
    if (!m_filter)
    {
        m_filter = GetGameObject().GetComponent<MeshFilter>();
    }
    return m_filter;
}

void MeshRenderer::OnEnable()
{
    EnabledList<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable()
{
    EnabledList<MeshRenderer>::Remove(this);
}

} // namespace tw
