#pragma once

#include <filesystem>
#include <string>

namespace holdout {

// Where saves live: the --data-dir folder, else $XDG_DATA_HOME/holdout, else ~/.local/share/holdout.
std::filesystem::path ResolveDataFolder(const std::string& overrideDir);

// The preference store's file inside the data folder.
std::filesystem::path PreferencesFile(const std::filesystem::path& dataFolder);

} // namespace holdout
