#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <memory>

namespace tw
{

class LevelCameras;

// The slow-motion finish of a level: time slows and the game camera turns towards the ball that
// will decide the level and zooms in on it; when the level ends (or after MAX_SEQUENCE_TIME of real
// time, should the prediction have been wrong) time and camera return. The level makes one on its
// first frame and owns it. While AR mode is on the global time scale is left alone.
//
// The zoom runs on real time so the slowed world does not slow it; the way back runs on game time.
// The player's input stays locked after the way back: the next countdown unlocks it.
class EndOfLevelSequence
{
public:
    static constexpr float ZOOMED_FOV = 10.0f;
    static constexpr float DEFAULT_SLOWED_TIME_SCALE = 0.1f;
    static constexpr float MAX_SEQUENCE_TIME = 5.0f;
    // Length of the way back when the time limit ends the sequence.
    static constexpr float TIME_LIMIT_TRANSITION_BACK_TIME = 2.5f;

    // Takes the game viewpoint's active camera (none without cameras: then only time slows) and
    // records its field of view and rotation as the defaults to return to.
    explicit EndOfLevelSequence(const LevelCameras* cameras);
    ~EndOfLevelSequence();
    EndOfLevelSequence(const EndOfLevelSequence&) = delete;
    EndOfLevelSequence& operator=(const EndOfLevelSequence&) = delete;

    // Does nothing while a sequence is active.
    void StartTransition(const Vector3& zoomTarget, float slowedTimeScale, bool zoom, float duration);
    // Does nothing while no sequence is active.
    void StartTransitionBack(float duration);
    // Back to the defaults at once: camera, time scale, inactive.
    void Reset();
    // Sets the global time scale unless AR mode is on.
    static void SetTimeScale(float scale);

    bool SequenceActive() const { return m_sequenceActive; }
    Camera* GetCamera() const { return m_camera.Get(); }
    float DefaultFieldOfView() const { return m_defaultFieldOfView; }
    const Quaternion& DefaultRotation() const { return m_defaultRotation; }

private:
    void KillZoomTweens();

    Ref<Camera> m_camera;
    Quaternion m_defaultRotation = Quaternion::Identity();
    Tween m_cameraFovTweener;
    Tween m_cameraLookAtTweener;
    float m_defaultFieldOfView = 60.0f;
    bool m_sequenceActive = false;
    // Identifies the current sequence, so a time-limit call left from an earlier one is ignored;
    // shared with those calls so they also outlive the sequence safely.
    std::shared_ptr<std::uint32_t> m_generation;
};

} // namespace tw
