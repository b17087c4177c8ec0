/*
 * Steps an engine by hand and checks the values that UI tweens write into a canvas group, an image
 * and a text. The fixture registers a tween manager for the tween phase, so tweens started in a
 * test advance as StepSeconds runs frames.
 */
#include "engine/ui/UiTweens.h"
#include "UiFixture.h"
#include "engine/tween/TweenManager.h"

namespace holdout::test {
namespace {

class UiTweensTest : public UiFixture {
protected:
    UiTweensTest() : canvas(MakeCanvas("Canvas")) {
        engine.AddSystem(std::make_unique<TweenManager>(), {FramePhase::Tweens});
    }
    void StepSeconds(float seconds) { engine.Step(seconds); }

    GameObject& canvas;
};

TEST_F(UiTweensTest, FadeFillAndColourReachTheirTargetsThroughTheEase) {
    auto& group = canvas.AddComponent<CanvasGroup>();
    GameObject& bar = MakeImage("Bar", canvas, {0, 0}, {100, 10});
    auto& image = *bar.GetComponent<Image>();
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(0.2f);
    auto& text = bar.AddComponent<Text>();
    text.SetColor({1, 1, 1, 1});

    UiTweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
    UiTweens::Fill(image, 1.0f, 0.5f).SetEase(Ease::Linear);
    UiTweens::Color(image, {1, 0, 0, 1}, 0.5f).SetEase(Ease::Linear);
    UiTweens::Color(text, {0, 0, 0, 0}, 0.5f).SetEase(Ease::Linear);
    // Half of 0.5 s under a linear ease gives each midpoint: the fill goes from 0.2 to 1.0, so it
    // reads 0.2 + 0.8 * 0.5 = 0.6.
    StepSeconds(0.25f);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(image.FillAmount(), 0.6f, 1e-4f);
    EXPECT_NEAR(image.GetColor().g, 0.5f, 1e-4f);
    EXPECT_NEAR(text.GetColor().a, 0.5f, 1e-4f);
    // The total is now 0.55 s, past the duration. The end values are compared exactly, because a
    // finished tween must land on its target and not near it.
    StepSeconds(0.3f);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(text.GetColor(), (Color{0, 0, 0, 0}));
}

TEST_F(UiTweensTest, ADelayedFadeStartsFromWhereTheValueIsWhenItStarts) {
    auto& group = canvas.AddComponent<CanvasGroup>();
    UiTweens::Fade(group, 0.0f, 0.2f).SetEase(Ease::Linear);
    // The start value must be read when the delay ends, at 0.2 s, when the first fade has reached
    // 0. Halfway through, at 0.3 s, alpha is then 0.5.
    UiTweens::Fade(group, 1.0f, 0.2f).SetEase(Ease::Linear).SetDelay(0.2f);
    StepSeconds(0.2f);
    EXPECT_EQ(group.Alpha(), 0.0f);
    StepSeconds(0.1f);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4f);
    StepSeconds(0.1f);
    EXPECT_EQ(group.Alpha(), 1.0f);
}

TEST_F(UiTweensTest, ATweenEndsSilentlyWithItsObject) {
    GameObject& popup = MakeImage("Popup", canvas, {0, 0}, {10, 10});
    auto& group = popup.AddComponent<CanvasGroup>();
    bool completed = false;
    const TweenHandle fade = UiTweens::Fade(group, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    StepSeconds(0.1f);
    scene.Destroy(popup);
    // These steps run well past the one-second duration, so a tween that had outlived its object
    // would have set the flag.
    StepSeconds(0.1f);
    StepSeconds(1.0f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(completed);
}

} // namespace
} // namespace holdout::test
