#pragma once

#include <string_view>

#include "engine/core/IEngineSystem.h"

namespace holdout {

class Engine;

// Opens a web address in the system browser (the privacy policy, the terms of service, a store page).
// An engine system with no frame phase, so each engine has its own, found with `GetSystem<IUrlOpener>()`;
// the composition root picks the platform's.
class IUrlOpener : public IEngineSystem {
public:
    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    // True when the address was handed on. Anything that is not a plain web address is refused (and
    // logged): content is data, and a `file:` or `javascript:` address in it must never reach a browser.
    virtual bool OpenUrl(std::string_view url) = 0;

    // http:// or https:// (scheme in any case) followed by a host, with no spaces or control characters.
    static bool IsWebAddress(std::string_view url);

    // Through the engine's opener; an engine without one logs the address and opens nothing.
    static bool Open(Engine& engine, std::string_view url);
};

} // namespace holdout
