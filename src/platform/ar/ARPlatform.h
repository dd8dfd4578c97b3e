#pragma once

#include "platform/ar/ARTypes.h"
#include "platform/core/Event.h"
#include "platform/render/Ray.h"

#include <functional>
#include <memory>
#include <vector>

namespace tw
{

class ARSimulatedRoom;

// The AR session framework as the platform provides it: availability, one session that starts,
// stops and resets, the device's pose, detected planes, raycasts against them, camera frames with
// a light estimate, human segmentation, and the operating system's camera authorisation.
//
// Everything is in session space: metres in the real world, +Y up, relative to where the session
// started tracking. The scene components (ARSession, ARSessionOrigin, ARPlaneManager,
// ARRaycastManager, ARCameraManager, AROcclusionManager, ARCameraBackground) put it into a scene.
//
// Answers arrive in Update, which the platform's owner calls once per frame on the main
// thread with the unscaled frame time: state changes, planes-changed and frame notifications, the end of an
// availability check and the answer to a camera authorisation request. Nothing arrives between
// two Updates, and nothing here allocates in Update once the planes are known.
//
// The desktop build installs UnsupportedARPlatform (as on the phones the game ships to):
// IsSupported is false and the availability check ends in Unsupported. SimulatedARPlatform
// (`--ar-sim`) runs a session in a rendered room.
class ARPlatform
{
public:
    struct PlanesChanged
    {
        const ARPlane* added = nullptr; // the planes detected in this change
        int addedCount = 0;
        int updatedCount = 0; // planes that grew
    };

    virtual ~ARPlatform() = default;

    // The installed platform; UnsupportedARPlatform until something else is installed. The
    // reference stays valid until the next Install.
    static ARPlatform& Current();
    // Makes `platform` the current one (null restores the unsupported one).
    static void Install(std::unique_ptr<ARPlatform> platform);

    // Whether this platform can run AR at all; fixed for the run.
    virtual bool IsSupported() const = 0;

    // --- session ---------------------------------------------------------------------------
    virtual ARSessionState State() const = 0;
    // Starts an availability check; the state reads CheckingAvailability until a later Update
    // ends it. Ignored while one runs.
    virtual void CheckAvailability() = 0;
    virtual bool AvailabilityCheckRunning() const = 0;
    // A running session tracks the device and detects planes; a stopped one keeps its planes.
    // Starting a session on an unsupported platform leaves the state as it is.
    virtual void SetSessionRunning(bool running) = 0;
    virtual bool SessionRunning() const = 0;
    // Forgets the planes and the tracking; a running session starts scanning again.
    virtual void ResetSession() = 0;
    virtual void Update(float unscaledDeltaTime) = 0;

    EventSink<void(ARSessionState)> SessionStateChanged() { return m_sessionStateChanged; }
    EventSink<void(const PlanesChanged&)> PlanesChangedEvent() { return m_planesChanged; }
    EventSink<void(const ARCameraFrame&)> FrameReceived() { return m_frameReceived; }

    // --- tracking ----------------------------------------------------------------------------
    virtual ARPose DevicePose() const = 0;
    // The vertical field of view of the device camera, degrees.
    virtual float DeviceFieldOfView() const = 0;
    virtual int PlaneCount() const = 0;
    virtual const ARPlane& GetPlane(int index) const = 0;
    // Null when no plane has that id.
    const ARPlane* FindPlane(TrackableId id) const;
    // Casts `sessionRay` against the trackables of `mask`; fills `hits` nearest first (cleared
    // first; reuse it to stay allocation-free). True when anything was hit.
    virtual bool Raycast(const Ray& sessionRay, TrackableTypeMask mask,
                         std::vector<ARRaycastHit>& hits) const;

    // --- people ------------------------------------------------------------------------------
    virtual void SetRequestedHumanSegmentation(HumanSegmentationMode depth,
                                               HumanSegmentationMode stencil) = 0;
    virtual HumanSegmentationMode HumanDepthMode() const = 0;
    // People's depth in the latest tracked frame; false (and `out` untouched) while the depth mode
    // is Disabled, before the session tracks, or on a platform that cannot tell.
    virtual bool HumanDepth(ARHumanDepthImage&) const { return false; }
    // The width over height of the view the camera image fills; the human depth covers it.
    virtual void SetDisplayAspect(float) {}

    // --- camera permission -------------------------------------------------------------------
    virtual CameraAuthorization CameraAuthorizationStatus() const = 0;
    // Asks the operating system; `onComplete(granted)` runs in a later Update, once.
    virtual void RequestCameraAuthorization(std::function<void(bool)> onComplete) = 0;

    // The rendered room of the simulated session; null on every real platform.
    virtual const ARSimulatedRoom* SimulatedRoom() const { return nullptr; }

protected:
    void RaiseSessionStateChanged(ARSessionState state) { m_sessionStateChanged.Raise(state); }
    void RaisePlanesChanged(const PlanesChanged& change) { m_planesChanged.Raise(change); }
    void RaiseFrameReceived(const ARCameraFrame& frame) { m_frameReceived.Raise(frame); }

private:
    Event<void(ARSessionState)> m_sessionStateChanged;
    Event<void(const PlanesChanged&)> m_planesChanged;
    Event<void(const ARCameraFrame&)> m_frameReceived;
};

} // namespace tw
