/*
 * Drives the alpha, move, scale, slide and match transitions on one element of a small canvas and
 * checks where each leaves it. A test builds a transition on the element or one of its components,
 * starts a tween, steps the world for a little longer than delay plus duration, then reads alpha,
 * position or scale back from the components. Callbacks are counted or flagged, so a killed tween
 * can be told from a finished one. The pose at construction is the one the in direction returns
 * to, so a test that wants another rest pose sets it first.
 */
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/AlphaTransition.h"
#include "ui/MatchTransition.h"
#include "ui/MoveTransition.h"
#include "ui/ScaleTransition.h"
#include "ui/SlideTransition.h"
#include "ui/UIExtensions.h"
#include "ui/UITestWorld.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

// A canvas with an element to animate and a target to land on.
constexpr const char* SCREEN = R"({ "objects": [
  { "id": 1, "name": "Canvas",
    "components": [ { "type": "Canvas" },
      { "type": "CanvasScaler", "fields": { "m_referenceResolution": [1280, 720], "m_matchWidthOrHeight": 1 } } ],
    "children": [
      { "name": "Element", "scale": [1, 1, 1],
        "components": [ { "type": "RectTransform", "fields": { "m_anchoredPosition": [-300, 100], "m_sizeDelta": [100, 50] } },
                        { "type": "Image" }, { "type": "CanvasGroup" } ] },
      { "name": "Target", "scale": [2, 2, 1],
        "components": [ { "type": "RectTransform", "fields": { "m_anchoredPosition": [200, -150], "m_sizeDelta": [100, 50] } } ] } ] }
]})";

class TransitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(ui.Build(SCREEN, "Canvas"), nullptr);
        element = ui.world.Find("Element");
        rect = element->GetComponent<RectTransform>();
        image = element->GetComponent<Image>();
        ui.world.Step(test::UITestWorld::FRAME); // lays the canvas out
    }

    test::UITestWorld ui;
    // Non-owning pointers into the world, looked up anew by SetUp because every test gets its own
    // fixture.
    GameObject* element = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
};

TEST_F(TransitionTest, AlphaFadesBetweenInAndOutAndAMoveInKillsTheMoveOutsCallback)
{
    // The amount is added to the in alpha: 1 + (-1) gives an out alpha of 0.
    AlphaTransition fade(*image, -1.0f);
    EXPECT_FLOAT_EQ(fade.In(), 1.0f);
    EXPECT_FLOAT_EQ(fade.Out(), 0.0f);
    int outDone = 0;
    int inDone = 0;
    fade.MoveOut(
        1.0f, 0.0f, [&] { ++outDone; }, Ease::Linear);
    // Half of a one-second linear fade leaves alpha near 0.5; the tolerance of 0.05 allows for
    // about three frames of 1/60 s.
    ui.Run(0.5f);
    const float halfway = image->Alpha();
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    fade.MoveIn(
        1.0f, 0.0f, [&] { ++inDone; }, Ease::Linear);
    ui.world.Step(test::UITestWorld::FRAME);
    EXPECT_NEAR(image->Alpha(), halfway, 0.05f) << "the in tween starts from the current alpha";
    // Long enough for the in tween to finish and for the out tween to have reached its own end, so
    // a zero outDone means its callback was dropped, not merely still pending.
    ui.Run(1.1f);
    EXPECT_EQ(outDone, 0);
    EXPECT_EQ(inDone, 1);
    EXPECT_FLOAT_EQ(image->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 1.0f) << "only the alpha changes";

    CanvasGroup* group = element->GetComponent<CanvasGroup>();
    // A partial amount gives 1 - 0.75 = 0.25. SetOut and SetIn apply at once, so no frame is
    // stepped before the checks.
    AlphaTransition groupFade(*group, -0.75f);
    groupFade.SetOut();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    groupFade.SetIn();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

TEST_F(TransitionTest, MoveRunsOnRealTimeUnlessItUsesScaledTime)
{
    const Vector2 rest = rect->AnchoredPosition();
    MoveTransition realTime(*rect, 0.0f, -400.0f, false);
    // Image and rect sit on the same element, so both transitions move the same rectangle. Both
    // are built while it is at rest and therefore agree on the in position, y = 100, and the out
    // position, y = -300.
    MoveTransition gameTime(*image, 0.0f, -400.0f, true);
    EXPECT_FLOAT_EQ(realTime.OutPosition().y, rest.y - 400.0f);

    // The time scale is static state that outlives this test, so it has to be set back to 1
    // further down. The checks in between are EXPECTs, which do not return early and skip that
    // reset.
    Time::SetTimeScale(0.0f);
    bool done = false;
    realTime.MoveOut(
        0.5f, 0.0f, [&] { done = true; }, Ease::OutQuad);
    ui.Run(0.6f);
    EXPECT_TRUE(done) << "unscaled: completes while the game is paused";
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, rest.y - 400.0f);

    done = false;
    gameTime.MoveIn(
        0.5f, 0.0f, [&] { done = true; }, Ease::OutQuad);
    ui.Run(0.6f);
    EXPECT_FALSE(done) << "scaled: frozen while the game is paused";
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, rest.y - 400.0f);
    // The frozen tween was held, not cancelled: once time runs again it needs its full 0.5 s,
    // which the next 0.6 s cover.
    Time::SetTimeScale(1.0f);
    ui.Run(0.6f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, rest.y);
}

TEST_F(TransitionTest, MoveWaitsForItsDelay)
{
    MoveTransition move(*rect, 100.0f, 0.0f, true);
    const float x = rect->AnchoredPosition().x;
    move.MoveOut(0.5f, 0.5f, nullptr, Ease::Linear);
    // 0.45 s is still inside the 0.5 s delay. The second run brings the total to 1.05 s, just past
    // delay plus duration, and x goes from -300 to -200.
    ui.Run(0.45f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, x);
    ui.Run(0.6f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, x + 100.0f);
}

TEST_F(TransitionTest, ScaleToNothingAndBackToTheExactScale)
{
    // An uneven scale set before construction shows that the in tween restores each axis, not a
    // uniform scale of 1.
    element->GetTransform().SetLocalScale({1.5f, 0.5f, 1.0f});
    ScaleTransition scale(*rect, 0.0f);
    EXPECT_EQ(scale.TransitioningTransform(), rect);
    // The Back easings overshoot their range on the way, so the exact checks after each run also
    // show that the overshoot does not remain in the final scale.
    scale.MoveOut(0.3f, 0.0f, nullptr, Ease::InBack);
    ui.Run(0.4f);
    EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().y, 0.0f);
    scale.MoveIn(0.3f, 0.0f, nullptr, Ease::OutBack);
    ui.Run(0.4f);
    const Vector3 restored = element->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(restored.x, 1.5f);
    EXPECT_FLOAT_EQ(restored.y, 0.5f);
    EXPECT_FLOAT_EQ(restored.z, 1.0f);
}

TEST_F(TransitionTest, SlideOutTwiceRunsBothTweensAndBothCallbacks)
{
    SlideTransition slide(*element, 500.0f);
    const float x = rect->AnchoredPosition().x;
    const float y = rect->AnchoredPosition().y;
    // Amount is the absolute out position, not the distance passed in: -300 + 500 = 200.
    EXPECT_FLOAT_EQ(slide.Amount(), x + 500.0f);
    int done = 0;
    slide.TransitionOut(0.5f, [&] { ++done; });
    // Unlike the alpha transition, a second slide does not kill the first. Both tweens head for
    // the same x, so running together they still end at 200 and not at 700.
    slide.TransitionOut(0.5f, [&] { ++done; });
    ui.Run(0.6f);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, x + 500.0f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, y);
    slide.TransitionIn(0.5f, nullptr);
    ui.Run(0.6f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, x);
    // Reset jumps to the out position without a tween, so the result is read with no frame in
    // between.
    slide.Reset();
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, x + 500.0f);
}

TEST_F(TransitionTest, MatchLandsOnTheTargetsCentreAtItsWorldSizeAndReturns)
{
    CanvasScaler* scaler = ui.world.Find("Canvas")->GetComponent<CanvasScaler>();
    RectTransform* target = ui.world.Find("Target")->GetComponent<RectTransform>();
    MatchTransition match(*rect, *scaler);
    bool arrived = false;
    match.MoveIn(
        0.5f, *target, 0.0f, [&] { arrived = true; }, Ease::InOutQuad);
    ui.Run(0.6f);
    EXPECT_TRUE(arrived);
    // Element and target are compared in canvas space, which holds whatever their own anchored
    // positions are relative to.
    const Vector2 landed = UIExtensions::CanvasSpacePosition(*rect, *scaler);
    const Vector2 wanted = UIExtensions::CanvasSpacePosition(*target, *scaler);
    EXPECT_NEAR(landed.x, wanted.x, 0.01f);
    EXPECT_NEAR(landed.y, wanted.y, 0.01f);
    EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().x, 2.0f) << "the target's world size";
    EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().z, 0.0f);

    // MoveOut takes no target: it goes back to the pose the element had before the match, x = -300
    // and scale 1.
    match.MoveOut(0.5f, 0.0f, nullptr, Ease::InOutQuad);
    ui.Run(0.6f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, -300.0f);
    EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().x, 1.0f);
}

} // namespace
} // namespace tw
