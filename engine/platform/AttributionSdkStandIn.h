#pragma once

#include <string>
#include <string_view>

#include "engine/core/IEngineSystem.h"

namespace holdout {

// Where the attribution SDK would be: the stage's game controller connects it with the API key from
// settings/analytics.json whenever a stage starts and whenever the app comes back from the background.
// A desktop has no such SDK, so this counts the connects and logs them with the key masked: the key
// never appears in clear in a log. One per engine, found with `GetSystem<AttributionSdkStandIn>()`.
class AttributionSdkStandIn final : public IEngineSystem {
public:
    // Without a key a connect is refused (and logged).
    AttributionSdkStandIn() = default;
    explicit AttributionSdkStandIn(std::string apiKey) : _apiKey(std::move(apiKey)) {}

    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    void Connect();

    bool IsConnected() const { return _connectCount > 0; }
    int ConnectCount() const { return _connectCount; }
    // The key as logs show it: all but its last four characters hidden.
    std::string MaskedKey() const { return Mask(_apiKey); }
    static std::string Mask(std::string_view key);

    // 32 upper-case letters and digits.
    static bool IsValidApiKey(std::string_view key);

private:
    std::string _apiKey;
    int _connectCount = 0;
};

} // namespace holdout
