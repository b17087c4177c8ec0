#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameComposition.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/GameWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/ShapeRenderer.h"
#include "engine/visual/WorldLabel.h"
#include "game/allies/House.h"
#include "game/autopilot/Autopilot.h"
#include "game/combat/HealthBar.h"
#include "game/combat/PlayerController.h"
#include "game/enemies/Enemy.h"

namespace holdout {
namespace {

constexpr int StageIndex = 2;
// Zombies come out of spawn points well off the screen and need more than ten seconds to walk into
// view, so the frames are the coarse ones of the long stage scenarios: 300 of them are 15 seconds of
// play (the physics still ticks at its own step). Should the wave's pace change, the picture is taken at
// the first frame after that with a zombie in clear view, within twice as long.
constexpr float FrameSeconds = 1.0f / 20.0f;
constexpr int Frames = 300;
constexpr int MaxFrames = 2 * Frames;
constexpr std::uint64_t Seed = 1;

int Difference(const FrameCapture::Rgba& a, const FrameCapture::Rgba& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Where two pictures of the same frame differ: how many pixels, and around which point.
struct Change {
    int pixels = 0;
    Vec2 centre{0.0f};
};

Change Compare(const FrameCapture& before, const FrameCapture& after, const Rect& area) {
    Change change;
    Vec2 sum{0.0f};
    for (int y = std::max(0, static_cast<int>(area.min.y)); y < std::min(before.height, static_cast<int>(area.max.y));
         ++y) {
        for (int x = std::max(0, static_cast<int>(area.min.x));
             x < std::min(before.width, static_cast<int>(area.max.x)); ++x) {
            if (Difference(before.At(x, y), after.At(x, y)) > 30) {
                ++change.pixels;
                sum += Vec2(static_cast<float>(x), static_cast<float>(y));
            }
        }
    }
    if (change.pixels > 0) {
        change.centre = sum / static_cast<float>(change.pixels);
    }
    return change;
}

int DistinctColours(const FrameCapture& capture) {
    std::set<int> colours;
    for (std::size_t i = 0; i + 3 < capture.pixels.size(); i += 4 * 7) {
        colours.insert(capture.pixels[i] << 16 | capture.pixels[i + 1] << 8 | capture.pixels[i + 2]);
    }
    return static_cast<int>(colours.size());
}

int CountBright(const FrameCapture& capture, const Rect& area) {
    int count = 0;
    for (int y = std::max(0, static_cast<int>(area.min.y)); y < std::min(capture.height, static_cast<int>(area.max.y));
         ++y) {
        for (int x = std::max(0, static_cast<int>(area.min.x));
             x < std::min(capture.width, static_cast<int>(area.max.x)); ++x) {
            const auto p = capture.At(x, y);
            if (p.r > 215 && p.g > 215 && p.b > 215) {
                ++count;
            }
        }
    }
    return count;
}

// Stage 1 played by the scripted player in an offscreen window (EGL and llvmpipe on a build machine),
// composed as the program composes it, on fresh saves. Each subject is checked by taking it out of the
// picture and drawing the same frame again: what changes must sit where the camera projects it.
class RenderStageFight : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        auto window = GameWindow::Open({}, &error);
        if (!window) {
            GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error;
        }
        const auto errors = _game.LoadContent(ResolveContentFolder({}));
        ASSERT_TRUE(errors.empty()) << FormatContentErrors(errors);
        _engine = std::make_unique<Engine>(EngineConfig{.seed = Seed});
        _engine->SetPreferences(std::make_unique<MemoryPreferenceStore>());
        AddStandardSystems(*_engine, _game.settings);
        _render =
            &_engine->AddSystem(std::make_unique<RenderSystem>(*_engine, std::move(window)), {FramePhase::Render});
        _engine->SetSceneSource(_game.content);
        _autopilot = std::make_unique<Autopilot>(*_engine, _game.autopilot);
        _engine->AddInputSource(*_autopilot);
    }

    void TearDown() override {
        if (_autopilot) {
            _engine->RemoveInputSource(*_autopilot);
        }
    }

    FrameCapture Capture(const std::string& picture = {}) const {
        const Vec2 pixels = _render->Window().DrawableSize();
        FrameCapture capture = FrameCapture::ReadBackBuffer(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
        if (!picture.empty()) {
            const auto file = std::filesystem::path(::testing::TempDir()) / picture;
            EXPECT_TRUE(capture.WritePng(file)) << file;
        }
        return capture;
    }

    // The screen point of a world point, or none when it is behind the camera or off the screen.
    std::optional<Vec2> OnScreen(const Vec3& world, float margin) const {
        const Camera* camera = Camera::Main(_engine->GetActiveScene());
        if (camera == nullptr) {
            return std::nullopt;
        }
        const Vec3 p = camera->WorldToScreenPoint(world);
        const Vec2 size = camera->PixelSize();
        if (p.z <= 0.0f || p.x < margin || p.y < margin || p.x > size.x - margin || p.y > size.y - margin) {
            return std::nullopt;
        }
        return Vec2(p.x, p.y);
    }

    // Takes `subject` out of the picture and draws the frame again; `before` becomes the new picture.
    // The pixels that changed near the subject's projected middle, and where they centre.
    Change Remove(GameObject& subject, float middleHeight, float reach, FrameCapture& before) {
        const std::optional<Vec2> at = OnScreen(subject.GetTransform().Position() + Vec3(0.0f, middleHeight, 0.0f), 0);
        EXPECT_TRUE(at.has_value()) << subject.Name() << " is off the screen";
        if (!at) {
            return {};
        }
        subject.SetActive(false);
        _render->Draw();
        FrameCapture after = Capture();
        const Change change = Compare(before, after, Rect(*at - Vec2(reach), *at + Vec2(reach)));
        const Change anywhere = Compare(before, after, Rect(Vec2(0.0f), Vec2(1e6f)));
        EXPECT_GE(change.pixels, anywhere.pixels * 3 / 4)
            << subject.Name() << " changed the picture away from where the camera projects it";
        EXPECT_LT(glm::length(change.centre - *at), reach * 0.5f) << subject.Name();
        before = std::move(after);
        return change;
    }

    GameComposition _game;
    std::unique_ptr<Engine> _engine;
    RenderSystem* _render = nullptr;
    std::unique_ptr<Autopilot> _autopilot;
};

TEST_F(RenderStageFight, AfterFifteenSecondsTheHeroTheHouseAndAZombieAreDrawnWhereTheCameraSeesThem) {
    _engine->LoadScene(StageIndex);
    PlayerController* hero = nullptr;
    House* house = nullptr;
    Enemy* zombie = nullptr;
    int frame = 0;
    int alive = 0;
    while (zombie == nullptr && frame < MaxFrames) {
        _engine->Step(FrameSeconds);
        if (++frame < Frames) {
            continue;
        }
        Scene& scene = _engine->GetActiveScene();
        hero = scene.FindObjectOfType<PlayerController>();
        house = scene.FindObjectOfType<House>();
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(house, nullptr);
        const std::optional<Vec2> heroAt = OnScreen(hero->GetTransform().Position() + Vec3(0.0f, 0.9f, 0.0f), 0);
        const std::optional<Vec2> houseAt = OnScreen(house->GetTransform().Position() + Vec3(0.0f, 1.6f, 0.0f), 0);
        ASSERT_TRUE(heroAt && houseAt) << "the camera lost the hero or the house at frame " << frame;
        // Away from the hero and the house, so that each subject's change is its own.
        alive = 0;
        for (Enemy* enemy : scene.FindObjectsOfType<Enemy>()) {
            if (enemy->Died()) {
                continue;
            }
            ++alive;
            const auto at = OnScreen(enemy->GetTransform().Position() + Vec3(0.0f, 0.9f, 0.0f), 40.0f);
            if (at && glm::length(*at - *heroAt) > 90.0f && glm::length(*at - *houseAt) > 150.0f) {
                zombie = enemy;
                break;
            }
        }
    }
    ASSERT_NE(zombie, nullptr) << alive << " zombies alive, none in clear view by frame " << frame;

    FrameCapture shot = Capture("holdout-stage1-fight.png");
    EXPECT_GT(DistinctColours(shot), 40) << "the picture is blank";
    EXPECT_GT(_render->Scene3d().DrawnShapes(), 0);

    // The HUD: the settings button's label in white on its dark square, and no start overlay.
    bool settingsLabel = false;
    _engine->GetSystem<UiSystem>()->Walk([&](const UiDrawItem& item) {
        if (item.text != nullptr && item.text->GetText() == "II") {
            settingsLabel = true;
            EXPECT_GT(CountBright(shot, item.rect), 40) << "the settings label is not drawn in its place";
        }
    });
    EXPECT_TRUE(settingsLabel) << "no settings button on the HUD";
    EXPECT_EQ(_engine->GetSystem<UiSystem>()->ReadLabel("HudCanvas/StartOverlay/Prompt"), std::nullopt)
        << "the start overlay is still up";
    // The pads' price labels over the field, in white where the camera projects them.
    int labelsSeen = 0;
    for (const WorldLabel* label : _engine->GetActiveScene().FindObjectsOfType<WorldLabel>()) {
        const auto at = OnScreen(label->GetTransform().Position() + label->Offset(), 30.0f);
        if (label->Visible() && !label->GetText().empty() && at) {
            ++labelsSeen;
            EXPECT_GT(CountBright(shot, Rect(*at - Vec2(45.0f, 18.0f), *at + Vec2(45.0f, 18.0f))), 15)
                << "the label '" << label->GetText() << "' is not drawn in its place";
        }
    }
    EXPECT_GT(labelsSeen, 0) << "no pad label in view";

    const Change heroChange = Remove(hero->GetGameObject(), 0.9f, 70.0f, shot);
    EXPECT_GT(heroChange.pixels, 150) << "the hero";
    const Change houseChange = Remove(house->GetGameObject(), 1.6f, 170.0f, shot);
    EXPECT_GT(houseChange.pixels, 2000) << "the house";

    if (zombie->GetGameObject().GetComponentInChildren<ShapeRenderer>() == nullptr) {
        // Until the zombie templates carry a look, only a hit zombie's health bar shows where it walks.
        if (const HealthBar* bar = zombie->GetGameObject().GetComponentInChildren<HealthBar>(); bar && bar->IsShown()) {
            const Change barChange = Remove(zombie->GetGameObject(), bar->VerticalOffset(), 40.0f, shot);
            EXPECT_GT(barChange.pixels, 100) << "the zombie's health bar";
        }
        GTEST_SKIP() << "the " << zombie->GetGameObject().Name() << " template has no ShapeRenderer: nothing to draw";
    }
    const Change zombieChange = Remove(zombie->GetGameObject(), 0.9f, 70.0f, shot);
    EXPECT_GT(zombieChange.pixels, 150) << "the zombie";
}

} // namespace
} // namespace holdout
