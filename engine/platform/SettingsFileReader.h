#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"

namespace holdout {

// Reads the platform settings files under settings/ (ads, analytics, device). Every problem is reported
// as a content error naming the file and the key, and the caller keeps its default for that key, so a
// run can still go on after --check-content has listed them all.
class SettingsFileReader {
public:
    SettingsFileReader(std::string file, std::string settingsName, std::vector<ContentError>& errors)
        : _file(std::move(file)), _settingsName(std::move(settingsName)), _errors(&errors) {}

    // The file's JSON; nothing (and no error) when the file does not exist, nothing after reporting
    // when it cannot be read or parsed.
    static std::optional<Json> ReadFile(const std::filesystem::path& file, std::vector<ContentError>& errors);

    void Error(const std::string& field, const std::string& message) const;

    // The root must be an object; false after reporting otherwise.
    bool IsObject(const Json& root) const;
    // Each reader reports and returns false when the value does not fit, leaving `out` alone.
    bool Text(const Json& value, const std::string& field, std::string& out) const;
    bool Number(const Json& value, const std::string& field, double min, double max, float& out) const;
    bool Flag(const Json& value, const std::string& field, bool& out) const;
    // One of `choices`; `out` gets its index.
    bool Choice(const Json& value, const std::string& field, const std::vector<std::string_view>& choices,
                int& out) const;
    void Unknown(const std::string& field) const { Error(field, "unknown setting"); }
    void Missing(const std::string& field) const { Error(field, "is required"); }

    const std::string& File() const { return _file; }

private:
    std::string _file;
    std::string _settingsName;
    std::vector<ContentError>* _errors;
};

} // namespace holdout
