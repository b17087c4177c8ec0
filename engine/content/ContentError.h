#pragma once

#include <string>
#include <vector>

namespace holdout {

// One problem found in the content. Loading reports all of them at once, so an author fixes a whole file
// in one go instead of one typo per run.
struct ContentError {
    std::string file;    // as shown to the author: "content/scenes/Stage1.json"
    std::string object;  // the object's id (else its path of names), or the asset's id; may be empty
    std::string field;   // "_speed", "_points[2]", "position"; may be empty
    std::string message; // "expected a number, got \"fast\""
    // The component (or asset) type the field belongs to; empty for object-level problems.
    std::string component;

    // content/scenes/Stage1.json: object 'zombie_3' (Zombie): field '_speed': expected a number, got "fast"
    std::string ToString() const;

    friend bool operator==(const ContentError&, const ContentError&) = default;
};

// Every error on its own line, for logs and --check-content.
std::string FormatContentErrors(const std::vector<ContentError>& errors);

} // namespace holdout
