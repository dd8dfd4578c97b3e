/*
 * Turns a switch into entering and leaving AR mode, with the camera permission settled before a
 * session starts. Switching on runs through the permission check, then if needed the system
 * request or the explaining popup, then the closing of the intro, the session start and the AR
 * setup screen; a refusal or a failed start puts the switch back to off. Switching off closes the
 * intro and ends the session. Several steps finish in callbacks, which hold the button through a
 * Ref and test it before use.
 */
#include "ar/ToggleARButton.h"

#include "ar/AR.h"
#include "ar/ARSystemManager.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "platform/ar/ARPlatform.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIController.h"
#include "ui/screens/LevelIntroScreen.h"

namespace tw
{

namespace
{
// Gives null when there is no GameController. The callbacks below ask again instead of capturing
// the pointer, which could be stale by the time they run.
UIController* UI()
{
    GameController* controller = GameController::Instance();
    return controller ? controller->GetUIController() : nullptr;
}

ARSystemManager* Manager()
{
    GameController* controller = GameController::Instance();
    return controller ? controller->ARManager() : nullptr;
}

bool Authorised()
{
    return ARPlatform::Current().CameraAuthorizationStatus() == CameraAuthorization::Granted;
}
} // namespace

void ToggleARButton::Awake()
{
    m_toggle = GetGameObject().GetComponent<Toggle>();
}

void ToggleARButton::OnEnable()
{
    if (Toggle* toggle = m_toggle.Get())
    {
        // Set silently and before subscribing: the toggle takes on the present AR state without
        // OnValueChanged treating it as a tap, which would play the sound and start or end a
        // session.
        toggle->SetIsOnWithoutNotify(AR::Enabled());
        m_valueConnection = toggle->OnValueChanged().Subscribe([this](bool on) { OnValueChanged(on); });
    }
}

void ToggleARButton::OnValueChanged(bool enabled)
{
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Pressed().Name(),
                                     1.0f);
    if (enabled)
    {
        CheckPermissions();
    }
    else
    {
        BackToRegularGame();
    }
}

void ToggleARButton::CheckPermissions()
{
    const CameraAuthorization status = ARPlatform::Current().CameraAuthorizationStatus();
    if (status == CameraAuthorization::Granted)
    {
        GoToCalibrationLevel();
    }
    else if (status == CameraAuthorization::Denied)
    {
        // Refused before: the system will not ask again by itself, so explain first.
        ShowPermissionsRationale();
    }
    else
    {
        // Reached for any status that is neither Granted nor Denied, so a status added to the enum
        // would also lead to the system request.
        InitialPermissionRequest();
    }
}

void ToggleARButton::InitialPermissionRequest()
{
    // The answer may arrive after the button has gone; the Ref then gives null and the callback
    // stops without starting AR.
    Ref<ToggleARButton> self = this;
    ARPlatform::Current().RequestCameraAuthorization(
        [self](bool granted)
        {
            ToggleARButton* button = self.Get();
            if (!button)
            {
                return;
            }
            if (granted)
            {
                button->GoToCalibrationLevel();
            }
            else
            {
                button->SetToggleOff();
            }
        });
}

void ToggleARButton::SetToggleOff()
{
    if (Toggle* toggle = m_toggle.Get())
    {
        // If this raises OnValueChanged(false) after a refusal, BackToRegularGame finds AR off and
        // returns at once, so the intro stays open.
        toggle->SetIsOn(false);
    }
}

void ToggleARButton::GoToCalibrationLevel()
{
    UIController* ui = UI();
    auto* intro =
        ui ? dynamic_cast<LevelIntroScreen*>(ui->FindScreen(UIController::ScreenType::LevelIntro)) : nullptr;
    // Tested before the intro is told to close, so that without a manager the player stays on the
    // intro with the toggle off.
    if (!intro || !Manager())
    {
        Log::Error("ToggleARButton: no level intro to leave for the AR setup");
        SetToggleOff();
        return;
    }
    Ref<ToggleARButton> self = this;
    intro->GoToARSetupScreen(
        [self]
        {
            UIController* now = UI();
            ARSystemManager* manager = Manager();
            // Runs only once the intro calls back, so the manager is tested again: it may have
            // gone since the check above.
            if (!manager || !manager->StartARSession())
            {
                // The intro has closed: bring it back as it was, without AR.
                if (now)
                {
                    now->FadeUpUI(nullptr, 1.0f);
                    now->ShowScreen(UIController::ScreenType::LevelIntro);
                }
                if (ToggleARButton* button = self.Get())
                {
                    button->SetToggleOff();
                }
                return;
            }
            if (now)
            {
                // The setup screen is shown from the fade's callback, not beside it, and UI() is
                // asked once more there.
                now->FadeUpUI(
                    []
                    {
                        if (UIController* later = UI())
                        {
                            later->ShowScreen(UIController::ScreenType::ARSetup);
                        }
                    },
                    1.0f);
            }
        });
}

void ToggleARButton::BackToRegularGame()
{
    ARSystemManager* ar = Manager();
    if (!AR::Enabled() || !ar)
    {
        return;
    }
    UIController* ui = UI();
    auto* intro =
        ui ? dynamic_cast<LevelIntroScreen*>(ui->FindScreen(UIController::ScreenType::LevelIntro)) : nullptr;
    if (!intro)
    {
        // With no intro to close, the session ends straight away instead of in the
        // RefreshForDisableAR callback.
        ar->FinishARSession();
        return;
    }
    intro->RefreshForDisableAR(
        []
        {
            // AR may have ended while the intro was closing, so FinishARSession runs only if it is
            // still on.
            if (ARSystemManager* manager = Manager(); manager && manager->AREnabled())
            {
                manager->FinishARSession();
            }
        },
        nullptr);
}

void ToggleARButton::ShowPermissionsRationale()
{
    UIController* ui = UI();
    GameObject* intro = ui ? ui->FindScreenObject(UIController::ScreenType::LevelIntro) : nullptr;
    RectTransform* root = intro ? intro->GetComponent<RectTransform>() : nullptr;
    if (!ui || !root)
    {
        SetToggleOff();
        return;
    }
    Ref<ToggleARButton> self = this;
    ui->ShowPopup(Popups::Type::CameraPermissions, *root, root->AnchoredPosition().x,
                  [self]
                  {
                      if (ToggleARButton* button = self.Get())
                      {
                          button->OnPermissionsRationaleClosed();
                      }
                  });
}

void ToggleARButton::OnPermissionsRationaleClosed()
{
    // The popup hands over no answer, so the status is read afresh; anything but Granted counts as
    // a refusal.
    if (Authorised())
    {
        GoToCalibrationLevel();
    }
    else
    {
        SetToggleOff();
    }
}

} // namespace tw
