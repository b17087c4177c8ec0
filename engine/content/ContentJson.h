#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentJsonFwd.h"

namespace holdout {

// Content keeps its keys in file order (Json is an ordered_json), so errors come out in the order an
// author reads the file.

// A short rendering of a JSON value for "got ..." in error messages: strings quoted, long values cut.
std::string DescribeJson(const Json& value);

struct ContentError;

// Parses one file's text; a syntax error is reported with the file, line and column.
std::optional<Json> ParseContentJson(const std::string& file, const std::string& text,
                                     std::vector<ContentError>& errors);

} // namespace holdout
