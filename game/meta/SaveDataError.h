#pragma once

#include <stdexcept>
#include <string>

namespace holdout {

// A saved list whose text cannot be read as that list. The text is left as it is: it still holds
// whatever the player owned, and a fixed build or a support tool may yet read it.
class SaveDataError : public std::runtime_error {
public:
    explicit SaveDataError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace holdout
