/*
 * Gathers the texts of a content folder without interpreting them beyond build.json. ReadDirectory
 * takes the scene list from build.json in its order, then collects the .json files under templates
 * and assets through ReadFolder. Problems are appended to the caller's error list and reading goes
 * on, except that an unreadable build.json ends it at once.
 */
#include "engine/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/content/ContentJson.h"

namespace holdout {
namespace {

namespace fs = std::filesystem;

bool ReadText(const fs::path& path, std::string& out) {
    // Binary mode keeps the bytes as they are on disk, so byte offsets in parse errors fit the
    // text.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Errors name files the way an author finds them: from the content folder's own name down.
std::string Shown(const fs::path& contentDir, const fs::path& relative) {
    // A trailing slash leaves an empty filename after normalising, so one step up is needed to get
    // the folder's name: "game/content/" with "build.json" gives "content/build.json".
    fs::path base = contentDir.lexically_normal();
    if (base.filename().empty()) {
        base = base.parent_path();
    }
    return (base.filename() / relative).generic_string();
}

std::vector<ContentFile> ReadFolder(const fs::path& contentDir, const std::string& folder,
                                    std::vector<ContentError>& errors) {
    std::vector<ContentFile> files;
    const fs::path root = contentDir / folder;
    std::error_code ec;
    // A folder that does not exist counts as empty and is no error.
    if (!fs::is_directory(root, ec)) {
        return files;
    }
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            paths.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order; sorting makes the load order, and which of two
    // duplicates is reported, the same on every run.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        ContentFile file{Shown(contentDir, fs::relative(path, contentDir)), {}, false};
        if (!ReadText(path, file.text)) {
            errors.push_back({file.path, {}, {}, "cannot be read", {}});
            // Left out entirely, unlike an unreadable scene, because nothing refers to these files
            // by position.
            continue;
        }
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace

ContentFiles ContentFiles::ReadDirectory(const fs::path& contentDir, std::vector<ContentError>& errors) {
    ContentFiles files;
    const std::string buildFile = Shown(contentDir, "build.json");
    std::string buildText;
    if (!ReadText(contentDir / "build.json", buildText)) {
        errors.push_back({buildFile, {}, {}, "cannot be read: every content folder lists its scenes there", {}});
        return files;
    }
    if (const auto build = ParseContentJson(buildFile, buildText, errors)) {
        const Json* scenes = nullptr;
        if (!build->is_object()) {
            errors.push_back({buildFile, {}, {}, R"(expected an object with a "scenes" list)", {}});
        } else {
            for (const auto& [key, value] : build->items()) {
                if (key == "scenes") {
                    scenes = &value;
                } else {
                    errors.push_back({buildFile, {}, key, "no such key", {}});
                }
            }
            // Covers both an absent key and a wrong type; the reset to null then makes the loop
            // below run zero times.
            if (scenes == nullptr || !scenes->is_array()) {
                errors.push_back({buildFile, {}, "scenes", "expected a list of scene files", {}});
                scenes = nullptr;
            }
        }
        for (size_t i = 0; scenes && i < scenes->size(); ++i) {
            const Json& entry = (*scenes)[i];
            const std::string field = "scenes[" + std::to_string(i) + "]";
            if (!entry.is_string()) {
                errors.push_back({buildFile, {}, field, "expected a file name, got " + DescribeJson(entry), {}});
                // Holds the place of the bad entry so that later scenes keep their build index;
                // its path is the field name, such as "scenes[1]".
                files.scenes.push_back({field, {}, true});
                continue;
            }
            const fs::path relative = entry.get<std::string>();
            ContentFile file{Shown(contentDir, relative), {}, false};
            if (!ReadText(contentDir / relative, file.text)) {
                errors.push_back({buildFile, {}, field, "cannot read " + file.path, {}});
                file.missing = true;
            }
            files.scenes.push_back(std::move(file));
        }
    }
    files.templates = ReadFolder(contentDir, "templates", errors);
    files.assets = ReadFolder(contentDir, "assets", errors);
    return files;
}

} // namespace holdout
