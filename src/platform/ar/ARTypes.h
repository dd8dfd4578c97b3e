#pragma once

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <optional>

namespace tw
{

// The states an AR session framework reports, in its order.
enum class ARSessionState
{
    None,
    Unsupported,
    CheckingAvailability,
    NeedsInstall,
    Installing,
    Ready,
    SessionInitializing,
    SessionTracking,
    NumStates
};

// "None", "Unsupported", "CheckingAvailability", ...; "NumStates" for anything outside.
const char* ARSessionStateName(ARSessionState state);

// What a raycast tests, as bits of a mask.
enum class TrackableType : int
{
    PlaneWithinPolygon = 1,
    PlaneWithinBounds = 2,
    PlaneWithinInfinity = 4,
    FeaturePoint = 16
};
using TrackableTypeMask = int;

using TrackableId = std::uint64_t;

// A position and rotation in session space (the real world, metres, +Y up).
struct ARPose
{
    Vector3 position;
    Quaternion rotation;
};

// A detected horizontal surface in session space. Planes grow while the session scans: the
// extents (half sizes along the plane's own x and z) only get larger.
struct ARPlane
{
    TrackableId trackableId = 0;
    Vector3 center;
    Vector3 normal = Vector3::Up();
    Vector2 extents;

    // The infinite plane through the centre: points p with Dot(normal, p) + distance = 0.
    float Distance() const { return -Vector3::Dot(normal, center); }
};

struct ARRaycastHit
{
    ARPose pose;
    float distance = 0.0f;
    TrackableId trackableId = 0;
    TrackableType hitType = TrackableType::PlaneWithinPolygon;
};

// One camera frame's light estimate. Each value is absent when the platform cannot tell.
struct ARLightEstimation
{
    std::optional<float> averageBrightness;
    std::optional<float> averageColorTemperature; // kelvin
    std::optional<Color> colorCorrection;
};

struct ARCameraFrame
{
    ARLightEstimation lightEstimation;
};

// The modes of human segmentation (the depth and the stencil of people in the camera image).
enum class HumanSegmentationMode
{
    Disabled,
    Fastest,
    Medium,
    Best,
    NumModes
};

// People's depth in the latest camera frame, as the display shows the camera image: `width` x
// `height` cells over the whole view, rows bottom-up as the screen counts them. Each cell holds the
// distance in metres along the camera's view axis to the nearest person it sees, or 0 where it sees
// nobody. Finer modes give more cells. `depth` stays valid until the platform's next Update.
struct ARHumanDepthImage
{
    int width = 0;
    int height = 0;
    const float* depth = nullptr;

    float At(int x, int y) const { return depth[static_cast<size_t>(y * width + x)]; }
};

enum class CameraAuthorization
{
    NotDetermined,
    Granted,
    Denied,
    NumStates
};

} // namespace tw
