#pragma once

#include "ar/ARSetupScreenTransition.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/GameScreen.h"

#include <memory>

namespace tw
{

class Button;
class CanvasGroup;
class Flipbook;
class Image;
class Text;

// The AR setup screen (ScreenType::ARSetup) over the camera image: the level's marker is placed on
// the first floor found, the player drags, pinches and twists it into place, and Done keeps the
// placement and returns to the level intro in AR mode; Back leaves AR mode. A hint explains what to
// do while no floor has been found.
class ARSetupScreen : public GameScreen
{
public:
    static constexpr float SHOW_TRANSITION_DURATION = 0.5f;
    static constexpr const char* AR_SETUP_HINT = "AR_SETUP_HINT";
    static constexpr const char* AR_SETUP_HINT_2 = "AR_SETUP_HINT_2";

    void Show() override;
    void OnBackPressed();
    void OnDonePressed();
    void BackToLevel(bool finishARSession);
    void DisableARSetup();
    void HasValidLocationChanged(bool value);
    // True from Show until the setup is given up or done.
    bool SetupRunning() const { return m_setupRunning; }
    // The hint panel, its text and its scanning animation.
    Flipbook* ScanHint() const;
    CanvasGroup* HintPanel() const;
    Text* HintText() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<ARSetupScreen>& d);

private:
    Routine HintManagement();
    void FadeGroup(CanvasGroup* group, float alpha, float duration, std::function<void()> onComplete);
    void BuildTransition();
    // Leaves the setup at once (AR mode was ended elsewhere, or the setup cannot run).
    void Abandon();

    Ref<Text> m_hintText;
    Ref<Image> m_backImage;
    Ref<Image> m_fade;
    Ref<Button> m_doneButton;
    Ref<Button> m_backButton;
    float m_delayUntilFirstMessage = 0.5f;
    float m_delayUntilSecondMessage = 2.0f;
    Ref<CanvasGroup> m_hintMainContainer;
    Ref<CanvasGroup> m_hintTextContainer;
    Ref<Flipbook> m_flipbook;
    std::unique_ptr<ARSetupScreenTransition> m_transition;
    bool m_setupRunning = false;
    bool m_leaving = false;
    ScopedConnection m_validConnection;
    ScopedConnection m_arConnection;
    ScopedConnection m_doneConnection;
    ScopedConnection m_backConnection;
    RoutineHandle m_hints;
};

} // namespace tw
