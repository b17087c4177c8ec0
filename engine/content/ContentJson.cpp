/*
 * Parses content text as JSON and turns values and syntax errors into wording for error messages.
 */
#include "engine/content/ContentJson.h"

#include <algorithm>

#include "engine/content/ContentError.h"

namespace holdout {

std::string DescribeJson(const Json& value) {
    constexpr size_t Longest = 48;
    std::string text = value.dump();
    if (text.size() > Longest) {
        // Three characters are given up for the dots, so the result is 48 bytes at most: the first
        // 45 and "...".
        text = text.substr(0, Longest - 3) + "...";
    }
    return text;
}

std::optional<Json> ParseContentJson(const std::string& file, const std::string& text,
                                     std::vector<ContentError>& errors) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library counts bytes; authors count lines.
        const size_t end = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        if (const auto colon = what.find(": "); colon != std::string::npos) {
            what = what.substr(colon + 2); // drop the library's own "[json.exception...] parse error at ..."
        }
        errors.push_back(
            {file, {}, {}, "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what, {}});
        return std::nullopt;
    }
}

} // namespace holdout
