/*
 * Checks and masks the attribution API key, and simulates connecting by counting and logging each
 * attempt made with a key configured.
 */
#include "engine/platform/AttributionSdkStandIn.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace holdout {
namespace {

constexpr size_t ApiKeyLength = 32;
constexpr size_t ShownCharacters = 4;

} // namespace

bool AttributionSdkStandIn::IsValidApiKey(std::string_view key) {
    return key.size() == ApiKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::string AttributionSdkStandIn::Mask(std::string_view key) {
    // Short keys show nothing at all: four characters of an eight-character key are half of it.
    if (key.size() < ApiKeyLength / 2) {
        return std::string(key.size(), '*');
    }
    // A 32-character key becomes 28 stars and its last four characters. The length test above also
    // keeps this subtraction from wrapping.
    return std::string(key.size() - ShownCharacters, '*') + std::string(key.substr(key.size() - ShownCharacters));
}

void AttributionSdkStandIn::Connect() {
    // An attempt without a key is not counted.
    if (_apiKey.empty()) {
        Log::Warning("attribution sdk: no API key configured; not connecting");
        return;
    }
    ++_connectCount;
    Log::Info("attribution sdk: connect with API key {}", MaskedKey());
}

} // namespace holdout
