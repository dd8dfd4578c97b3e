#pragma once

#include "platform/ar/ARPlatform.h"
#include "platform/ar/ARSimulatedRoom.h"

#include <array>
#include <vector>

namespace tw
{

class InputSystem;

// An AR session without a camera: the device films ARSimulatedRoom. The availability check ends
// in Ready a frame later; a started session initialises for INITIALISE_TIME seconds, then tracks.
// While it tracks, a surface the device looks at (its centre within SCAN_CONE degrees of the view
// axis and SCAN_RANGE metres) is detected once it has been in view for its detect time: the floor
// after FLOOR_DETECT_TIME seconds, the table top after TABLE_DETECT_TIME. Planes are numbered in
// the order they are found, and grow from a small patch to their full size over GROW_TIME.
//
// The player moves the device: W/S forward and back, A/D sideways, Q/E down and up, Page Up and
// Page Down to tilt it, the middle mouse button held to look around, or a game controller's left
// (move) and right (look) sticks.
// L dims the window's light and brings it back. Each tracked frame reports a light estimate
// that follows the light and how much of the window the device faces. A person walks across the
// room and back, pausing at each wall.
//
// Human segmentation: while a depth mode is requested, every tracked frame works out the person's
// depth by casting a ray through each cell of the view against the person's body (a capsule) and
// head (a sphere); HUMAN_DEPTH_ROWS gives the rows per mode, the columns follow the display aspect.
//
// Camera permission: granted at the first request, or refused for good when built with
// `denyCamera` (`--ar-sim=deny`). Main thread only.
class SimulatedARPlatform final : public ARPlatform
{
public:
    static constexpr float INITIALISE_TIME = 0.25f;
    static constexpr float FLOOR_DETECT_TIME = 0.5f;
    static constexpr float TABLE_DETECT_TIME = 1.5f;
    static constexpr float GROW_TIME = 3.0f;
    static constexpr float START_EXTENT = 0.25f;
    static constexpr float SCAN_CONE = 40.0f;
    static constexpr float SCAN_RANGE = 6.0f;
    static constexpr float MOVE_SPEED = 1.0f;   // metres per second
    static constexpr float LOOK_SPEED = 90.0f;  // degrees per second at full stick
    static constexpr float MOUSE_LOOK = 0.25f;  // degrees per pixel
    static constexpr float PERSON_SPEED = 0.8f; // metres per second
    static constexpr float PERSON_PAUSE = 2.0f; // seconds at each wall
    static constexpr float DEVICE_FOV = 60.0f;
    static constexpr float DAYLIGHT_KELVIN = 6500.0f;
    static constexpr float DIMMED_KELVIN = 3200.0f;
    static constexpr float DIMMED_LEVEL = 0.3f;
    // Where the device starts: standing at the near wall, looking down at the floor ahead.
    static constexpr Vector3 START_POSITION{0.0f, 1.4f, -1.8f};
    static constexpr float START_PITCH = 35.0f;
    // Rows of the human depth image for the Fastest, Medium and Best modes.
    static constexpr int HUMAN_DEPTH_ROWS[3] = {48, 72, 96};

    explicit SimulatedARPlatform(bool denyCamera = false);

    bool IsSupported() const override { return true; }
    ARSessionState State() const override { return m_state; }
    void CheckAvailability() override;
    bool AvailabilityCheckRunning() const override { return m_checking; }
    void SetSessionRunning(bool running) override;
    bool SessionRunning() const override { return m_running; }
    void ResetSession() override;
    void Update(float unscaledDeltaTime) override;

    ARPose DevicePose() const override { return {m_devicePosition, DeviceRotation()}; }
    float DeviceFieldOfView() const override { return DEVICE_FOV; }
    int PlaneCount() const override { return m_planeCount; }
    const ARPlane& GetPlane(int index) const override { return m_planes[static_cast<size_t>(index)]; }

    void SetRequestedHumanSegmentation(HumanSegmentationMode depth, HumanSegmentationMode) override
    {
        m_humanDepth = depth;
    }
    HumanSegmentationMode HumanDepthMode() const override { return m_humanDepth; }
    bool HumanDepth(ARHumanDepthImage& out) const override;
    void SetDisplayAspect(float aspect) override;

    CameraAuthorization CameraAuthorizationStatus() const override { return m_authorization; }
    void RequestCameraAuthorization(std::function<void(bool)> onComplete) override;

    const ARSimulatedRoom* SimulatedRoom() const override { return &m_room; }

    // For tests and tools: puts the device at a pose (yaw about +Y, then pitch down), and sets the
    // window light, as the player's keys would.
    void SetDevicePose(const Vector3& position, float yawDegrees, float pitchDegrees);
    void SetLightDimmed(bool dimmed);
    // The player takes the camera permission back in the system settings.
    void RevokeCameraAuthorization() { m_authorization = CameraAuthorization::Denied; }
    // Reads the player's device controls each Update; off for tests that place the device.
    void SetReadsInput(bool reads) { m_readsInput = reads; }
    // Seconds the running session has scanned since its start or last reset.
    float ScanTime() const { return m_scanTime; }

private:
    struct Surface
    {
        Vector3 center;
        Vector2 halfSize;
        float detectTime;
        float seenTime = 0.0f; // in view while the session scanned
        float age = 0.0f;      // since it was detected
        int plane = -1;        // its index among the planes once detected
    };

    Quaternion DeviceRotation() const;
    void SetState(ARSessionState state);
    void MoveDevice(const InputSystem& input, float dt);
    void ScanSurfaces(float dt);
    void MovePerson(float dt);
    void ReportFrame();
    void FindHumanDepth();

    ARSessionState m_state = ARSessionState::None;
    bool m_checking = false;
    bool m_running = false;
    float m_stateTime = 0.0f;
    float m_scanTime = 0.0f;
    bool m_readsInput = true;

    std::array<Surface, 2> m_surfaces;
    std::array<ARPlane, 2> m_planes{};
    int m_planeCount = 0;
    TrackableId m_nextId = 1;

    Vector3 m_devicePosition = START_POSITION;
    float m_yaw = 0.0f;
    float m_pitch = START_PITCH;

    ARSimulatedRoom m_room;
    float m_personTime = 0.0f;
    HumanSegmentationMode m_humanDepth = HumanSegmentationMode::Disabled;
    float m_displayAspect = 16.0f / 9.0f;
    std::vector<float> m_humanDepthCells; // grows with the finest mode and widest aspect asked for
    ARHumanDepthImage m_humanDepthImage;
    bool m_hasHumanDepth = false;

    bool m_denyCamera = false;
    CameraAuthorization m_authorization = CameraAuthorization::NotDetermined;
    std::function<void(bool)> m_onAuthorization;
};

} // namespace tw
