/*
 * Runs AR mode from the availability check at boot to the end of a session. Initialize stores the
 * setup data and adds the session component that StartARSession needs, so it must run first. No
 * flag records that AR is on: AREnabled derives it from the state of the components object, which
 * StartARSession activates and FinishARSession deactivates. Both change that state before raising
 * the event, so listeners can query the manager. Update drives the platform layer and uses the
 * same FinishARSession path when the camera permission is denied.
 */
#include "ar/ARSystemManager.h"

#include "ar/AR.h"
#include "ar/ARComponents.h"
#include "ar/ARSetupData.h"
#include "platform/ar/ARPlatform.h"
#include "platform/ar/ARSession.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace tw
{

Event<void(bool)> ARSystemManager::OnAREnabledChanged;
Event<void(ARSessionState)> ARSystemManager::OnARSessionStateChanged;
Event<void(bool)> ARSystemManager::OnDisplayARHelpersChanged;

Ref<ARSystemManager> ARSystemManager::s_current;

ARSystemManager* ARSystemManager::Current()
{
    return s_current.Get();
}

void ARSystemManager::Awake()
{
    s_current = this;
    GetGameObject().GetWorld().DontDestroyOnLoad(GetGameObject());
}

void ARSystemManager::OnDestroy()
{
    // The latest Awake wins, so an older manager may be destroyed while a newer one is current.
    // Clearing without this test would then leave Current() null although a manager exists.
    if (s_current.Get() == this)
    {
        s_current = nullptr;
    }
}

Routine ARSystemManager::Initialize(std::shared_ptr<ARSetupData> data)
{
    m_setupData = std::move(data);
    // Subscribed before the availability check starts, so the state changes the check causes are
    // passed on too. The handler captures nothing because it raises a static event.
    m_stateConnection = ARSession::StateChanged().Subscribe([](ARSessionState state)
                                                            { RaiseOnARSessionStageChanged(state); });
    ARSession* session = GetGameObject().AddComponent<ARSession>();
    session->SetEnabled(false);
    m_session = session;
    Log::Info(Concat("ARSystemManager - Checking availability: ", ARSessionStateName(ARSession::State())));
    const ARSessionState state = ARSession::State();
    // In these three states there is no usable answer yet, or support may have to be asked for
    // again. The routine then waits across frames instead of blocking.
    if (state == ARSessionState::None || state == ARSessionState::Unsupported ||
        state == ARSessionState::CheckingAvailability)
    {
        ARSession::CheckAvailability();
        co_await WaitUntil{[]
                           {
                               return !ARSession::AvailabilityCheckRunning();
                           }};
    }
    Log::Info(Concat("ARSystemManager - Availability: ", ARSessionStateName(ARSession::State())));
    m_initialized = true;
}

ARSession* ARSystemManager::Session() const
{
    return m_session.Get();
}

ARComponents* ARSystemManager::Components() const
{
    return m_ARcomponents.Get();
}

bool ARSystemManager::AREnabled() const
{
    const ARComponents* components = m_ARcomponents.Get();
    return components && components->GetGameObject().ActiveInHierarchy() && components->Enabled();
}

bool ARSystemManager::StartARSession()
{
    ARSession* session = m_session.Get();
    if (!AR::IsSupported() || !session || ARSession::State() == ARSessionState::Unsupported)
    {
        Log::Error(Concat("ARSystemManager - The AR session cannot start: ",
                          ARSessionStateName(ARSession::State())));
        return false;
    }
    // Created on the first start and kept for later ones. If creation returns null, the reference
    // stays empty and the next start tries again; without setup data the null test below ends the
    // start.
    if (!m_ARcomponents && m_setupData)
    {
        ARComponents* components = ARComponents::CreateARComponents(*m_setupData, GetGameObject().GetWorld());
        if (components)
        {
            // One instance for the whole run, like the manager itself.
            GetGameObject().GetWorld().DontDestroyOnLoad(components->GetGameObject());
        }
        m_ARcomponents = components;
    }
    ARComponents* components = m_ARcomponents.Get();
    if (!components)
    {
        Log::Error("ARSystemManager - The AR session cannot start: there are no AR components");
        return false;
    }
    session->SetEnabled(true);
    session->Reset();
    components->GetGameObject().SetActive(true);
    // The object is reused, so scale and rotation are applied at each start rather than left over
    // from the previous session.
    components->SetScale(m_originScale);
    components->SetRotationY(0.0f);
    RaiseOnAREnabledChanged(true);
    return true;
}

void ARSystemManager::FinishARSession()
{
    ARComponents* components = m_ARcomponents.Get();
    if (!components)
    {
        Log::Error("ARSystemManager - FinishARSession before any session started");
        return;
    }
    components->GetGameObject().SetActive(false);
    if (ARSession* session = m_session.Get())
    {
        session->SetEnabled(false);
    }
    RaiseOnAREnabledChanged(false);
}

void ARSystemManager::Update()
{
    // The run's manager drives the AR framework once per frame: its answers (state changes,
    // planes, camera frames, permission requests) arrive here, before the routines run.
    if (s_current.Get() != this)
    {
        // A manager replaced by a later Awake stops here, so the framework is not advanced twice
        // in one frame.
        return;
    }
    // Unscaled time keeps AR advancing when the game's time scale is zero.
    ARPlatform::Current().Update(Time::UnscaledDeltaTime());
    if (AREnabled() && ARPlatform::Current().CameraAuthorizationStatus() == CameraAuthorization::Denied)
    {
        Log::Warning("ARSystemManager - The camera permission was taken back: leaving AR mode");
        // This makes AREnabled() false, so the warning is not repeated on the next frame.
        FinishARSession();
    }
}

void ARSystemManager::SetDisplayARHelpers(bool display)
{
    // Stored before raising, so a listener that reads DisplayARHelpers() gets the new value.
    m_displayARHelpers = display;
    OnDisplayARHelpersChanged.Raise(display);
}

} // namespace tw
