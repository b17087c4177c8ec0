#include "app/GameComposition.h"

#include <cstdlib>

#include "engine/animation/AnimationSystem.h"
#include "engine/content/EngineComponentTypes.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/platform/GameAnalyticsSdkStandIn.h"
#include "engine/platform/SocialSdkStandIn.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace holdout {

GameComposition::GameComposition() {
    RegisterEngineComponents(components);
    RegisterEngineAssets(assets);
    RegisterFrameworkTypes(components);
    RegisterGameTypes(components, assets);
}

std::vector<ContentError> GameComposition::LoadContent(const std::filesystem::path& contentDir) {
    return content.Load(contentDir, components, assets);
}

void AddStandardSystems(Engine& engine, bool headless) {
    engine.AddSystem(std::make_unique<UiSystem>(engine), {FramePhase::Input});
    engine.AddSystem(std::make_unique<PhysicsWorld>(PhysicsSettings::LoadLogged(ResolveContentFolder({}))),
                     {FramePhase::Physics, FramePhase::Contacts});
    engine.AddSystem(std::make_unique<NavigationWorld>(NavigationSettings::LoadLogged(ResolveContentFolder({}))),
                     {FramePhase::Navigation});
    // Particles after the animators, so an effect a clip event starts moves in the same frame.
    engine.AddSystem(std::make_unique<AnimationSystem>(), {FramePhase::Animation});
    engine.AddSystem(std::make_unique<ParticleSystem>(), {FramePhase::Animation});
    engine.AddSystem(std::make_unique<TweenManager>(), {FramePhase::Tweens});
    // Platform services without a frame phase. A desktop has none of the phone's SDKs: stand-ins log
    // what they would have been told.
    engine.AddSystem(std::make_unique<DisplaySettings>(), {});
    engine.AddSystem(std::make_unique<SocialSdkStandIn>(), {});
    engine.AddSystem(std::make_unique<GameAnalyticsSdkStandIn>(), {});
    engine.AddSystem(std::make_unique<DesktopUrlOpener>(headless ? DesktopUrlOpener::Mode::LogOnly
                                                                 : DesktopUrlOpener::Mode::LaunchBrowser),
                     {});
}

std::filesystem::path ResolveContentFolder(const std::filesystem::path& overrideDir) {
    if (!overrideDir.empty()) {
        return overrideDir;
    }
    if (const char* env = std::getenv("HOLDOUT_CONTENT_DIR"); env && *env) {
        return env;
    }
    return HOLDOUT_CONTENT_DIR;
}

} // namespace holdout
