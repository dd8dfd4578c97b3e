/*
 * Finds the result screen's animated children by name once, wraps each in a transition object, and
 * plays them in groups for the entrance and the two ways out. The entrance has two halves: texts,
 * medal and row come first, and the row's completion callback starts the second, which lands or
 * fades the medal and slides the buttons in. Delays and durations are fractions of one total, so a
 * sequence stretches as a whole. Reset undoes an earlier run, zoom included, so a repeated
 * entrance needs it first. Each exit still runs its callback after the full duration when it lacks
 * the pieces to animate.
 */
#include "ui/screens/LevelCompleteScreenTransition.h"

#include "game/SRResources.h"
#include "game/Timer.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/AlphaTransition.h"
#include "ui/MatchTransition.h"
#include "ui/MoveTransition.h"
#include "ui/ScaleTransition.h"
#include "ui/UICachePosition.h"
#include "ui/UIExtensions.h"
#include "ui/screens/LevelCompleteLevel.h"
#include "ui/screens/LevelCompleteLevels.h"
#include "ui/screens/LevelCompleteLevelsTransition.h"
#include "ui/screens/MedalPanel.h"
#include "util/SceneObjectExtension.h"

#include <utility>

namespace tw
{

namespace
{
constexpr Ease EASE = Ease::OutQuad;
// Without the intro's circle the entry zooms to this many times its size, onto the centre.
constexpr float FALLBACK_ZOOM = 3.0f;

// A null root returns null without logging, so a missing "TransitionRoot" gives one error and not
// another for each child sought below it.
GameObject* Child(const GameObject* root, std::string_view name, bool recursive)
{
    if (root == nullptr)
    {
        return nullptr;
    }
    GameObject* child = SceneObjectExtension::FindChild(*root, name, recursive);
    if (child == nullptr)
    {
        Log::Error(Concat(root->Name(), ": no \"", name,
                          "\" below it; its part of the screen's transition is skipped"));
    }
    return child;
}

// Passing null through lets a lookup and a component request be nested in one expression. The
// caller can't tell a missing child from a missing component; only the former is logged.
template <typename T> T* ComponentOf(GameObject* object)
{
    return object ? object->GetComponent<T>() : nullptr;
}

// Gives null when the object or its RectTransform is absent. MoveIn and MoveOut below accept that
// null, so their callers need no check of their own.
std::unique_ptr<MoveTransition> MakeMove(GameObject* object, float x)
{
    RectTransform* rect = ComponentOf<RectTransform>(object);
    return rect ? std::make_unique<MoveTransition>(*rect, x, 0.0f, true) : nullptr;
}

void MoveIn(const std::unique_ptr<MoveTransition>& move, float duration, float delay)
{
    if (move)
    {
        move->MoveIn(duration, delay, nullptr, EASE);
    }
}

void MoveOut(const std::unique_ptr<MoveTransition>& move, float duration)
{
    if (move)
    {
        move->MoveOut(duration, 0.0f, nullptr, EASE);
    }
}
} // namespace

// Whatever isn't found leaves its member null, and each later use tests for that. The time text is
// sought below the title, so it travels with the title and adds its own move on top.
LevelCompleteScreenTransition::LevelCompleteScreenTransition(GameObject& screen,
                                                             UICachePosition* levelSelectLevels,
                                                             CanvasScaler& scaler)
    : m_canvasScaler(&scaler), m_levelSelectLevels(levelSelectLevels)
{
    if (Image* background = ComponentOf<Image>(Child(&screen, "Background", true)))
    {
        m_background = std::make_unique<AlphaTransition>(*background, -1.0f);
    }
    if (Image* transitionBackground = ComponentOf<Image>(Child(&screen, "TransitionBackground", true)))
    {
        // Done before the transition is built, so it is built on an opaque image whatever alpha
        // the scene gave it.
        transitionBackground->SetAlpha(1.0f);
        m_transitionBackground = std::make_unique<AlphaTransition>(*transitionBackground, -1.0f);
    }
    GameObject* root = Child(&screen, "TransitionRoot", false);
    m_transitionRoot = ComponentOf<RectTransform>(root);
    m_leftButtons = MakeMove(Child(root, "LeftButtons", false), LEFT_BUTTONS_OUT);
    m_nextLevelButton = MakeMove(Child(root, "NextLevelButton", false), NEXT_BUTTON_OUT);
    GameObject* title = Child(root, "LevelCompleteText", false);
    m_title = MakeMove(title, TITLE_OUT);
    m_time = MakeMove(Child(title, "TimeText", false), TIME_OUT);

    GameObject* medal = Child(root, "CurrentMedalPanel", false);
    m_bigMedal = ComponentOf<MedalPanel>(medal);
    if (CanvasGroup* group = ComponentOf<CanvasGroup>(medal))
    {
        m_bigMedalAlpha = std::make_unique<AlphaTransition>(*group, -1.0f);
    }
    if (RectTransform* rect = ComponentOf<RectTransform>(medal))
    {
        // Scale, fade and flight are separate transitions on the same medal object, so each has
        // its own timing: the first two bring the medal in, the last carries it to the row.
        m_bigMedalScale = std::make_unique<ScaleTransition>(*rect, MEDAL_OUT);
        m_bigMedalMove = std::make_unique<MatchTransition>(*rect, scaler);
    }
    m_levels = ComponentOf<LevelCompleteLevels>(Child(root, "LevelProgression", false));
    if (LevelCompleteLevels* levels = m_levels.Get())
    {
        m_levelsTransition = std::make_unique<LevelCompleteLevelsTransition>(*levels);
    }
}

LevelCompleteScreenTransition::~LevelCompleteScreenTransition()
{
    // The zoom tweens are run by the tween service, so they must be ended here or they could
    // outlive this object.
    KillRootTweens();
}

void LevelCompleteScreenTransition::KillRootTweens()
{
    m_rootMoveTween.Kill();
    m_rootScaleTween.Kill();
}

void LevelCompleteScreenTransition::Reset()
{
    // Must come first: a zoom still running would write its own position and scale over the values
    // set at the end of this method.
    KillRootTweens();
    for (AlphaTransition* alpha : {m_background.get(), m_transitionBackground.get()})
    {
        if (alpha)
        {
            alpha->SetOut();
        }
    }
    for (MoveTransition* move : {m_leftButtons.get(), m_nextLevelButton.get(), m_title.get(), m_time.get()})
    {
        if (move)
        {
            move->SetOut();
        }
    }
    if (m_bigMedalMove)
    {
        m_bigMedalMove->SetOut();
    }
    if (m_bigMedalScale)
    {
        m_bigMedalScale->SetOut();
    }
    if (m_bigMedalAlpha)
    {
        m_bigMedalAlpha->SetOut();
    }
    if (m_levelsTransition)
    {
        m_levelsTransition->Reset();
    }
    // DoIntroScreenTransition leaves the root shifted and scaled. Without this the next entrance
    // would play enlarged and off its place.
    if (RectTransform* root = m_transitionRoot.Get())
    {
        root->SetAnchoredPosition({0.0f, 0.0f});
        root->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

void LevelCompleteScreenTransition::DoPostLevelTransition(float duration, const LevelData& level,
                                                          LevelData::Medal oldMedal,
                                                          LevelData::Medal newMedal)
{
    // With d = 2 the background takes the full 2 s, the title runs from 0 to 0.5 s, the time from
    // 0.2 to 0.7, the medal fades in from 0.2 to 0.4 and scales from 0.2 to 1.0, and the row moves
    // from 0.5 to 1.3.
    const float d = duration;
    if (MedalPanel* big = m_bigMedal.Get())
    {
        big->Reset(true, newMedal);
    }
    if (m_background)
    {
        m_background->MoveIn(d, 0.0f, nullptr, EASE);
    }
    MoveIn(m_title, d / 4.0f, 0.0f);
    MoveIn(m_time, d / 4.0f, 0.1f * d);

    Ref<LevelCompleteLevel> target;
    // Needs the Medal values to be ordered from worst to best. An equal or lesser medal leaves the
    // target empty, as does a level the row can't find, and the second half then fades the big
    // medal where it is.
    if (oldMedal < newMedal && m_levels)
    {
        target = m_levels->FindLevel(&level);
        // The entry's own medal stays hidden until the big one lands on it.
        if (LevelCompleteLevel* entry = target.Get())
        {
            if (CanvasGroup* group = entry->GetGameObject().GetComponentInChildren<CanvasGroup>(true))
            {
                group->SetAlpha(0.0f);
            }
        }
    }
    // Captures nothing from this object, so it doesn't depend on the screen still being there.
    // With d = 2 it plays at 0.8 s, shortly before the medal reaches its final scale at 1.0 s.
    Timer::DelayedCall(0.4f * d,
                       []
                       {
                           AudioSystem::Current().PlaySound(
                               SRResources::Templates::Audio::AudioManagerGroups::LevelComplete().Name(),
                               1.0f);
                       });
    if (m_bigMedalScale)
    {
        m_bigMedalScale->MoveIn(0.4f * d, 0.1f * d, nullptr, EASE);
    }
    if (m_bigMedalAlpha)
    {
        m_bigMedalAlpha->MoveIn(0.1f * d, 0.1f * d, nullptr, EASE);
    }
    if (m_levelsTransition)
    {
        // The row dies with the screen that owns this object: it stands in for both.
        m_levelsTransition->MoveIn(0.4f * d, 0.25f * d,
                                   [this, alive = m_levels, d, target]
                                   {
                                       if (alive)
                                       {
                                           // The entry is read from its Ref only now, because it
                                           // may have gone while the row was rising. A null entry
                                           // leads to the fade.
                                           DoPostLevelTransitionPart2(d, target.Get());
                                       }
                                   });
    }
    else
    {
        // Without a row there is no completion to wait for, so the second half starts at once;
        // otherwise the buttons would never slide in.
        DoPostLevelTransitionPart2(d, target.Get());
    }
}

void LevelCompleteScreenTransition::DoPostLevelTransitionPart2(float duration,
                                                               LevelCompleteLevel* bigMedalMoveTarget)
{
    const float d = duration;
    RectTransform* targetRect =
        bigMedalMoveTarget ? bigMedalMoveTarget->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // The flight needs both a rectangle to match and the move transition. Lacking either, the
    // medal fades out over d / 4, which is 0.5 s for d = 2.
    if (targetRect == nullptr || !m_bigMedalMove)
    {
        if (m_bigMedalAlpha)
        {
            m_bigMedalAlpha->MoveOut(d / 4.0f, 0.0f, nullptr, EASE);
        }
    }
    else
    {
        // Held as a Ref because the flight lasts d / 4 and the entry may be gone when it lands.
        const Ref<LevelCompleteLevel> target(bigMedalMoveTarget);
        m_bigMedalMove->MoveIn(
            d / 4.0f, *targetRect, 0.0f,
            [this, target]
            {
                // The two medals are swapped in one step: the big one goes out at once and the
                // entry's group becomes visible. Since DoPostLevelTransition hid that group,
                // leaving this out would keep the entry's medal invisible.
                if (m_bigMedalAlpha)
                {
                    m_bigMedalAlpha->SetOut();
                }
                LevelCompleteLevel* entry = target.Get();
                if (CanvasGroup* group =
                        entry ? entry->GetGameObject().GetComponentInChildren<CanvasGroup>(true) : nullptr)
                {
                    group->SetAlpha(1.0f);
                }
            },
            EASE);
    }
    // Runs for the flight and the fade alike. With d = 2 the buttons start after 0.3 s and arrive
    // at 0.7 s, just after the medal is done at 0.5 s.
    MoveIn(m_leftButtons, 0.2f * d, 0.15f * d);
    MoveIn(m_nextLevelButton, 0.2f * d, 0.15f * d);
}

// Takes the buttons out as well as the texts. Both exits give it 0.15 of their duration, so in a 1
// s exit these are gone after 0.15 s.
void LevelCompleteScreenTransition::MoveOutTexts(float duration)
{
    MoveOut(m_leftButtons, duration);
    MoveOut(m_nextLevelButton, duration);
    MoveOut(m_title, duration);
    MoveOut(m_time, duration);
}

// The zoom acts on the whole root, not on the entry alone: the root's scale and offset are chosen
// so that this one entry ends with the circle's size and position.
void LevelCompleteScreenTransition::DoIntroScreenTransition(float duration,
                                                            LevelCompleteLevel& levelToTransitionTo,
                                                            RectTransform* introScreenCircle,
                                                            Callback onComplete)
{
    const float d = duration;
    MoveOutTexts(0.15f * d);
    if (m_transitionBackground)
    {
        m_transitionBackground->MoveIn(d / 2.0f, 0.0f, nullptr, EASE);
    }
    if (m_levelsTransition)
    {
        m_levelsTransition->MoveOut(d, &levelToTransitionTo);
    }
    RectTransform* root = m_transitionRoot.Get();
    RectTransform* entry = levelToTransitionTo.GetGameObject().GetComponent<RectTransform>();
    const CanvasScaler* scaler = m_canvasScaler.Get();
    if (root == nullptr || entry == nullptr || scaler == nullptr)
    {
        // There is nothing to zoom or measure, but the caller's next step hangs on the callback,
        // so it still runs after the same duration.
        if (onComplete)
        {
            Timer::DelayedCall(d, std::move(onComplete));
        }
        return;
    }
    // Widths are compared in world units, as the entry and the circle can sit under differently
    // scaled parents. An entry 100 wide and a circle 250 wide give a scale of 2.5. A zero entry
    // width keeps the fallback and avoids a division by zero.
    const float entryWidth = entry->Width() * entry->GetTransform().LossyScale().x;
    float scale = FALLBACK_ZOOM;
    if (introScreenCircle && entryWidth > 0.0f)
    {
        scale = introScreenCircle->Width() * introScreenCircle->GetTransform().LossyScale().x / entryWidth;
    }
    // Measured with the root at its final scale, so the offset is where the entry must go.
    root->GetTransform().SetLocalScale({scale, scale, 1.0f});
    const Vector2 target = introScreenCircle ? UIExtensions::CanvasSpacePosition(*introScreenCircle, *scaler)
                                             : Vector2(0.0f, 0.0f);
    const Vector2 from = UIExtensions::CanvasSpacePosition(*entry, *scaler);
    // Put back within the same call, so the enlarged state is only used for measuring. Otherwise
    // the scale tween would find the root already at its end value.
    root->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // The gap is in canvas units, but the anchored position moves in the parent's space, so it
    // goes through world space. With a canvas scale of 2 and a parent that adds none, (100, -40)
    // becomes (200, -80) in the world and (100, -40) again locally.
    const Vector3 world =
        scaler->GetTransform().TransformVector(Vector3(target.x - from.x, target.y - from.y, 0.0f));
    const Transform* parent = root->GetTransform().Parent();
    const Vector3 local = parent ? parent->WorldToLocalMatrix().MultiplyVector(world) : world;

    // Two zooms at once would both write the root's position and scale.
    KillRootTweens();
    const Ref<RectTransform> rootRef(root);
    TweenService& tweens = TweenService::Instance();
    // The accessors hold a Ref and not the raw pointer, because they are called for as long as the
    // tween runs. If the root goes, they do nothing.
    m_rootMoveTween = tweens.To(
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
        root->AnchoredPosition() + Vector2(local.x, local.y), d);
    // Only this tween carries the callback. It lasts d like the move, so the entry has both its
    // size and its place by then.
    m_rootScaleTween = tweens
                           .To(
                               [rootRef]
                               {
                                   const RectTransform* r = rootRef.Get();
                                   return r ? r->GetTransform().LocalScale() : Vector3(1.0f, 1.0f, 1.0f);
                               },
                               [rootRef](const Vector3& s)
                               {
                                   if (RectTransform* r = rootRef.Get())
                                   {
                                       r->GetTransform().SetLocalScale(s);
                                   }
                               },
                               Vector3(scale, scale, 1.0f), d)
                           .OnComplete(
                               [onComplete = std::move(onComplete)]
                               {
                                   if (onComplete)
                                   {
                                       onComplete();
                                   }
                               });
}

void LevelCompleteScreenTransition::DoLevelSelectScreenTransition(float duration, Callback onComplete)
{
    const float d = duration;
    MoveOutTexts(0.15f * d);
    if (m_transitionBackground)
    {
        // Waits for half the duration, unlike in the intro exit: in a 1 s exit it fades from 0.5
        // to 1 s, so the first half of the row's flight is seen without it.
        m_transitionBackground->MoveIn(d / 2.0f, d / 2.0f, nullptr, EASE);
    }
    const UICachePosition* cache = m_levelSelectLevels.Get();
    const CanvasScaler* scaler = m_canvasScaler.Get();
    if (m_levelsTransition && cache && scaler)
    {
        // The callback is moved into the row's transition here, so this branch must return before
        // the fallback below, which would find it already given away.
        m_levelsTransition->MoveOutToLevelSelect(d, cache->CachedPosition(), *scaler, std::move(onComplete));
        return;
    }
    if (onComplete)
    {
        Timer::DelayedCall(d, std::move(onComplete));
    }
}

} // namespace tw
