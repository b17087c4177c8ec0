#include "app/GameComposition.h"

#include <cstdlib>

#include "engine/animation/AnimationSystem.h"
#include "engine/content/EngineComponentTypes.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdMediationSdkStandIn.h"
#include "engine/platform/AttributionSdkStandIn.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/platform/EventReportingSdkStandIn.h"
#include "engine/platform/GameAnalyticsSdkStandIn.h"
#include "engine/platform/SettingReachability.h"
#include "engine/platform/SocialSdkStandIn.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace holdout {
namespace {

// The data folder is where the program opened the saves (see DataFolder.h); an engine whose store is
// not a file has none, and its analytics stay in memory.
std::filesystem::path DataFolderOf(const Engine& engine) {
    if (!engine.HasPreferences()) {
        return {};
    }
    if (const auto* store = dynamic_cast<const SqlitePreferenceStore*>(&engine.GetPreferences())) {
        return store->File().parent_path();
    }
    return {};
}

template <typename Sink> std::unique_ptr<Sink> MakeAnalyticsSink(const std::filesystem::path& dataFolder) {
    return dataFolder.empty() ? std::make_unique<Sink>() : std::make_unique<Sink>(dataFolder);
}

} // namespace

GameComposition::GameComposition() {
    RegisterEngineComponents(components);
    RegisterEngineAssets(assets);
    RegisterFrameworkTypes(components);
    RegisterGameTypes(components, assets);
}

std::vector<ContentError> GameComposition::LoadContent(const std::filesystem::path& contentDir) {
    auto errors = content.Load(contentDir, components, assets);
    settings = StandardSettings::Load(contentDir, errors);
    autopilot = AutopilotSettings::Load(contentDir / AutopilotSettings::File, errors);
    return errors;
}

StandardSettings StandardSettings::Load(const std::filesystem::path& contentDir, std::vector<ContentError>& errors) {
    StandardSettings settings;
    settings.physics = PhysicsSettings::Load(contentDir / PhysicsSettings::File, errors);
    const auto navigationFile = contentDir / NavigationSettings::File;
    std::error_code ec;
    if (std::filesystem::exists(navigationFile, ec)) {
        settings.navigation = NavigationSettings::Load(navigationFile, errors);
    }
    settings.ads = AdMediationSettings::Load(contentDir / AdMediationSettings::File, errors);
    settings.analytics = AnalyticsSettings::Load(contentDir / AnalyticsSettings::File, errors);
    settings.device = DeviceSettings::Load(contentDir / DeviceSettings::File, errors);
    return settings;
}

void AddStandardSystems(Engine& engine, const StandardSettings& settings, bool headless) {
    engine.AddSystem(std::make_unique<UiSystem>(engine), {FramePhase::Input});
    engine.AddSystem(std::make_unique<PhysicsWorld>(settings.physics), {FramePhase::Physics, FramePhase::Contacts});
    engine.AddSystem(std::make_unique<NavigationWorld>(settings.navigation), {FramePhase::Navigation});
    // Particles after the animators, so an effect a clip event starts moves in the same frame.
    engine.AddSystem(std::make_unique<AnimationSystem>(), {FramePhase::Animation});
    engine.AddSystem(std::make_unique<ParticleSystem>(), {FramePhase::Animation});
    engine.AddSystem(std::make_unique<TweenManager>(), {FramePhase::Tweens});
    // Platform services without a frame phase. A desktop has none of the phone's SDKs: stand-ins log
    // what they would have been told.
    engine.AddSystem(std::make_unique<DisplaySettings>(), {});
    engine.AddSystem(std::make_unique<SocialSdkStandIn>(), {});
    engine.AddSystem(std::make_unique<SettingReachability>(settings.device.internetReachable), {});
    // Ads count unscaled frame time from the start of the frame, so an ad that ends in a frame is
    // answered by that frame's routines.
    engine.AddSystem(std::make_unique<AdMediationSdkStandIn>(engine, settings.ads), {FramePhase::Input});
    const auto dataFolder = DataFolderOf(engine);
    engine.AddSystem(MakeAnalyticsSink<EventReportingSdkStandIn>(dataFolder), {});
    engine.AddSystem(MakeAnalyticsSink<GameAnalyticsSdkStandIn>(dataFolder), {});
    engine.AddSystem(std::make_unique<AttributionSdkStandIn>(settings.analytics.attributionApiKey), {});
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
