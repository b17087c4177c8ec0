/*
 * Renders errors as text lines, leaving out the parts that are empty: with only a file and a
 * message, the result is "content/build.json: cannot be read".
 */
#include "engine/content/ContentError.h"

namespace holdout {

std::string ContentError::ToString() const {
    std::string text = file;
    if (!object.empty()) {
        text += ": object '" + object + "'";
        if (!component.empty()) {
            text += " (" + component + ")";
        }
    } else if (!component.empty()) {
        text += ": " + component;
    }
    if (!field.empty()) {
        text += ": field '" + field + "'";
    }
    text += ": " + message;
    return text;
}

std::string FormatContentErrors(const std::vector<ContentError>& errors) {
    std::string text;
    for (const ContentError& error : errors) {
        // The break goes before every line but the first, so the text has no trailing newline.
        if (!text.empty()) {
            text += '\n';
        }
        text += error.ToString();
    }
    return text;
}

} // namespace holdout
