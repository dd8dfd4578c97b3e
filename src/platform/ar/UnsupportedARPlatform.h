#pragma once

#include "platform/ar/ARPlatform.h"

namespace tw
{

// The AR framework of a platform without AR (the desktop build, and the phones the game ships
// to): the availability check ends in Unsupported at the next Update, no session ever runs, no
// plane is found, and the camera is never authorised.
class UnsupportedARPlatform final : public ARPlatform
{
public:
    bool IsSupported() const override { return false; }

    ARSessionState State() const override { return m_state; }
    void CheckAvailability() override
    {
        if (!m_checking)
        {
            m_checking = true;
            SetState(ARSessionState::CheckingAvailability);
        }
    }
    bool AvailabilityCheckRunning() const override { return m_checking; }
    void SetSessionRunning(bool) override {}
    bool SessionRunning() const override { return false; }
    void ResetSession() override {}
    void Update(float) override
    {
        if (m_checking)
        {
            m_checking = false;
            SetState(ARSessionState::Unsupported);
        }
        if (m_onAuthorization)
        {
            auto callback = std::move(m_onAuthorization);
            m_onAuthorization = nullptr;
            callback(false);
        }
    }

    ARPose DevicePose() const override { return {}; }
    float DeviceFieldOfView() const override { return 60.0f; }
    int PlaneCount() const override { return 0; }
    const ARPlane& GetPlane(int) const override { return m_none; }

    void SetRequestedHumanSegmentation(HumanSegmentationMode, HumanSegmentationMode) override {}
    HumanSegmentationMode HumanDepthMode() const override { return HumanSegmentationMode::Disabled; }

    CameraAuthorization CameraAuthorizationStatus() const override { return CameraAuthorization::Denied; }
    void RequestCameraAuthorization(std::function<void(bool)> onComplete) override
    {
        m_onAuthorization = std::move(onComplete);
    }

private:
    void SetState(ARSessionState state)
    {
        m_state = state;
        RaiseSessionStateChanged(state);
    }

    ARSessionState m_state = ARSessionState::None;
    bool m_checking = false;
    std::function<void(bool)> m_onAuthorization;
    ARPlane m_none;
};

} // namespace tw
