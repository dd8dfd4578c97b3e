/*
 * Runs the zoom as separate tweens, all started by StartTransition and held in m_tweens so that
 * Reset, a restart or the destructor can stop them together. Geometry is measured once at the
 * start; after that the tweens only move towards fixed end values. In each run a single tween
 * reports the end: the position tween when root, circle, button and scaler are all there,
 * otherwise a plain timed sequence. The zoomed root stays where it landed until Reset puts it
 * back.
 */
#include "ui/screens/LevelSelectToIntroTransition.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIExtensions.h"
#include "ui/screens/AreaLevelButton.h"
#include "ui/screens/LevelAreaUI.h"
#include "ui/screens/LevelSelectLines.h"
#include "ui/screens/MedalPanel.h"

#include <utility>

namespace tw
{

namespace
{
// Only a reservation: a page that needs more tweens makes the vector grow.
constexpr int MAX_TWEENS = 3 + 2 * 6; // root position, scale, fade; a rotation or name pair per button
}

LevelSelectToIntroTransition::LevelSelectToIntroTransition(RectTransform* introScreenLevelCircle,
                                                           RectTransform* transitionRoot,
                                                           Graphic* transitionFadeImage,
                                                           LevelSelectLines* lines,
                                                           CanvasScaler* canvasScaler, Callback onComplete)
    : m_introScreenLevelCircle(introScreenLevelCircle), m_transitionRoot(transitionRoot),
      m_transitionFadeImage(transitionFadeImage), m_lines(lines), m_canvasScaler(canvasScaler),
      m_onComplete(std::move(onComplete))
{
    m_tweens.reserve(MAX_TWEENS);
}

LevelSelectToIntroTransition::~LevelSelectToIntroTransition()
{
    // The completion callbacks capture a bare `this`, so no tween may outlive the object.
    KillTweens();
}

void LevelSelectToIntroTransition::KillTweens()
{
    // Killed before the clear, because these handles are the only hold this class has on its
    // running tweens.
    for (Tween& tween : m_tweens)
    {
        tween.Kill();
    }
    m_tweens.clear();
}

void LevelSelectToIntroTransition::Reset()
{
    // A tween still running would write its own position and scale over the rest values set below.
    KillTweens();
    if (RectTransform* root = m_transitionRoot.Get())
    {
        root->SetAnchoredPosition({0.0f, 0.0f});
        root->GetTransform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    }
    // m_onComplete is not called here. The fade image, the buttons' rotations and the medals also
    // stay as the run left them.
    m_transitioning = false;
}

void LevelSelectToIntroTransition::StartTransition(AreaLevelButton& triggeringButton, LevelAreaUI* areaUi,
                                                   float duration)
{
    // A second start drops the first run's tweens and continues from wherever the root is now.
    KillTweens();
    m_transitioning = true;
    RectTransform* root = m_transitionRoot.Get();
    RectTransform* circle = m_introScreenLevelCircle.Get();
    RectTransform* button = triggeringButton.GetGameObject().GetComponent<RectTransform>();
    CanvasScaler* scaler = m_canvasScaler.Get();
    TweenService& tweens = TweenService::Instance();

    if (root && circle && button && scaler)
    {
        // The scale that makes the button as tall as the circle, then the offset between them
        // measured with the root at that scale, carried into the root's parent's frame.
        const float buttonHeight = button->Height() * button->GetTransform().LossyScale().y;
        const float circleHeight = circle->Height() * circle->GetTransform().LossyScale().y;
        // A button 50 high and a circle 150 high, both in world units, give s = 3; a button
        // without height gives 1 instead of a division by zero. The result serves as the root's
        // own scale, so it fits when the root starts at scale 1, as Reset leaves it.
        const float s = buttonHeight > 0.0f ? circleHeight / buttonHeight : 1.0f;
        const Vector3 restScale = root->GetTransform().LocalScale();
        // Applied for the measurement only, because scaling the root also moves the button. A
        // button 200 right of the root's pivot stands at 600 with s = 3, so reaching a circle at
        // the pivot takes -600, not -200.
        root->GetTransform().SetLocalScale(Vector3(s, s, 1.0f));
        const Vector2 c = UIExtensions::CanvasSpacePosition(*circle, *scaler);
        const Vector2 b = UIExtensions::CanvasSpacePosition(*button, *scaler);
        // Put back before anything is drawn, and so that the scale tween starts from the present
        // scale.
        root->GetTransform().SetLocalScale(restScale);
        // An offset rather than a point, so it is converted as a vector: scale and rotation apply,
        // translation does not.
        const Vector3 world = scaler->GetTransform().TransformVector(Vector3(c.x - b.x, c.y - b.y, 0.0f));
        const Transform* parent = root->GetTransform().Parent();
        const Vector3 local = parent ? parent->WorldToLocalMatrix().MultiplyVector(world) : world;

        // The tween functions hold a Ref instead of the raw pointer, so a root destroyed during
        // the zoom turns them into no-ops.
        const Ref<RectTransform> rootRef = m_transitionRoot;
        m_tweens.push_back(tweens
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
                                   root->AnchoredPosition() + Vector2(local.x, local.y), duration)
                               .OnComplete(
                                   [this]
                                   {
                                       // Cleared first, so the callback already sees
                                       // Transitioning() as false.
                                       m_transitioning = false;
                                       if (m_onComplete)
                                       {
                                           m_onComplete();
                                       }
                                   }));
        // Must last as long as the move: the offset was measured at the final scale, so button and
        // circle meet only when both tweens have ended.
        m_tweens.push_back(tweens.To(
            [rootRef]
            {
                const RectTransform* r = rootRef.Get();
                return r ? r->GetTransform().LocalScale() : Vector3();
            },
            [rootRef](const Vector3& v)
            {
                if (RectTransform* r = rootRef.Get())
                {
                    r->GetTransform().SetLocalScale(v);
                }
            },
            Vector3(s, s, 1.0f), duration));
    }

    const Ref<Graphic> fade = m_transitionFadeImage;
    // Opaque within the first tenth, 0.1 s of a 1 s zoom, starting from the alpha the image has
    // now.
    m_tweens.push_back(tweens.To(
        [fade]
        {
            const Graphic* g = fade.Get();
            return g ? g->Alpha() : 0.0f;
        },
        [fade](float a)
        {
            if (Graphic* g = fade.Get())
            {
                g->SetAlpha(a);
            }
        },
        1.0f, 0.1f * duration));
    if (LevelSelectLines* lines = m_lines.Get())
    {
        lines->Fade(0.125f * duration);
    }

    if (areaUi)
    {
        for (const Ref<AreaLevelButton>& ref : areaUi->LevelButtons())
        {
            AreaLevelButton* other = ref.Get();
            // Inactive buttons are left out altogether, so their rotation and medals stay
            // untouched.
            if (!other || !other->GetGameObject().ActiveInHierarchy())
            {
                continue;
            }
            LevelSelectLevelButtonAnimation* animation = other->Transition();
            // The pressed button is not turned, since it has to face the viewer when it lands on
            // the circle; its own animation runs for the first half instead.
            if (other == &triggeringButton)
            {
                if (animation)
                {
                    animation->StartIntroTriggerAnimation(duration * 0.5f);
                }
            }
            else if (RectTransform* rect = other->GetGameObject().GetComponent<RectTransform>())
            {
                // A button without an animation counts as right-sided and turns to -90 degrees.
                const bool left = animation && animation->LeftSidedText();
                const Quaternion turned = Quaternion::Euler(0.0f, left ? 90.0f : -90.0f, 0.0f);
                const Ref<RectTransform> turning(rect);
                m_tweens.push_back(tweens.To(
                    [turning]
                    {
                        const RectTransform* r = turning.Get();
                        return r ? r->GetTransform().LocalRotation() : Quaternion::Identity();
                    },
                    [turning](const Quaternion& q)
                    {
                        if (RectTransform* r = turning.Get())
                        {
                            r->GetTransform().SetLocalRotation(q);
                        }
                    },
                    turned, duration * 0.25f));
            }
            if (MedalPanel* medals = other->Medals())
            {
                // Outside the branches above, so the pressed button's medal fades too.
                medals->Fade(duration * 0.5f);
            }
            other->CompleteCursorAnim(duration);
        }
    }
    // The exact opposite of the condition on the zoom, so one run never gets two completions.
    if (!root || !circle || !button || !scaler)
    {
        // Nowhere to land: the zoom is only the fades, and the intro follows at the end.
        m_tweens.push_back(tweens.CreateSequence().AppendInterval(duration).AppendCallback(
            [this]
            {
                m_transitioning = false;
                if (m_onComplete)
                {
                    m_onComplete();
                }
            }));
    }
}

} // namespace tw
