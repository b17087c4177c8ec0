#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace holdout {

struct ContentFile {
    std::string path; // as errors show it: "content/scenes/Startup.json"
    std::string text;
    bool missing = false; // could not be read (already reported); keeps a scene's build index in place
};

// The text of every content file, gathered before anything is parsed. Tests fill one in memory; the game
// reads it from the content folder.
struct ContentFiles {
    std::vector<ContentFile> scenes; // build order
    std::vector<ContentFile> templates;
    std::vector<ContentFile> assets;

    // build.json and the scenes it lists, every .json under templates/ and under assets/ (any depth, in
    // path order, which is the order AllAssets keeps).
    static ContentFiles ReadDirectory(const std::filesystem::path& contentDir, std::vector<ContentError>& errors);
};

} // namespace holdout
