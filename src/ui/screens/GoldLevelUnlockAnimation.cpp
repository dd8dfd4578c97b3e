/*
 * Moves the gold level's button, name block and line between their hidden and shown states. Init
 * and Refresh bind the level and settle the state at once; an unlock event only sets
 * m_unlockedSinceLastShow, and a later Show turns that flag into the slide-in. Awake has to run
 * before the first Hide, since it records the x positions that Hide overwrites. m_shouldBeShown
 * holds whether the level itself calls for the button, which keeps the debug option from touching
 * a level that is open anyway.
 */
#include "ui/screens/GoldLevelUnlockAnimation.h"

#include "data/LevelData.h"
#include "debug/DebugOptions.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPolyline.h"

#include <utility>

namespace tw
{

namespace
{
void SetX(const Ref<RectTransform>& rect, float x)
{
    if (RectTransform* r = rect.Get())
    {
        r->SetAnchoredPosition({x, r->AnchoredPosition().y});
    }
}

// The lambdas hold a Ref and look the rect up on each call, so a rect destroyed during the tween
// is passed over.
Tween TweenX(const Ref<RectTransform>& rect, float x, float duration, float delay)
{
    return TweenService::Instance()
        .To(
            [rect]
            {
                const RectTransform* r = rect.Get();
                return r ? r->AnchoredPosition().x : 0.0f;
            },
            [rect](float value) { SetX(rect, value); }, x, duration)
        .SetDelay(delay);
}
} // namespace

void GoldLevelUnlockAnimation::Describe(TypeDescriptor<GoldLevelUnlockAnimation>& d)
{
    d.Field("m_textBlockTransform", &GoldLevelUnlockAnimation::m_textBlockTransform);
}

void GoldLevelUnlockAnimation::Awake()
{
    // These x values are the slide's targets. Read after a Hide they would be OUT_X and
    // TEXT_BLOCK_OUT_X, and the animation would have nowhere to go.
    m_rectTransform = GetGameObject().GetComponent<RectTransform>();
    if (const RectTransform* rect = m_rectTransform.Get())
    {
        m_inX = rect->AnchoredPosition().x;
    }
    if (const RectTransform* block = m_textBlockTransform.Get())
    {
        m_textBlockInX = block->AnchoredPosition().x;
    }
}

void GoldLevelUnlockAnimation::OnDestroy()
{
    KillTweens();
}

// The old connections are dropped first, so events of a previously bound level no longer reach
// this object; with a null level it stays unconnected.
void GoldLevelUnlockAnimation::Subscribe()
{
    m_unlockedConnection.Disconnect();
    m_resetConnection.Disconnect();
    if (!m_levelData)
    {
        return;
    }
    m_unlockedConnection =
        m_levelData->OnLevelUnlocked.Subscribe([this](LevelData&) { m_unlockedSinceLastShow = true; });
    m_resetConnection = m_levelData->OnReset.Subscribe([this] { Hide(); });
}

void GoldLevelUnlockAnimation::Init(std::shared_ptr<LevelData> levelData, UIPolyline* goldLine)
{
    m_levelData = std::move(levelData);
    m_line = goldLine;
    Subscribe();
    // Only the locked or missing level needs work here: m_shouldBeShown starts out true and an
    // open level keeps its present state.
    if (!m_levelData || m_levelData->IsLocked())
    {
        Hide();
        m_shouldBeShown = false;
    }
    m_debugConnection = DebugOptions::Current().OnLockedLevelsCanBeAccessed.Subscribe(
        [this](bool on) { OnLockedLevelsCanBeAccessed(on); });
}

void GoldLevelUnlockAnimation::Refresh(std::shared_ptr<LevelData> levelData)
{
    m_levelData = std::move(levelData);
    Subscribe();
    const bool unlocked = m_levelData && !m_levelData->IsLocked();
    m_shouldBeShown = unlocked;
    // Three cases with the debug option off: an open level without a fresh unlock is shown at
    // once, a fresh unlock is hidden until Show animates it, and a locked level is hidden. With
    // the option on, all three are shown at once.
    if ((unlocked && !m_unlockedSinceLastShow) || DebugOptions::Current().LockedLevelsCanBeAccessed())
    {
        KillTweens();
        SetShown();
    }
    else
    {
        Hide();
    }
}

void GoldLevelUnlockAnimation::Show(float animDelay)
{
    if (!m_unlockedSinceLastShow)
    {
        return;
    }
    RunAnimation(animDelay);
    // Clearing the flag makes the animation run once per unlock; a second Show returns early.
    m_unlockedSinceLastShow = false;
    m_shouldBeShown = true;
}

void GoldLevelUnlockAnimation::SetShown()
{
    GetGameObject().SetActive(true);
    SetX(m_rectTransform, m_inX);
    SetX(m_textBlockTransform, m_textBlockInX);
    if (UIPolyline* line = m_line.Get())
    {
        line->GetGameObject().SetActive(true);
    }
}

void GoldLevelUnlockAnimation::Hide()
{
    // The tweens go first, or a running slide would move the rects back in after they are placed
    // out.
    KillTweens();
    SetX(m_rectTransform, OUT_X);
    SetX(m_textBlockTransform, TEXT_BLOCK_OUT_X);
    if (UIPolyline* line = m_line.Get())
    {
        line->GetGameObject().SetActive(false);
    }
    GetGameObject().SetActive(false);
}

void GoldLevelUnlockAnimation::RunAnimation(float delay)
{
    KillTweens();
    GetGameObject().SetActive(true);
    // The rects are not moved to their out positions here; the slide counts on Hide having left
    // them there.
    m_moveTween = TweenX(m_rectTransform, m_inX, TOTAL_ANIM_TIME, delay);
    // The name block starts together with the button but finishes earlier, after 1.5 * 0.6 = 0.9
    // seconds of the 1.5.
    m_textTween =
        TweenX(m_textBlockTransform, m_textBlockInX, TOTAL_ANIM_TIME * TET_BOX_ANIM_TIME_PROP, delay);
    // The line shows part-way into the slide, when the button has left the main line.
    const Ref<UIPolyline> line = m_line;
    m_lineTween = TweenService::Instance().CreateSequence();
    // The interval includes the delay because the sequence starts now: with a delay of 1 second
    // the line appears after 1 + 1.5 * 0.3 = 1.45 seconds.
    m_lineTween.AppendInterval(delay + TOTAL_ANIM_TIME * LINE_VISIBLE_ANIM_PROP)
        .AppendCallback(
            [line]
            {
                if (UIPolyline* l = line.Get())
                {
                    l->GetGameObject().SetActive(true);
                }
            });
}

void GoldLevelUnlockAnimation::OnLockedLevelsCanBeAccessed(bool on)
{
    // A level that is open in its own right stays as it is, whichever way the option is switched.
    if (m_shouldBeShown)
    {
        return;
    }
    if (on)
    {
        RunAnimation(0.0f);
    }
    else
    {
        Hide();
    }
}

// The handles are also emptied, so Animating() has no old tween to report and a repeated call is
// harmless.
void GoldLevelUnlockAnimation::KillTweens()
{
    m_moveTween.Kill();
    m_textTween.Kill();
    m_lineTween.Kill();
    m_moveTween = {};
    m_textTween = {};
    m_lineTween = {};
}

} // namespace tw
