#include "engine/platform/IUrlOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace holdout {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

bool IUrlOpener::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // The host is what comes before the first path, query or fragment separator; it may not be empty.
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) {
        return false;
    }
    // Spaces and control bytes have no place in an address; a browser (or xdg-open) would guess at them.
    return std::none_of(rest.begin(), rest.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

bool IUrlOpener::Open(Engine& engine, std::string_view url) {
    if (auto* opener = engine.GetSystem<IUrlOpener>()) {
        return opener->OpenUrl(url);
    }
    Log::Warning("open url: no browser on this platform, not opening {}", url);
    return false;
}

} // namespace holdout
