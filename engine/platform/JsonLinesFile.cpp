/*
 * Appends JSON lines to a file that is opened on the first Append and then stays open. The _failed
 * flag is shared by opening and flushing: it stops further open attempts and keeps the warning to
 * one per file.
 */
#include "engine/platform/JsonLinesFile.h"

#include <system_error>

#include "engine/core/Log.h"

namespace holdout {

bool JsonLinesFile::Open() {
    if (_out.is_open()) {
        return true;
    }
    if (_failed || _path.empty()) {
        return false;
    }
    std::error_code ec;
    if (_path.has_parent_path()) {
        // The error is not checked here, because a folder that could not be made shows up as a
        // failed open below.
        std::filesystem::create_directories(_path.parent_path(), ec);
    }
    _out.open(_path, std::ios::out | std::ios::app | std::ios::binary);
    if (!_out) {
        _failed = true;
        Log::Warning("analytics: cannot write {}; its events are not kept", _path.string());
        return false;
    }
    return true;
}

void JsonLinesFile::Append(const nlohmann::ordered_json& line) {
    if (!Open()) {
        return;
    }
    // A stray byte in a name the game passed must not lose the whole event.
    _out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void JsonLinesFile::Flush() {
    if (!_out.is_open()) {
        // Nothing was ever opened, so there is nothing to flush.
        return;
    }
    _out.flush();
    if (!_out && !_failed) {
        _failed = true;
        Log::Warning("analytics: writing {} failed; later events are not kept", _path.string());
    }
}

} // namespace holdout
