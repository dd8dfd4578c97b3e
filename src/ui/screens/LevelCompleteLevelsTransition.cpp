/*
 * Builds one transition object for each moving part of the level row and plays them together as
 * one entrance and two different exits. The constructor looks the named children up once; a part
 * that was not found stays null, and later uses test for that. Reset puts the row into its
 * starting pose and belongs before MoveIn, which brings the parts in on staggered delays. MoveOut
 * and MoveOutToLevelSelect are alternative ways off the screen, and what they hide or move is put
 * back by Reset.
 */
#include "ui/screens/LevelCompleteLevelsTransition.h"

#include "debug/DebugOptions.h"
#include "game/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/AlphaTransition.h"
#include "ui/MoveTransition.h"
#include "ui/ScaleTransition.h"
#include "ui/UIExtensions.h"
#include "ui/screens/LevelCompleteLevel.h"
#include "ui/screens/LevelCompleteLevels.h"
#include "ui/screens/MedalPanel.h"
#include "util/SceneObjectExtension.h"

#include <utility>

namespace tw
{

namespace
{
constexpr Ease EASE = Ease::OutQuad;

// A missing child and a child without a T end the same way: one logged error and a null result,
// which the constructor passes on so that just this part is left out.
template <typename T> T* Part(const GameObject& root, std::string_view name, bool recursive)
{
    GameObject* child = SceneObjectExtension::FindChild(root, name, recursive);
    T* part = child ? child->GetComponent<T>() : nullptr;
    if (part == nullptr)
    {
        Log::Error(Concat(root.Name(), ": the level row has no \"", name,
                          "\"; its part of the transition is skipped"));
    }
    return part;
}

std::unique_ptr<MoveTransition> MakeMove(RectTransform* rect, float x, float y)
{
    return rect ? std::make_unique<MoveTransition>(*rect, x, y, true) : nullptr;
}
} // namespace

LevelCompleteLevelsTransition::LevelCompleteLevelsTransition(LevelCompleteLevels& levels)
{
    const GameObject& row = levels.GetGameObject();
    Graphic* mainLine = Part<Graphic>(row, "Line", false);
    m_levelsMoveRoot = Part<RectTransform>(row, "Levels", false);
    m_goldLine = Part<Graphic>(row, "GoldLine", true);
    m_goldLevel = Part<LevelCompleteLevel>(row, "Level5", true);
    // A copy of the row's list as it stands now; entries the row gains later would have no
    // transitions here.
    m_levels = levels.Levels();

    m_mainLine = MakeMove(mainLine ? mainLine->GetRectTransform() : nullptr, 0.0f, MAIN_LINE_OUT);
    m_goldLineTransition =
        MakeMove(m_goldLine ? m_goldLine->GetRectTransform() : nullptr, GOLD_LINE_OUT, 0.0f);
    m_levelsMoveTransition = MakeMove(m_levelsMoveRoot.Get(), 0.0f, LEVELS_OUT);
    m_goldLevelTransition =
        MakeMove(m_goldLevel ? m_goldLevel->GetGameObject().GetComponent<RectTransform>() : nullptr,
                 GOLD_LEVEL_OUT, 0.0f);
    // Both vectors get one element per entry, null included, because Reset and MoveOut index them
    // by position in m_levels. Skipping an entry without a rect or a medal group would pair later
    // entries with the wrong transitions and let those loops read past the end.
    for (const Ref<LevelCompleteLevel>& entry : m_levels)
    {
        LevelCompleteLevel* e = entry.Get();
        RectTransform* rect = e ? e->GetGameObject().GetComponent<RectTransform>() : nullptr;
        m_levelScaleTransitions.push_back(rect ? std::make_unique<ScaleTransition>(*rect, 0.0f) : nullptr);
        MedalPanel* medal = e ? e->GetMedalPanel() : nullptr;
        CanvasGroup* group = medal ? medal->GetGameObject().GetComponent<CanvasGroup>() : nullptr;
        m_levelAlphaTransitions.push_back(group ? std::make_unique<AlphaTransition>(*group, -1.0f) : nullptr);
    }
}

LevelCompleteLevelsTransition::~LevelCompleteLevelsTransition()
{
    m_levelsRootTween.Kill();
}

void LevelCompleteLevelsTransition::Reset()
{
    // The flight to the level select writes the same anchored position as the entries root's move
    // transition, so it has to stop before SetOut; a later update of it would overwrite the
    // starting position.
    m_levelsRootTween.Kill();
    for (MoveTransition* move : {m_mainLine.get(), m_goldLineTransition.get(), m_levelsMoveTransition.get(),
                                 m_goldLevelTransition.get()})
    {
        if (move)
        {
            move->SetOut();
        }
    }
    // MoveOut fades this line to 0 when it has left, and MoveIn does so for a closed gold run;
    // both also deactivate the gold entry, which is switched back on below.
    if (Graphic* goldLine = m_goldLine.Get())
    {
        goldLine->SetAlpha(1.0f);
    }
    for (size_t i = 0; i < m_levels.size(); ++i)
    {
        if (m_levelScaleTransitions[i])
        {
            m_levelScaleTransitions[i]->SetIn();
        }
        if (m_levelAlphaTransitions[i])
        {
            m_levelAlphaTransitions[i]->SetIn();
        }
    }
    if (LevelCompleteLevel* gold = m_goldLevel.Get())
    {
        gold->GetGameObject().SetActive(true);
    }
}

// The parts overlap by fractions of the duration. With duration 1 and delay 0.2 the entries root
// moves from 0.2 to 0.7, the main line from 0.7 to 1.2 and the gold parts from 0.95 to 1.2, so the
// last two arrive together, at the moment `onComplete` is due.
void LevelCompleteLevelsTransition::MoveIn(float duration, float delay, Callback onComplete)
{
    const float d = duration;
    if (m_mainLine)
    {
        m_mainLine->MoveIn(d / 2.0f, d / 2.0f + delay, nullptr, EASE);
    }
    if (m_levelsMoveTransition)
    {
        m_levelsMoveTransition->MoveIn(d / 2.0f, delay, nullptr, EASE);
    }
    const LevelCompleteLevel* gold = m_goldLevel.Get();
    // A missing gold entry counts as closed, so its line is hidden too, unless the debug option
    // opens locked levels.
    if ((gold && !gold->LockedAtLevelStart()) || DebugOptions::Current().LockedLevelsCanBeAccessed())
    {
        for (MoveTransition* move : {m_goldLineTransition.get(), m_goldLevelTransition.get()})
        {
            if (move)
            {
                move->MoveIn(d / 4.0f, 0.75f * d + delay, nullptr, EASE);
            }
        }
    }
    else
    {
        // A gold run still closed when the level started stays out, and out of sight with its line.
        if (LevelCompleteLevel* closed = m_goldLevel.Get())
        {
            closed->GetGameObject().SetActive(false);
        }
        if (Graphic* goldLine = m_goldLine.Get())
        {
            goldLine->SetAlpha(0.0f);
        }
    }
    // Scheduled by a timer and not hung on one of the moves, so it still comes when parts of the
    // row are missing.
    if (onComplete)
    {
        Timer::DelayedCall(d + delay, std::move(onComplete));
    }
}

void LevelCompleteLevelsTransition::MoveOut(float duration, const LevelCompleteLevel* levelToTransitionTo)
{
    const float d = duration;
    if (m_mainLine)
    {
        m_mainLine->MoveOut(0.75f * d, 0.0f, nullptr, EASE);
    }
    if (m_goldLineTransition)
    {
        // The callback holds its own Ref and not `this`, and tests it when it runs, so it does not
        // depend on this object still being there.
        const Ref<Graphic> goldLine = m_goldLine;
        m_goldLineTransition->MoveOut(
            d / 4.0f, 0.0f,
            [goldLine]
            {
                if (Graphic* line = goldLine.Get())
                {
                    line->SetAlpha(0.0f);
                }
            },
            EASE);
    }
    // When the gold run is the level being opened, its entry must stay in place and active.
    if (m_goldLevelTransition && m_goldLevel.Get() != levelToTransitionTo)
    {
        const Ref<LevelCompleteLevel> gold = m_goldLevel;
        m_goldLevelTransition->MoveOut(
            d / 4.0f, 0.0f,
            [gold]
            {
                if (LevelCompleteLevel* g = gold.Get())
                {
                    g->GetGameObject().SetActive(false);
                }
            },
            EASE);
    }
    for (size_t i = 0; i < m_levels.size(); ++i)
    {
        // The medal fades on the target entry as well; the test against `levelToTransitionTo`
        // covers just the scaling.
        if (m_levelAlphaTransitions[i])
        {
            m_levelAlphaTransitions[i]->MoveOut(d / 2.0f, d / 4.0f, nullptr, EASE);
        }
        LevelCompleteLevel* entry = m_levels[i].Get();
        if (m_levelScaleTransitions[i] && entry != levelToTransitionTo)
        {
            m_levelScaleTransitions[i]->MoveOut(0.75f * d, d / 4.0f, nullptr, EASE);
        }
        if (entry)
        {
            entry->CompleteCursorAnim(d);
        }
    }
}

// With duration 1 the main line is gone at 0.3, and the entries then fly from 0.3 to 1.
void LevelCompleteLevelsTransition::MoveOutToLevelSelect(float duration, const Vector2& targetPos,
                                                         const CanvasScaler& canvasScaler,
                                                         Callback onComplete)
{
    const float d = duration;
    if (m_mainLine)
    {
        m_mainLine->MoveOut(0.3f * d, 0.0f, nullptr, EASE);
    }
    RectTransform* root = m_levelsMoveRoot.Get();
    // With no root to move, the callback still comes after the full duration, so the caller's next
    // step is not lost.
    if (root == nullptr)
    {
        if (onComplete)
        {
            Timer::DelayedCall(d, std::move(onComplete));
        }
        return;
    }
    // The offset from where the entries are to where the level select shows them, in canvas
    // space, taken into the entries root's parent frame.
    const Vector2 from = UIExtensions::CanvasSpacePosition(*root, canvasScaler);
    // Converted as a direction, not as a point, so the canvas position does not enter the offset.
    // With a canvas scale of 0.5 and no rotation, an offset of (100, -50) becomes (50, -25) in
    // world space, and a parent of the same scale turns it back into (100, -50).
    const Vector3 world = canvasScaler.GetTransform().TransformVector(
        Vector3(targetPos.x - from.x, targetPos.y - from.y, 0.0f));
    const Transform* parent = root->GetTransform().Parent();
    const Vector3 local = parent ? parent->WorldToLocalMatrix().MultiplyVector(world) : world;
    const Ref<RectTransform> rootRef(root);
    // An earlier flight would go on writing the same position as the new one.
    m_levelsRootTween.Kill();
    m_levelsRootTween = TweenService::Instance()
                            .To(
                                [rootRef]
                                {
                                    const RectTransform* r = rootRef.Get();
                                    return r ? r->AnchoredPosition() : Vector2();
                                },
                                [rootRef](const Vector2& p)
                                {
                                    if (RectTransform* r = rootRef.Get())
                                    {
                                        r->SetAnchoredPosition(p);
                                    }
                                },
                                root->AnchoredPosition() + Vector2(local.x, local.y), 0.7f * d)
                            .SetDelay(0.3f * d)
                            .SetEase(EASE)
                            .OnComplete(
                                [onComplete = std::move(onComplete)]
                                {
                                    // Callers may pass no callback, and calling an empty
                                    // std::function throws.
                                    if (onComplete)
                                    {
                                        onComplete();
                                    }
                                });
}

} // namespace tw
