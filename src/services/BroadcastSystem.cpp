/*
 * Forwards commands and queries to the current broadcasting layer and turns that layer's queued
 * notifications into static events. Commands return without a result; setup, start and stop are
 * answered later, when Update drains the queue and raises the matching event. Nothing is cached
 * here except the notification buffer that polling reuses.
 */
#include "services/BroadcastSystem.h"

namespace tw
{

void BroadcastSystem::Setup(float x, float y, float width, float height)
{
    BroadcastPlatform::Current().Setup(x, y, width, height);
}

void BroadcastSystem::StartBroadcasting()
{
    BroadcastPlatform::Current().StartBroadcasting();
}

void BroadcastSystem::StopBroadcasting()
{
    BroadcastPlatform::Current().StopBroadcasting();
}

// Update has no notification case for pausing or resuming, so callers such as BroadcastController
// keep their own paused flag.
void BroadcastSystem::PauseBroadcasting()
{
    BroadcastPlatform::Current().PauseBroadcasting();
}

void BroadcastSystem::ResumeBroadcasting()
{
    BroadcastPlatform::Current().ResumeBroadcasting();
}

void BroadcastSystem::EnableFrontCam(float x, float y, float width, float height)
{
    BroadcastPlatform::Current().EnableFrontCam(x, y, width, height);
}

void BroadcastSystem::DisableFrontCam()
{
    BroadcastPlatform::Current().DisableFrontCam();
}

void BroadcastSystem::EnableMic()
{
    BroadcastPlatform::Current().EnableMic();
}

void BroadcastSystem::DisableMic()
{
    BroadcastPlatform::Current().DisableMic();
}

bool BroadcastSystem::IsAvailable() const
{
    return BroadcastPlatform::Current().IsAvailable();
}

bool BroadcastSystem::IsPaused() const
{
    return BroadcastPlatform::Current().IsPaused();
}

bool BroadcastSystem::IsBroadcasting() const
{
    return BroadcastPlatform::Current().IsBroadcasting();
}

bool BroadcastSystem::IsMicEnabled() const
{
    return BroadcastPlatform::Current().IsMicEnabled();
}

bool BroadcastSystem::IsFrontCamEnabled() const
{
    return BroadcastPlatform::Current().IsFrontCamEnabled();
}

void BroadcastSystem::Update()
{
    BroadcastPlatform& platform = BroadcastPlatform::Current();
    // Drains everything waiting, so several reports can be raised in one frame, in the order the
    // layer hands them out. Handlers run inside this loop, before the next report is fetched.
    while (platform.PollNotification(m_notification))
    {
        const Result result = Result::FromErrorData(m_notification.errorData);
        switch (m_notification.type)
        {
        case BroadcastPlatform::NotificationType::SetupComplete:
            s_onBroadcastSetup.Raise(result);
            break;
        case BroadcastPlatform::NotificationType::Started:
            s_onBroadcastStart.Raise(result);
            break;
        case BroadcastPlatform::NotificationType::Stopped:
            s_onBroadcastStop.Raise(result);
            break;
        case BroadcastPlatform::NotificationType::Error:
        // NumNotificationTypes shares the error path, so a report carrying it still reaches
        // listeners instead of being dropped.
        case BroadcastPlatform::NotificationType::NumNotificationTypes:
            s_onBroadcastError.Raise(result);
            break;
        }
    }
}

} // namespace tw
