#pragma once

#include "elements/InteractiveElement.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "tutorials/Tutorial.h"

#include <string>

namespace tw
{

class CanvasScaler;
class UpdateTutorialTexture;

// Highlights one element of the level, the scene object named m_targetName, and waits until the
// player has switched its colour. The panel centres itself on the element as the main camera sees
// it; the highlight is the tutorial texture (RenderTutorialTexture) shown by m_renderToTexture,
// placed so that its pixels sit over the screen's own.
//
// A level without an object of that name, or whose object holds no interactive element, shows the
// panel without a target: HasTarget() is false and the panel never completes (Tutorials skips it).
class ColourTutorial : public Tutorial
{
public:
    static void Describe(TypeDescriptor<ColourTutorial>& d);

    // Lets m_renderToTexture follow the tutorial texture.
    void Initialise() override;
    void Show(LevelCameras* cameras) override;
    void Hide() override;
    bool IsComplete() const override { return m_complete; }

    // Records a colour change of the target.
    void Update() override;

    bool HasTarget() const { return static_cast<bool>(m_target); }
    InteractiveElement* Target() const { return m_target.Get(); }
    const std::string& TargetName() const { return m_targetName; }

private:
    void CentreOnTarget();
    void CoverScreenWithTexture();

    std::string m_targetName;
    Ref<CanvasScaler> m_canvasScaler;
    Ref<UpdateTutorialTexture> m_renderToTexture;
    Ref<InteractiveElement> m_target;
    InteractiveElement::InteractiveElementType m_elementType =
        InteractiveElement::InteractiveElementType::NumTypes;
    bool m_complete = false;
    ScopedConnection m_textureConnection;
};

} // namespace tw
