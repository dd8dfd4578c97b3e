#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class Button;
class GameObject;
class RateBox;
class Text;

// The rating prompt's dialog: the window the RateBox on the same object asks the player with. It
// sits on the prompt's own canvas, above the UI, and is hidden until the RateBox raises OnShow.
// Its title, message and the rate, later and reject buttons' labels are the RateBox's texts, which
// RateBoxLocalization sets when the prompt is created; the dialog takes them once, on its first
// frame, so a later change of language does not change them. The buttons answer Rate, Later and
// Reject; the back action answers Later. Rating opens nothing outside the game on this platform.
class RatingPromptDialog : public Component
{
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsShowing() const;

    static void Describe(TypeDescriptor<RatingPromptDialog>& d);

private:
    void Show();
    void Hide();
    bool HandleBackPressed();

    Ref<GameObject> m_dialog;
    Ref<Text> m_titleText;
    Ref<Text> m_messageText;
    Ref<Text> m_rateText;
    Ref<Text> m_laterText;
    Ref<Text> m_rejectText;
    Ref<Button> m_rateButton;
    Ref<Button> m_laterButton;
    Ref<Button> m_rejectButton;
    Ref<RateBox> m_rateBox;
    ScopedConnection m_showConnection;
    ScopedConnection m_hideConnection;
    ScopedConnection m_rateConnection;
    ScopedConnection m_laterConnection;
    ScopedConnection m_rejectConnection;
};

} // namespace tw
