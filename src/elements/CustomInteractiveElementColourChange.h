#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tw
{

// Optional, on an element's object: the element's colour goes to the objects of these renderers
// (each one's own renderer, not their children) instead of to the element's own object. An empty
// list shows no colour change at all. Editor-set.
class CustomInteractiveElementColourChange : public Component
{
public:
    const std::vector<Ref<MeshRenderer>>& RenderersToColour() const { return m_elementsToColour; }
    // For elements built in code; content sets the list through the field.
    void SetRenderersToColour(std::vector<Ref<MeshRenderer>> renderers)
    {
        m_elementsToColour = std::move(renderers);
    }

    static void Describe(TypeDescriptor<CustomInteractiveElementColourChange>& d)
    {
        d.Field("m_elementsToColour", &CustomInteractiveElementColourChange::m_elementsToColour);
    }

private:
    std::vector<Ref<MeshRenderer>> m_elementsToColour;
};

} // namespace tw
