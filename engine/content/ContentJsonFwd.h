#pragma once

#include <nlohmann/json_fwd.hpp>

namespace holdout {

// The content's JSON type, declared only: for headers that pass it by reference. ContentJson.h has the
// library itself and the parsing helpers.
using Json = nlohmann::ordered_json;

} // namespace holdout
