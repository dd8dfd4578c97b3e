#pragma once

#include "data/TutorialData.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"

#include <array>
#include <functional>

namespace tw
{

class ButtonTutorial;
class CanvasGroup;
class ColourTutorial;
class LevelCameras;
class MessageTutorial;
class Tutorial;

// The five introductory tutorials, on the HUD. When a level's countdown ends with a tutorial
// pending, the HUD hands the request to ShowNextTutorial, which shows the tutorial the progress
// names next and calls the level back once the player has done what it asks.
//
// States, for a showing with duration d (the level passes 3 s):
//   OUT → ShowNextTutorial → FADING_IN (group alpha 0 → 1 over 0.15 d, game time)
//   → IN (0.7 d more, real time) → WAITING_TO_FADE_OUT (until the tutorial reports complete)
//   → FADING_OUT (alpha → 0 over 0.15 d) → OUT: the tutorial is hidden, the progress advances and
//   is stored, and the level's callback runs once.
// So a tutorial closes 0.85 d after it started at the earliest, however early the player acts.
// A level left while a tutorial shows leaves the progress where it was.
//
// The tutorial root is this component's own object: active only while a tutorial shows.
class Tutorials : public Component
{
public:
    enum class STATE
    {
        FADING_IN,
        IN,
        WAITING_TO_FADE_OUT,
        FADING_OUT,
        OUT,
        NUM_STATES,
        INVALID_STATE = NUM_STATES
    };
    using Action = std::function<void()>;

    static constexpr float FADE_FRACTION = 0.15f;
    static constexpr float SHOW_FRACTION = 0.7f;

    static void Describe(TypeDescriptor<Tutorials>& d);

    // Shows tutorial `tutorialsData.NextTutorial()` and calls `onTutorialComplete` once it has
    // been done and faded out. A request with nothing to show (every tutorial done, a panel the
    // content lacks, a colour tutorial whose level has no target) logs one line and calls back at
    // once, leaving the progress as it was. A request while another tutorial shows replaces it
    // (the earlier callback is dropped).
    void ShowNextTutorial(TutorialData* tutorialsData, LevelCameras* cameras, float duration,
                          Action onTutorialComplete);
    // Deactivates the root and initialises and hides all five tutorials.
    void Reset();

    STATE State() const { return m_state; }
    // The tutorial that shows (or last showed), or NumTutorialTypes.
    TutorialData::Type Showing() const { return m_showing; }
    Tutorial* Get(TutorialData::Type type) const;
    // Taps the message tutorial that shows, if any (the tap control's action, for scripted input).
    void TapMessage();
    // Message taps so far this run, for the replay recorder.
    int TapCount() const;

    void Awake() override;
    // Closes the tutorial once it may close and is complete.
    void Update() override;
    void OnDestroy() override;

private:
    void FadeTo(float alpha, float seconds, Action onComplete);
    void HandleFadeInComplete(int showing);
    void HandleFadeOutComplete();
    void Finish(bool advance);
    float GroupAlpha() const;
    void SetGroupAlpha(float alpha);

    Ref<ButtonTutorial> m_redButtonTutorial;
    Ref<ButtonTutorial> m_blueButtonTutorial;
    Ref<MessageTutorial> m_powerTutorial;
    Ref<ColourTutorial> m_colourTutorial;
    Ref<MessageTutorial> m_colourReminderTutorial;
    std::array<Ref<Tutorial>, static_cast<size_t>(TutorialData::Type::NumTutorialTypes)> m_tutorials;
    Ref<CanvasGroup> m_canvasGroup;
    STATE m_state = STATE::OUT;
    TutorialData* m_tutorialsData = nullptr;
    Action m_onTutorialComplete;
    float m_duration = 0.0f;
    TutorialData::Type m_showing = TutorialData::Type::NumTutorialTypes;
    Tween m_fade;
    int m_showCount = 0; // a wait left over from an earlier showing does not cut a later one short
};

} // namespace tw
