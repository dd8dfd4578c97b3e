/*
 * Takes one tutorial panel at a time through its fades and waits, then gives control back through
 * a stored callback. ShowNextTutorial starts the chain, the fade's completion and a delayed call
 * move m_state on, and Update starts the fade out once the panel reports complete. Finish ends
 * both completed showings and requests that cannot be shown. Each showing has a number in
 * m_showCount, which lets a late delayed call notice that its showing is over. The highlight
 * camera is switched on and off with the colour-change panel alone.
 */
#include "tutorials/Tutorials.h"

#include "game/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "tutorials/ButtonTutorial.h"
#include "tutorials/ColourTutorial.h"
#include "tutorials/MessageTutorial.h"
#include "tutorials/RenderTutorialTexture.h"

namespace tw
{

namespace
{
using Type = TutorialData::Type;

// Null when the camera was not created, so callers carry on without the highlight.
RenderTutorialTexture* TextureCamera()
{
    return RenderTutorialTexture::HasInstance() ? RenderTutorialTexture::Instance() : nullptr;
}
} // namespace

void Tutorials::Describe(TypeDescriptor<Tutorials>& d)
{
    d.Field("m_redButtonTutorial", &Tutorials::m_redButtonTutorial);
    d.Field("m_blueButtonTutorial", &Tutorials::m_blueButtonTutorial);
    d.Field("m_powerTutorial", &Tutorials::m_powerTutorial);
    d.Field("m_colourTutorial", &Tutorials::m_colourTutorial);
    d.Field("m_colourReminderTutorial", &Tutorials::m_colourReminderTutorial);
}

void Tutorials::Awake()
{
    // The slot is the numeric value of the type, which is how Get finds a panel again. A new type
    // needs its own line here, or Get returns null for it.
    m_tutorials[static_cast<size_t>(Type::RedButton)] = m_redButtonTutorial.Get();
    m_tutorials[static_cast<size_t>(Type::BlueButton)] = m_blueButtonTutorial.Get();
    m_tutorials[static_cast<size_t>(Type::Power)] = m_powerTutorial.Get();
    m_tutorials[static_cast<size_t>(Type::ColourChange)] = m_colourTutorial.Get();
    m_tutorials[static_cast<size_t>(Type::ColourChangeReminder)] = m_colourReminderTutorial.Get();
    m_canvasGroup = GetGameObject().GetComponent<CanvasGroup>();
    // Must follow the assignments above: Reset walks m_tutorials and would find no panel to
    // initialise or hide.
    Reset();
}

void Tutorials::OnDestroy()
{
    // The fade's callbacks hold a plain pointer to this component, so the tween must not outlive
    // it.
    m_fade.Kill();
}

Tutorial* Tutorials::Get(Type type) const
{
    const auto index = static_cast<size_t>(type);
    // A type outside the array, such as the initial NumTutorialTypes, gives null just as an empty
    // slot does.
    return index < m_tutorials.size() ? m_tutorials[index].Get() : nullptr;
}

void Tutorials::Reset()
{
    // Stopped first, so that no completion handler of the old fade moves m_state on after the
    // reset.
    m_fade.Kill();
    // A delayed call still pending carries the old number and will do nothing when it fires.
    ++m_showCount;
    GetGameObject().SetActive(false);
    for (const Ref<Tutorial>& ref : m_tutorials)
    {
        if (Tutorial* tutorial = ref.Get())
        {
            tutorial->Initialise();
            tutorial->Hide();
        }
    }
    m_state = STATE::OUT;
}

void Tutorials::ShowNextTutorial(TutorialData* tutorialsData, LevelCameras* cameras, float duration,
                                 Action onTutorialComplete)
{
    if (m_state != STATE::OUT)
    {
        // A level restarted over a showing tutorial: that one closes without counting.
        m_fade.Kill();
        ++m_showCount;
        if (Tutorial* shown = Get(m_showing))
        {
            shown->Hide();
        }
        if (m_showing == Type::ColourChange)
        {
            if (RenderTutorialTexture* texture = TextureCamera())
            {
                texture->EnableRendering(false);
            }
        }
        m_state = STATE::OUT;
    }
    m_tutorialsData = tutorialsData;
    m_onTutorialComplete = std::move(onTutorialComplete);
    m_duration = duration;
    m_showing = tutorialsData ? tutorialsData->NextTutorial() : Type::AllTutorialsComplete;
    Tutorial* tutorial = Get(m_showing);
    if (!tutorial)
    {
        Log::Error(Concat(GetGameObject().Name(), ": no tutorial ", TutorialData::TypeName(m_showing),
                          " to show; play starts"));
        // Passing false keeps the progress in place but still runs the callback, so the level is
        // not left waiting.
        Finish(false);
        return;
    }
    GetGameObject().SetActive(true);
    if (m_showing == Type::ColourChange)
    {
        if (RenderTutorialTexture* texture = TextureCamera())
        {
            texture->EnableRendering(true);
        }
    }
    tutorial->Show(cameras);
    if (m_showing == Type::ColourChange && !m_colourTutorial->HasTarget())
    {
        // It could never complete: play starts, and the tutorial stays next for a level that has one.
        Log::Warning(Concat("the level has no \"", m_colourTutorial->TargetName(),
                            "\" with an element to recolour; the colour tutorial is skipped"));
        // Undoes the steps taken above (panel, camera, root) before Finish, so the callback runs
        // with nothing left on screen.
        tutorial->Hide();
        if (RenderTutorialTexture* texture = TextureCamera())
        {
            texture->EnableRendering(false);
        }
        GetGameObject().SetActive(false);
        Finish(false);
        return;
    }
    // FadeTo starts from the group's present alpha, so without this a group left at 1 would have
    // nothing to fade in.
    SetGroupAlpha(0.0f);
    m_state = STATE::FADING_IN;
    // The handler carries this showing's own number. With a duration of 3 s the fade takes 0.15 *
    // 3 = 0.45 s.
    const int showing = ++m_showCount;
    FadeTo(1.0f, FADE_FRACTION * duration, [this, showing] { HandleFadeInComplete(showing); });
}

void Tutorials::HandleFadeInComplete(int showing)
{
    m_state = STATE::IN;
    // With a duration of 3 s this waits 2.1 s. The delayed call is not cancelled when a showing
    // ends, so it holds a Ref instead of a plain pointer and checks both number and state before
    // it acts.
    Timer::DelayedCall(SHOW_FRACTION * m_duration,
                       [self = Ref<Tutorials>(this), showing]
                       {
                           if (Tutorials* tutorials = self.Get(); tutorials &&
                                                                  tutorials->m_showCount == showing &&
                                                                  tutorials->m_state == STATE::IN)
                           {
                               tutorials->m_state = STATE::WAITING_TO_FADE_OUT;
                           }
                       });
}

void Tutorials::Update()
{
    // The panel is asked only in this state. A tap recorded earlier is not lost, since the message
    // keeps it until its next Show.
    if (m_state != STATE::WAITING_TO_FADE_OUT)
    {
        return;
    }
    const Tutorial* tutorial = Get(m_showing);
    if (!tutorial || !tutorial->IsComplete())
    {
        return;
    }
    // Set before the fade starts, so the next Update does not begin a second one.
    m_state = STATE::FADING_OUT;
    FadeTo(0.0f, FADE_FRACTION * m_duration, [this] { HandleFadeOutComplete(); });
}

void Tutorials::HandleFadeOutComplete()
{
    if (Tutorial* tutorial = Get(m_showing))
    {
        tutorial->Hide();
    }
    GetGameObject().SetActive(false);
    if (m_showing == Type::ColourChange)
    {
        if (RenderTutorialTexture* texture = TextureCamera())
        {
            texture->EnableRendering(false);
        }
    }
    Finish(true);
}

void Tutorials::Finish(bool advance)
{
    m_state = STATE::OUT;
    if (advance && m_tutorialsData)
    {
        // Advanced before the callback runs, so a callback that asks for the next tutorial gets
        // the following one.
        m_tutorialsData->MoveToNextTutorial();
    }
    // Moved out and cleared before the call, because the callback may call ShowNextTutorial, which
    // stores a new one. m_state is already OUT, so such a request is not taken for a replacement.
    Action done = std::move(m_onTutorialComplete);
    m_onTutorialComplete = nullptr;
    if (done)
    {
        done();
    }
}

void Tutorials::TapMessage()
{
    // Taps count in every state but OUT, the fades included.
    if (m_state == STATE::OUT)
    {
        return;
    }
    // The cast gives null for the other kinds of tutorial and for a missing panel, so those taps
    // are ignored.
    if (auto* message = dynamic_cast<MessageTutorial*>(Get(m_showing)))
    {
        message->Tap();
    }
}

int Tutorials::TapCount() const
{
    int taps = 0;
    // These are the two message panels; a missing one adds 0, so 2 taps on one and 1 on the other
    // give 3.
    for (const MessageTutorial* message : {m_powerTutorial.Get(), m_colourReminderTutorial.Get()})
    {
        taps += message ? message->TapCount() : 0;
    }
    return taps;
}

void Tutorials::FadeTo(float alpha, float seconds, Action onComplete)
{
    // There is one fade at a time, and a new one goes on from the alpha the old one had reached.
    m_fade.Kill();
    m_fade = TweenService::Instance()
                 .Value(GroupAlpha(), alpha, seconds, [this](float value) { SetGroupAlpha(value); })
                 .SetTarget(this)
                 .OnComplete(std::move(onComplete));
}

float Tutorials::GroupAlpha() const
{
    const CanvasGroup* group = m_canvasGroup.Get();
    // Without a group the alpha reads 1 and setting it does nothing, yet the tween is still
    // started, since its completion is what moves the states on.
    return group ? group->Alpha() : 1.0f;
}

void Tutorials::SetGroupAlpha(float alpha)
{
    if (CanvasGroup* group = m_canvasGroup.Get())
    {
        group->SetAlpha(alpha);
    }
}

} // namespace tw
