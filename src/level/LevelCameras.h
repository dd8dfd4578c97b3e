#pragma once

#include "level/LevelCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <functional>

namespace tw
{

// The level's camera rig: the intro viewpoint, shown while the level-intro screen is up, and the
// game viewpoint for play. The level finds it among its children; at creation (Awake) it
// initialises both viewpoints and opens on the intro one. The tutorials and the end-of-level
// sequence work with the game viewpoint's active camera.
class LevelCameras : public Component
{
public:
    using Action = std::function<void()>;

    LevelCamera* Intro() const { return m_introCamera.Get(); }
    void SetIntro(LevelCamera* camera) { m_introCamera = camera; }
    LevelCamera* Game() const { return m_gameCamera.Get(); }
    void SetGame(LevelCamera* camera) { m_gameCamera = camera; }

    // Switches to the game viewpoint where the intro one stands and glides it to its authored pose
    // over `duration` seconds of game time, then calls `completeCallback`. The intro viewpoint
    // stays off for the rest of the scene.
    void TweenToGameCamera(float duration, Action completeCallback);
    void ResetGameCamera();

    void Awake() override;

    static void Describe(TypeDescriptor<LevelCameras>& d)
    {
        d.Field("m_introCamera", &LevelCameras::m_introCamera);
        d.Field("m_gameCamera", &LevelCameras::m_gameCamera);
    }

private:
    Ref<LevelCamera> m_introCamera;
    Ref<LevelCamera> m_gameCamera;
};

} // namespace tw
