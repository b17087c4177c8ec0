#pragma once

#include <string>

namespace holdout {

// Where a savable store lives. The creator picks the path; nothing in the game scenes makes one.
struct SavableContext {
    std::string SourceFilePath;
};

} // namespace holdout
