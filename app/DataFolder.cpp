/*
 * Picks the save folder from the first non-empty source and names the preference file inside it;
 * only paths are built, no folder is created.
 */
#include "app/DataFolder.h"

#include <cstdlib>

namespace holdout {

std::filesystem::path ResolveDataFolder(const std::string& overrideDir) {
    if (!overrideDir.empty()) {
        return std::filesystem::path(overrideDir);
    }
    // A variable set to an empty string counts as unset and falls through.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "holdout";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "holdout";
    }
    return std::filesystem::current_path() / "holdout-data";
}

std::filesystem::path PreferencesFile(const std::filesystem::path& dataFolder) { return dataFolder / "prefs.sqlite"; }

} // namespace holdout
