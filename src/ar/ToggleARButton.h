#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Toggle.h"

namespace tw
{

// The level intro's AR toggle (on an object that hides itself where AR is not supported).
// Switched on: with the camera authorised, the intro closes and the AR setup screen comes up; not yet asked,
// the operating system is asked first; refused before, the camera-permission popup explains and
// asks again. A refusal turns the toggle off again. Switched off: the intro closes, AR mode
// ends and the intro opens again.
class ToggleARButton : public Component
{
public:
    void OnValueChanged(bool enabled);
    void CheckPermissions();
    void InitialPermissionRequest();
    void GoToCalibrationLevel();
    static void BackToRegularGame();
    void ShowPermissionsRationale();
    void OnPermissionsRationaleClosed();

    Toggle* GetToggle() const { return m_toggle.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { m_valueConnection.Disconnect(); }

    static void Describe(TypeDescriptor<ToggleARButton>&) {}

private:
    void SetToggleOff();

    Ref<Toggle> m_toggle;
    ScopedConnection m_valueConnection;
};

} // namespace tw
