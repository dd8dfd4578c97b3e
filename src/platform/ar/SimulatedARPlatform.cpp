/*
 * Runs a pretend AR session in a simulated room, so AR features can be driven without a camera.
 * Update does the work in a fixed order: it answers a waiting permission request, ends the
 * availability check, advances the session state, then moves the device, the light and the person.
 * Only a session that is tracking goes on to detect and grow planes, cast human depth and send out
 * a light estimate, so these steps see the pose and person position settled earlier in the same
 * call. Results reach listeners through the Raise calls or are kept for the getters.
 */
#include "platform/ar/SimulatedARPlatform.h"

#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace tw
{

SimulatedARPlatform::SimulatedARPlatform(bool denyCamera) : m_denyCamera(denyCamera)
{
    // The floor comes first, so it gets the lower plane index if one long scan step detects both
    // surfaces at once.
    m_surfaces[0] = {
        Vector3::Zero(), {ARSimulatedRoom::HALF_WIDTH, ARSimulatedRoom::HALF_DEPTH}, FLOOR_DETECT_TIME};
    m_surfaces[1] = {ARSimulatedRoom::TABLE_CENTER, ARSimulatedRoom::TABLE_HALF_SIZE, TABLE_DETECT_TIME};
}

void SimulatedARPlatform::SetState(ARSessionState state)
{
    // Asking for the current state again neither raises an event nor restarts m_stateTime, so a
    // reset during initialising does not lengthen it.
    if (m_state == state)
    {
        return;
    }
    m_state = state;
    m_stateTime = 0.0f;
    RaiseSessionStateChanged(state);
}

void SimulatedARPlatform::CheckAvailability()
{
    if (m_checking)
    {
        return;
    }
    // The flag stays up until the next Update, which moves the state on to Ready.
    m_checking = true;
    SetState(ARSessionState::CheckingAvailability);
}

void SimulatedARPlatform::SetSessionRunning(bool running)
{
    // A session runs only once the availability check has found AR ready.
    if (m_running == running || m_state < ARSessionState::Ready)
    {
        return;
    }
    m_running = running;
    SetState(running ? ARSessionState::SessionInitializing : ARSessionState::Ready);
}

void SimulatedARPlatform::ResetSession()
{
    // m_nextId is left alone, so a surface found again after the reset gets a new id instead of
    // its old one.
    m_planeCount = 0;
    m_scanTime = 0.0f;
    for (Surface& surface : m_surfaces)
    {
        surface.seenTime = 0.0f;
        surface.age = 0.0f;
        surface.plane = -1;
    }
    if (m_running)
    {
        SetState(ARSessionState::SessionInitializing);
    }
}

void SimulatedARPlatform::RequestCameraAuthorization(std::function<void(bool)> onComplete)
{
    // The answer comes from the next Update, never from inside this call.
    m_onAuthorization = std::move(onComplete);
}

void SimulatedARPlatform::SetDevicePose(const Vector3& position, float yawDegrees, float pitchDegrees)
{
    // The position is taken as given; only a later move in MoveDevice clamps it to the room.
    m_devicePosition = position;
    m_yaw = yawDegrees;
    m_pitch = Mathf::Clamp(pitchDegrees, -85.0f, 85.0f);
}

void SimulatedARPlatform::SetLightDimmed(bool dimmed)
{
    // This sets only the target. Update fades m_lightLevel towards it.
    m_room.m_lightDimmed = dimmed;
}

Quaternion SimulatedARPlatform::DeviceRotation() const
{
    return Quaternion::Euler(m_pitch, m_yaw, 0.0f);
}

void SimulatedARPlatform::Update(float dt)
{
    if (m_onAuthorization)
    {
        // The operating system answers once; a refusal stands for the rest of the run.
        if (m_authorization == CameraAuthorization::NotDetermined)
        {
            m_authorization = m_denyCamera ? CameraAuthorization::Denied : CameraAuthorization::Granted;
        }
        // The member is emptied before the call, so a callback that asks again stores a new
        // request that the next Update answers instead of having it wiped here.
        auto callback = std::move(m_onAuthorization);
        m_onAuthorization = nullptr;
        callback(m_authorization == CameraAuthorization::Granted);
    }
    if (m_checking)
    {
        m_checking = false;
        SetState(ARSessionState::Ready);
    }
    // SetState zeroed this timer when initialising began. With dt at 0.1 it reads 0.1, 0.2, 0.3,
    // so tracking starts on the third Update.
    m_stateTime += dt;
    if (m_running && m_state == ARSessionState::SessionInitializing && m_stateTime >= INITIALISE_TIME)
    {
        SetState(ARSessionState::SessionTracking);
    }
    if (m_readsInput)
    {
        MoveDevice(InputSystem::Current(), dt);
        if (InputSystem::Current().WasPressedThisFrame(Key::L))
        {
            SetLightDimmed(!m_room.m_lightDimmed);
        }
    }
    // The level moves by 2 per second and stops exactly at the target. Dimming at dt 0.1 goes 1.0,
    // 0.8, 0.6, 0.4, 0.3.
    const float target = m_room.m_lightDimmed ? DIMMED_LEVEL : 1.0f;
    const float change = dt * 2.0f;
    m_room.m_lightLevel = m_room.m_lightLevel < target ? std::fmin(target, m_room.m_lightLevel + change)
                                                       : std::fmax(target, m_room.m_lightLevel - change);
    MovePerson(dt);
    // Cleared on every Update, so a depth image is offered only when this very frame tracked and a
    // depth mode is on.
    m_hasHumanDepth = false;
    if (m_running && m_state == ARSessionState::SessionTracking)
    {
        ScanSurfaces(dt);
        FindHumanDepth();
        // This comes last so that a listener to the frame event can already fetch this frame's
        // human depth.
        ReportFrame();
    }
}

bool SimulatedARPlatform::HumanDepth(ARHumanDepthImage& out) const
{
    if (!m_hasHumanDepth)
    {
        return false;
    }
    // The image refers to m_humanDepthCells, so its contents change with the next cast and the
    // reference dies if that buffer grows. On false, `out` is untouched.
    out = m_humanDepthImage;
    return true;
}

void SimulatedARPlatform::SetDisplayAspect(float aspect)
{
    // The comparison also turns away NaN. The aspect sizes the depth image, so the last usable
    // value is kept.
    if (aspect > 0.0f && std::isfinite(aspect))
    {
        m_displayAspect = aspect;
    }
}

namespace
{
// The nearest t > 0 at which o + t d meets the sphere, or 0.
float RaySphere(const Vector3& o, const Vector3& d, const Vector3& centre, float radius)
{
    // Solves a t² + 2 b t + c = 0, with the factor 2 cancelled out. From the origin along +Z to a
    // sphere of radius 1 centred 5 away: a = 1, b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
    const Vector3 m = o - centre;
    const float a = Vector3::Dot(d, d);
    const float b = Vector3::Dot(m, d);
    const float c = Vector3::Dot(m, m) - radius * radius;
    const float disc = b * b - a * c;
    if (disc < 0.0f)
    {
        return 0.0f;
    }
    // Only the nearer root is tried, so a ray that starts inside the sphere counts as a miss.
    const float t = (-b - std::sqrt(disc)) / a;
    return t > 0.0f ? t : 0.0f;
}

// The same for an upright capsule whose axis runs from `bottom` to `top` (the caps' centres).
float RayUprightCapsule(const Vector3& o, const Vector3& d, const Vector3& bottom, float top, float radius)
{
    float best = 0.0f;
    // A `best` of 0 means no hit yet, so it must not win the comparison as the smallest distance.
    auto keep = [&best](float t)
    {
        if (t > 0.0f && (best == 0.0f || t < best))
        {
            best = t;
        }
    };
    const float ox = o.x - bottom.x, oz = o.z - bottom.z;
    const float a = d.x * d.x + d.z * d.z;
    // A vertical ray has no horizontal part to divide by, and only the caps are tested for it.
    if (a > 1e-12f)
    {
        const float b = ox * d.x + oz * d.z;
        const float disc = b * b - a * (ox * ox + oz * oz - radius * radius);
        if (disc >= 0.0f)
        {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = o.y + t * d.y;
            // The quadratic describes an endless cylinder. Hits beyond the cap centres are not on
            // the capsule's side and are left to the two spheres.
            if (y >= bottom.y && y <= top)
            {
                keep(t);
            }
        }
    }
    keep(RaySphere(o, d, bottom, radius));
    keep(RaySphere(o, d, {bottom.x, top, bottom.z}, radius));
    return best;
}
} // namespace

void SimulatedARPlatform::FindHumanDepth()
{
    if (m_humanDepth == HumanSegmentationMode::Disabled || m_humanDepth == HumanSegmentationMode::NumModes)
    {
        return;
    }
    // Disabled is 0 in this mapping, so the first real mode uses entry 0. NumModes was turned away
    // above because it would index past the table.
    const int rows = HUMAN_DEPTH_ROWS[static_cast<int>(m_humanDepth) - 1];
    // At 48 rows and an aspect of 16:9 this gives 85.33, rounded to 85. A very narrow display
    // still gets one column.
    const int columns =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(rows) * m_displayAspect)));
    const size_t cells = static_cast<size_t>(rows * columns);
    // The buffer only grows, so going back to a coarser mode costs no allocation; the image
    // carries the size really in use.
    if (m_humanDepthCells.size() < cells)
    {
        m_humanDepthCells.resize(cells);
    }
    // Rays with a view-axis length of 1, so the distance along each is the depth itself.
    const Quaternion rotation = DeviceRotation();
    const float tanHalf = std::tan(DEVICE_FOV * 0.5f * Mathf::DEG_TO_RAD);
    const Vector3& feet = m_room.m_personPosition;
    constexpr float BODY_HEIGHT = ARSimulatedRoom::PERSON_HEIGHT - 0.25f;
    constexpr float R = ARSimulatedRoom::PERSON_RADIUS;
    // The lower cap's centre sits one radius up, so the body touches the floor at y = 0. The
    // head's centre is one head radius below PERSON_HEIGHT, so its top is exactly that height.
    const Vector3 bodyBottom(feet.x, R, feet.z);
    const Vector3 head(feet.x, ARSimulatedRoom::PERSON_HEIGHT - 0.12f, feet.z);
    for (int y = 0; y < rows; ++y)
    {
        // Rays pass through cell centres and row 0 is the bottom of the view: with 48 rows its
        // factor is 0.5 / 48 * 2 - 1, about -0.98.
        const float vy = ((static_cast<float>(y) + 0.5f) / static_cast<float>(rows) * 2.0f - 1.0f) * tanHalf;
        for (int x = 0; x < columns; ++x)
        {
            const float vx = ((static_cast<float>(x) + 0.5f) / static_cast<float>(columns) * 2.0f - 1.0f) *
                             tanHalf * m_displayAspect;
            const Vector3 d = rotation * Vector3(vx, vy, 1.0f);
            float t = RayUprightCapsule(m_devicePosition, d, bodyBottom, BODY_HEIGHT - R, R);
            const float h = RaySphere(m_devicePosition, d, head, 0.12f);
            // The head wins where it is nearer or where the body was missed. A cell left at 0
            // shows no person.
            if (h > 0.0f && (t == 0.0f || h < t))
            {
                t = h;
            }
            m_humanDepthCells[static_cast<size_t>(y * columns + x)] = t;
        }
    }
    m_humanDepthImage = {columns, rows, m_humanDepthCells.data()};
    m_hasHumanDepth = true;
}

void SimulatedARPlatform::MoveDevice(const InputSystem& input, float dt)
{
    Vector2 move;
    float climb = 0.0f;
    Vector2 look;
    move.y += (input.IsPressed(Key::W) ? 1.0f : 0.0f) - (input.IsPressed(Key::S) ? 1.0f : 0.0f);
    move.x += (input.IsPressed(Key::D) ? 1.0f : 0.0f) - (input.IsPressed(Key::A) ? 1.0f : 0.0f);
    climb += (input.IsPressed(Key::E) ? 1.0f : 0.0f) - (input.IsPressed(Key::Q) ? 1.0f : 0.0f);
    // Page Up and Page Down tilt the device as the right stick does.
    look.y += (input.IsPressed(Key::PageUp) ? 1.0f : 0.0f) - (input.IsPressed(Key::PageDown) ? 1.0f : 0.0f);
    if (input.IsPressed(MouseButton::Middle))
    {
        const Vector2 delta = input.MouseDelta();
        // The mouse delta is already a distance for this frame, so it is not scaled by dt as the
        // stick is. The pitch is clamped further down, before anything uses it.
        m_yaw += delta.x * MOUSE_LOOK;
        m_pitch -= delta.y * MOUSE_LOOK;
    }
    if (const Gamepad* pad = input.CurrentGamepad())
    {
        constexpr float DEAD_ZONE = 0.15f;
        auto axis = [pad](GamepadAxis a)
        {
            const float v = pad->Axis(a);
            return std::fabs(v) < DEAD_ZONE ? 0.0f : v;
        };
        move += Vector2(axis(GamepadAxis::LeftX), axis(GamepadAxis::LeftY));
        look += Vector2(axis(GamepadAxis::RightX), axis(GamepadAxis::RightY));
    }
    m_yaw += look.x * LOOK_SPEED * dt;
    m_pitch = Mathf::Clamp(m_pitch - look.y * LOOK_SPEED * dt, -85.0f, 85.0f);
    if (move.x == 0.0f && move.y == 0.0f && climb == 0.0f)
    {
        return;
    }
    // Only the yaw turns the step, so a device tilted at the floor still moves level.
    const Quaternion yaw = Quaternion::Euler(0.0f, m_yaw, 0.0f);
    const Vector3 step =
        (yaw * Vector3::Forward()) * move.y + (yaw * Vector3::Right()) * move.x + Vector3::Up() * climb;
    Vector3 p = m_devicePosition + step * (MOVE_SPEED * dt);
    // The device stays inside the room, at least a hand's width off the floor.
    p.x = Mathf::Clamp(p.x, -ARSimulatedRoom::HALF_WIDTH + 0.1f, ARSimulatedRoom::HALF_WIDTH - 0.1f);
    p.z = Mathf::Clamp(p.z, -ARSimulatedRoom::HALF_DEPTH + 0.1f, ARSimulatedRoom::HALF_DEPTH - 0.1f);
    p.y = Mathf::Clamp(p.y, 0.1f, ARSimulatedRoom::HEIGHT - 0.1f);
    m_devicePosition = p;
}

void SimulatedARPlatform::ScanSurfaces(float dt)
{
    m_scanTime += dt;
    PlanesChanged change;
    const int before = m_planeCount;
    const Vector3 forward = DeviceRotation() * Vector3::Forward();
    const float cone = std::cos(SCAN_CONE * Mathf::DEG_TO_RAD);
    for (Surface& surface : m_surfaces)
    {
        if (surface.plane < 0)
        {
            const Vector3 toSurface = surface.center - m_devicePosition;
            const float distance = toSurface.Magnitude();
            // Comparing against cone * distance saves normalising toSurface and also holds when
            // the device is exactly at the centre. Time in view adds up over separate looks;
            // looking away does not clear it.
            if (distance < SCAN_RANGE && Vector3::Dot(toSurface, forward) >= cone * distance)
            {
                surface.seenTime += dt;
            }
            if (surface.seenTime < surface.detectTime)
            {
                continue;
            }
            // Each surface takes at most one index until a reset, so the count cannot outgrow
            // m_planes. Growth begins with the next scan.
            surface.plane = m_planeCount++;
            surface.age = 0.0f;
            m_planes[static_cast<size_t>(surface.plane)] = {
                m_nextId++,
                surface.center,
                Vector3::Up(),
                {std::fmin(START_EXTENT, surface.halfSize.x), std::fmin(START_EXTENT, surface.halfSize.y)}};
            continue;
        }
        surface.age += dt;
        const float t = Mathf::Clamp01(surface.age / GROW_TIME);
        // The extents run from the start patch to the full half size. A half size of 1.0 is at
        // 0.625 after 1.5 of the 3 seconds; a side shorter than START_EXTENT is full from the
        // start.
        const Vector2 extents(
            Mathf::Lerp(std::fmin(START_EXTENT, surface.halfSize.x), surface.halfSize.x, t),
            Mathf::Lerp(std::fmin(START_EXTENT, surface.halfSize.y), surface.halfSize.y, t));
        ARPlane& plane = m_planes[static_cast<size_t>(surface.plane)];
        // Once a plane is fully grown its extents stop changing, and it no longer causes events.
        if (plane.extents.x != extents.x || plane.extents.y != extents.y)
        {
            plane.extents = extents;
            ++change.updatedCount;
        }
    }
    // New planes are appended, so this scan's additions lie side by side from `before`. Without
    // the check, `before` could index one past the array when both planes are known.
    if (m_planeCount > before)
    {
        change.added = &m_planes[static_cast<size_t>(before)];
        change.addedCount = m_planeCount - before;
    }
    if (change.addedCount > 0 || change.updatedCount > 0)
    {
        RaisePlanesChanged(change);
    }
}

void SimulatedARPlatform::MovePerson(float dt)
{
    // One round is walk right, pause, walk left, pause.
    const float walk = 2.0f * (ARSimulatedRoom::HALF_WIDTH - 0.3f) / PERSON_SPEED;
    const float period = 2.0f * (walk + PERSON_PAUSE);
    m_personTime = std::fmod(m_personTime + dt, period);
    const float left = -ARSimulatedRoom::HALF_WIDTH + 0.3f;
    const float right = ARSimulatedRoom::HALF_WIDTH - 0.3f;
    float t = m_personTime;
    float x = left;
    float facing = 1.0f;
    // Each failed test takes its leg off t, so the order of the branches matters. If a walk took 5
    // seconds, time 9 would become 4, then 2, which is two fifths of the way back.
    if (t < walk)
    {
        x = left + (right - left) * (t / walk);
    }
    else if ((t -= walk) < PERSON_PAUSE)
    {
        x = right;
    }
    else if ((t -= PERSON_PAUSE) < walk)
    {
        x = right - (right - left) * (t / walk);
        facing = -1.0f;
    }
    else
    {
        facing = -1.0f;
    }
    m_room.m_personPosition = {x, 0.0f, ARSimulatedRoom::PERSON_PATH_Z};
    m_room.m_personFacing = {facing, 0.0f, 0.0f};
}

void SimulatedARPlatform::ReportFrame()
{
    const Vector3 forward = DeviceRotation() * Vector3::Forward();
    Vector3 toWindow = ARSimulatedRoom::WINDOW_CENTER - m_devicePosition;
    // Height is dropped from both directions, so tilting the device does not alter the estimate.
    // Where either has no usable flat part, facing stays at the middle value.
    toWindow.y = 0.0f;
    Vector3 flat(forward.x, 0.0f, forward.z);
    float facing = 0.5f;
    if (toWindow.SqrMagnitude() > 1e-6f && flat.SqrMagnitude() > 1e-6f)
    {
        facing = 0.5f + 0.5f * Vector3::Dot(toWindow.Normalized(), flat.Normalized());
    }
    const float level = m_room.m_lightLevel;
    // Rescales the level from DIMMED_LEVEL..1 to 0..1. A level of 0.65 gives 0.5, so 4850 kelvin,
    // with green at 0.925 and blue at 0.85.
    const float daylight = Mathf::Clamp01((level - DIMMED_LEVEL) / (1.0f - DIMMED_LEVEL));
    ARCameraFrame frame;
    // Facing is 1 towards the window and 0 away from it, so turning away costs at most 30 percent
    // of the brightness.
    frame.lightEstimation.averageBrightness = level * (0.7f + 0.3f * facing);
    frame.lightEstimation.averageColorTemperature = Mathf::Lerp(DIMMED_KELVIN, DAYLIGHT_KELVIN, daylight);
    frame.lightEstimation.colorCorrection =
        Color(1.0f, Mathf::Lerp(0.85f, 1.0f, daylight), Mathf::Lerp(0.7f, 1.0f, daylight), 1.0f);
    RaiseFrameReceived(frame);
}

} // namespace tw
