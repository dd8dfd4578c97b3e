/*
 * Fades the area title and the continues group and slides the button column sideways, driven by a
 * small state machine that Update polls. While the scroller is idle and the screen is not in
 * transition, OUT leads through MOVING_IN to IN; losing that rest sends IN or MOVING_IN through
 * MOVING_OUT to OUT. Move starts the three tweens together, and the completion of the title's
 * tween sets the arrived state. The title text is rewritten from Update and from the area name
 * event.
 */
#include "ui/screens/LevelSelectScreenIdleAnimation.h"

#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "game/GameController.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/screens/LevelSelectScreen.h"
#include "ui/screens/LevelSelectScreenScrollController.h"

namespace tw
{

// The column's x is captured here as its shown position, so construct this while the column stands
// in place. Both targets are computed from this value and not from the current x, so repeated or
// interrupted moves do not add up to a drift.
LevelSelectScreenIdleAnimation::LevelSelectScreenIdleAnimation(
    Text* areaTitleText, RectTransform* buttonsRoot, LevelSelectScreenScrollController& scrollController,
    LevelSelectScreen& levelSelectScreen, CanvasGroup* continuesButton)
    : m_areaTitleText(areaTitleText), m_buttonsRoot(buttonsRoot), m_scrollController(&scrollController),
      m_levelSelectScreen(&levelSelectScreen), m_continuesButton(continuesButton),
      m_buttonsInitialX(buttonsRoot ? buttonsRoot->AnchoredPosition().x : 0.0f)
{
    // The event rewrites the title in whatever state the animation is, so a changed name also
    // reaches a title that is fully shown.
    m_areaNameConnection = LevelAreaData::OnAreaNameRefreshed.Subscribe([this] { RefreshAreaTitleText(); });
}

LevelSelectScreenIdleAnimation::~LevelSelectScreenIdleAnimation()
{
    // The title tween's completion captures this and writes m_state, so it must not run after the
    // object is gone.
    KillTweens();
}

void LevelSelectScreenIdleAnimation::KillTweens()
{
    m_areaTitleTweener.Kill();
    m_buttonsTweener.Kill();
    m_continuesTweener.Kill();
    m_areaTitleTweener = {};
    m_buttonsTweener = {};
    m_continuesTweener = {};
}

// Jumps to the hidden pose without animating. The tweens are killed first, since one still running
// would overwrite the values set here and could later change m_state. Only x is replaced; the
// column keeps its current y.
void LevelSelectScreenIdleAnimation::SetOut()
{
    KillTweens();
    if (Text* title = m_areaTitleText.Get())
    {
        title->SetAlpha(0.0f);
    }
    if (CanvasGroup* continues = m_continuesButton.Get())
    {
        continues->SetAlpha(0.0f);
    }
    if (RectTransform* buttons = m_buttonsRoot.Get())
    {
        buttons->SetAnchoredPosition(
            {m_buttonsInitialX + BUTTONS_OUT_MOVEMENT, buttons->AnchoredPosition().y});
    }
    m_state = OUT;
}

void LevelSelectScreenIdleAnimation::Update()
{
    const LevelSelectScreenScrollController* scroller = m_scrollController.Get();
    const LevelSelectScreen* screen = m_levelSelectScreen.Get();
    if (!scroller || !screen)
    {
        return;
    }
    // Idle turns true only after the scroller's own wait, so a short stop between two drags does
    // not bring the elements back.
    const bool rest = scroller->Idle() && !screen->Transitioning();
    switch (m_state)
    {
    case IN:
    // A fade-in can be turned round at once. MOVING_OUT has no case here, so a fade-out runs to
    // its end and only OUT can start the way back in.
    case MOVING_IN:
        if (!rest)
        {
            MoveOut();
        }
        break;
    case OUT:
        if (rest)
        {
            MoveIn();
        }
        break;
    default:
        break;
    }
    // This tests the state after the switch, so the frame that calls MoveIn still refreshes the
    // title, while the frame that calls MoveOut leaves the old name on the fading text.
    if (m_state == OUT || m_state == MOVING_IN)
    {
        RefreshAreaTitleText();
    }
}

void LevelSelectScreenIdleAnimation::RefreshAreaTitleText()
{
    Text* title = m_areaTitleText.Get();
    const LevelSelectScreenScrollController* scroller = m_scrollController.Get();
    const LevelSelectScreen* screen = m_levelSelectScreen.Get();
    GameController* game = GameController::Instance();
    const GameData* data = game ? game->GetGameData() : nullptr;
    if (!title || !scroller || !screen || !data)
    {
        return;
    }
    const LevelAreaData* area = data->AreaData(screen->Section(), scroller->Page());
    // A page without area data gets an empty title, so the name of the previous area does not
    // linger.
    title->SetText(area ? std::string_view(area->Name()) : std::string_view());
}

void LevelSelectScreenIdleAnimation::MoveOut()
{
    Move(0.0f, m_buttonsInitialX + BUTTONS_OUT_MOVEMENT, MOVING_OUT, OUT);
}

void LevelSelectScreenIdleAnimation::MoveIn()
{
    Move(1.0f, m_buttonsInitialX, MOVING_IN, IN);
}

void LevelSelectScreenIdleAnimation::Move(float alpha, float x, STATE moving, STATE arrived)
{
    // At most one set of tweens drives the elements. Without this, an interrupted fade-in could
    // still complete and set IN during the fade-out.
    KillTweens();
    TweenService& tweens = TweenService::Instance();
    // The accessors capture their own Ref copies and check them on each call, so an element that
    // has gone reads as 0 and is not written.
    const Ref<Text> title = m_areaTitleText;
    // The getter supplies the current alpha, so a reversal continues from where the fade stands:
    // turned round at 0.4, the title goes from 0.4 to 0, still over the full 0.5 s. This tween
    // carries the state change because it lasts longer than the 0.2 s slide of the column.
    m_areaTitleTweener = tweens
                             .To(
                                 [title]
                                 {
                                     const Text* t = title.Get();
                                     return t ? t->Alpha() : 0.0f;
                                 },
                                 [title](float a)
                                 {
                                     if (Text* t = title.Get())
                                     {
                                         t->SetAlpha(a);
                                     }
                                 },
                                 alpha, TEXT_TRANSITION_TIME)
                             .SetEase(Ease::InOutQuad)
                             .OnComplete([this, arrived] { m_state = arrived; });
    const Ref<CanvasGroup> continues = m_continuesButton;
    m_continuesTweener = tweens
                             .To(
                                 [continues]
                                 {
                                     const CanvasGroup* g = continues.Get();
                                     return g ? g->Alpha() : 0.0f;
                                 },
                                 [continues](float a)
                                 {
                                     if (CanvasGroup* g = continues.Get())
                                     {
                                         g->SetAlpha(a);
                                     }
                                 },
                                 alpha, TEXT_TRANSITION_TIME)
                             .SetEase(Ease::InOutQuad);
    const Ref<RectTransform> buttons = m_buttonsRoot;
    m_buttonsTweener = tweens
                           .To(
                               [buttons]
                               {
                                   const RectTransform* b = buttons.Get();
                                   return b ? b->AnchoredPosition().x : 0.0f;
                               },
                               [buttons](float value)
                               {
                                   if (RectTransform* b = buttons.Get())
                                   {
                                       // y is read afresh for each write, so a vertical change
                                       // made elsewhere during the slide is kept.
                                       b->SetAnchoredPosition({value, b->AnchoredPosition().y});
                                   }
                               },
                               x, BUTTON_TRANSITION_TIME)
                           .SetEase(Ease::InOutQuad);
    m_state = moving;
    // With no title there is no fade to wait for, so the state counts as arrived at once even
    // though the column may still be sliding.
    if (!m_areaTitleText)
    {
        m_state = arrived;
    }
}

} // namespace tw
