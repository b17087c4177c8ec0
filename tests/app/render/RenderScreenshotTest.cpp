#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/GameComposition.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/GameWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiFont.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiSystem.h"

namespace holdout {
namespace {

constexpr int StartupIndex = 0;
constexpr int StageIndex = 2;

struct Pixel {
    int r, g, b;
};

Pixel PixelAt(const FrameCapture& capture, Vec2 at) {
    const auto p = capture.At(static_cast<int>(at.x), static_cast<int>(at.y));
    return {p.r, p.g, p.b};
}

// Pixels of a screen rectangle close to a colour: how a label's glyphs are found on its background.
int CountNear(const FrameCapture& capture, Vec2 min, Vec2 max, Pixel colour, int tolerance) {
    int count = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y) {
        for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
            const Pixel p = PixelAt(capture, {static_cast<float>(x), static_cast<float>(y)});
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

int DistinctColours(const FrameCapture& capture) {
    std::set<int> colours;
    for (std::size_t i = 0; i + 3 < capture.pixels.size(); i += 4 * 7) {
        colours.insert(capture.pixels[i] << 16 | capture.pixels[i + 1] << 8 | capture.pixels[i + 2]);
    }
    return static_cast<int>(colours.size());
}

// The shipped game in an offscreen window (EGL and llvmpipe, no display), composed as the program
// composes it, on fresh saves. Pictures land in the test's temporary folder for a look by hand.
class RenderScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // A developer's desktop would show a window; a build machine has no display at all.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        auto window = GameWindow::Open({}, &error);
        if (!window) {
            GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error;
        }
        const auto errors = _game.LoadContent(ResolveContentFolder({}));
        ASSERT_TRUE(errors.empty()) << FormatContentErrors(errors);
        _engine = std::make_unique<Engine>();
        _engine->SetPreferences(std::make_unique<MemoryPreferenceStore>());
        AddStandardSystems(*_engine, _game.settings);
        _render =
            &_engine->AddSystem(std::make_unique<RenderSystem>(*_engine, std::move(window)), {FramePhase::Render});
        _engine->SetSceneSource(_game.content);
    }

    FrameCapture Play(int buildIndex, int frames, const std::string& picture) {
        _engine->LoadScene(buildIndex);
        for (int i = 0; i < frames; ++i) {
            _engine->Step(1.0f / 60.0f);
        }
        const Vec2 pixels = _render->Window().DrawableSize();
        FrameCapture capture = FrameCapture::ReadBackBuffer(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
        const auto file = std::filesystem::path(::testing::TempDir()) / picture;
        EXPECT_TRUE(capture.WritePng(file)) << file;
        return capture;
    }

    Vec2 Project(const Vec3& world) const {
        const Camera* camera = Camera::Main(_engine->GetActiveScene());
        EXPECT_NE(camera, nullptr);
        const Vec3 p = camera->WorldToScreenPoint(world);
        EXPECT_GT(p.z, 0.0f) << "behind the camera";
        return {p.x, p.y};
    }

    GameComposition _game;
    std::unique_ptr<Engine> _engine;
    RenderSystem* _render = nullptr;
};

TEST_F(RenderScreenshot, StartupShowsTheConsentPanelWithItsLabels) {
    const FrameCapture shot = Play(StartupIndex, 120, "holdout-startup.png");
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    EXPECT_GT(DistinctColours(shot), 20) << "the picture is blank";
    ASSERT_EQ(_engine->GetSystem<UiSystem>()->ReadLabel("ConsentCanvas/Container/Panel/Accept/Label"), "Accept");

    // The panel (460 x 640, centred) in its off-white, just inside its top-left corner.
    const Pixel panel = PixelAt(shot, {55.0f, 175.0f});
    EXPECT_GT(panel.r, 225);
    EXPECT_GT(panel.b, 215);
    // Outside it, the dark sky under the shade.
    const Pixel outside = PixelAt(shot, {10.0f, 20.0f});
    EXPECT_LT(outside.r + outside.g + outside.b, 150);

    // The Accept button: green, with its white label in the middle; the title in near-black.
    EXPECT_GT(CountNear(shot, {80, 700}, {460, 765}, {51, 158, 77}, 30), 5000);
    EXPECT_GT(CountNear(shot, {200, 712}, {340, 752}, {255, 255, 255}, 40), 80) << "no 'Accept' label";
    EXPECT_GT(CountNear(shot, {70, 190}, {470, 250}, {26, 26, 31}, 40), 150) << "no title";
}

TEST_F(RenderScreenshot, StageOneDrawsGroundHouseAndTheStartOverlay) {
    const FrameCapture shot = Play(StageIndex, 30, "holdout-stage1-start.png");
    EXPECT_GT(DistinctColours(shot), 20) << "the picture is blank";
    ASSERT_EQ(_engine->GetSystem<UiSystem>()->ReadLabel("HudCanvas/StartOverlay/Prompt"), "Tap to start");
    EXPECT_GT(_render->Scene3d().DrawnShapes(), 0);

    // Open ground beyond the fences, where the camera projects it: green under the overlay's shade.
    const Vec2 ground = Project({-3.0f, 0.0f, 15.0f});
    ASSERT_TRUE(Rect({0, 0}, {540, 960}).Contains(ground));
    const Pixel grass = PixelAt(shot, ground);
    EXPECT_GT(grass.g, grass.r + 15);
    EXPECT_GT(grass.g, grass.b + 15);

    // The house stands at the origin: whatever is drawn there is not ground.
    const Pixel house = PixelAt(shot, Project({0.0f, 1.6f, 0.0f}));
    EXPECT_GT(std::abs(house.r - grass.r) + std::abs(house.g - grass.g) + std::abs(house.b - grass.b), 40);

    // "Tap to start" in white, 180 canvas pixels below the centre.
    EXPECT_GT(CountNear(shot, {60, 630}, {480, 690}, {255, 255, 255}, 30), 200) << "no start prompt";
}

TEST_F(RenderScreenshot, TheUiFontCoversChineseStatLabels) {
    const UiFont& font = _render->Ui().Font();
    if (!font.HasChinese()) {
        GTEST_SKIP() << "fonts-wqy-microhei is not installed (scripts/install-deps installs it)";
    }
    // 攻击力 (attack), 速度 (speed), 生命 (health), and Latin beside them.
    for (const unsigned c : {0x653Bu, 0x51FBu, 0x529Bu, 0x901Fu, 0x5EA6u, 0x751Fu, 0x547Du, 0x41u}) {
        EXPECT_TRUE(font.HasGlyph(c)) << std::hex << c;
    }
}

} // namespace
} // namespace holdout
