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

namespace tw
{

namespace
{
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
        InitialPermissionRequest();
    }
}

void ToggleARButton::InitialPermissionRequest()
{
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
        toggle->SetIsOn(false);
    }
}

void ToggleARButton::GoToCalibrationLevel()
{
    UIController* ui = UI();
    ARSystemManager* ar = Manager();
    if (!ui || !ar)
    {
        SetToggleOff();
        return;
    }
    // The intro's own closing comes with the level intro screen; here the fade hides the switch.
    Ref<ToggleARButton> self = this;
    ui->FadeDownUI(
        [self]
        {
            UIController* now = UI();
            ARSystemManager* manager = Manager();
            if (!manager || !manager->StartARSession())
            {
                if (now)
                {
                    now->FadeUpUI(nullptr, 1.0f);
                }
                if (ToggleARButton* button = self.Get())
                {
                    button->SetToggleOff();
                }
                return;
            }
            if (now)
            {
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
        },
        0.5f);
}

void ToggleARButton::BackToRegularGame()
{
    ARSystemManager* ar = Manager();
    if (!AR::Enabled() || !ar)
    {
        return;
    }
    ar->FinishARSession();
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
