#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace holdout {

// Content keeps its keys in file order, so errors come out in the order an author reads the file.
using Json = nlohmann::ordered_json;

// A short rendering of a JSON value for "got ..." in error messages: strings quoted, long values cut.
std::string DescribeJson(const Json& value);

struct ContentError;

// Parses one file's text; a syntax error is reported with the file, line and column.
std::optional<Json> ParseContentJson(const std::string& file, const std::string& text,
                                     std::vector<ContentError>& errors);

} // namespace holdout
