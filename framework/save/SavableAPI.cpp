/*
 * Loads a store from its file, then answers typed Save, Delete and Get calls from one in-memory
 * DataSource. The typed methods forward to three templates, which hold _mutex while
 * SavableAPIUtils works on _data; saves and deletes then raise _savedTimes. The writer in _savable
 * polls that counter and copies _data under the same mutex, so callers never touch the disk.
 * Loading has to come before the writer starts, because Open assigns _data without the lock.
 */
#include "framework/save/SavableAPI.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/save/SavableAPIUtils.h"

namespace holdout {

SavableOpenResult SavableAPI::Open(SavableContext context, std::shared_ptr<IFileInterface> file,
                                   std::chrono::milliseconds writePeriod) {
    // Copied before context is moved from, since the failure message still needs the path.
    std::string path = context.SourceFilePath;
    auto store = std::make_unique<SavableAPI>(OpenToken{}, std::move(context), std::move(file), writePeriod);
    std::string reason;
    try {
        // Loading leaves _savedTimes at 0, so the writer's first pass finds nothing to do and an
        // unchanged file is not rewritten.
        store->_data = store->_savable.ReadFile();
        store->_savable.StartAutoSave();
        return {std::move(store), {}};
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
        reason = "unknown failure";
    }
    std::string message = fmt::format("Savable store {} could not be loaded: {}", path, reason);
    Log::Error(message);
    return {nullptr, std::move(message)};
}

// _context is declared before _savable, so its copy is taken before context is moved on. The
// writer keeps a reference to this object, so a store has to stay at one address.
SavableAPI::SavableAPI(OpenToken, SavableContext context, std::shared_ptr<IFileInterface> file,
                       std::chrono::milliseconds writePeriod)
    : _context(context), _savable(std::move(context), std::move(file), *this, writePeriod) {}

// Joins the worker while this object can still answer its SavedTimes and DataSource calls, which
// the last write depends on.
SavableAPI::~SavableAPI() {
    Dispose();
}

void SavableAPI::Dispose() {
    _savable.Dispose();
}

std::vector<std::uint16_t> SavableAPI::GetAllIdsOfString() const {
    std::lock_guard lock(_mutex);
    return _data.StringIds;
}

::holdout::DataSource SavableAPI::DataSource() const {
    // The whole copy is made under the lock, so counts, keys and values agree; serialising and
    // writing then happen without holding up callers.
    std::lock_guard lock(_mutex);
    return _data;
}

template <typename T> void SavableAPI::Save(std::uint16_t id, T value) {
    std::lock_guard lock(_mutex);
    // Only a new key can be refused: an existing one is still overwritten in a full section. A
    // refused save leaves the counter alone and so causes no write.
    if (!SavableAPIUtils::Update<T>(_data, id, std::move(value))) {
        ReportFull(DataSourceSection<T>::Name, id);
        return;
    }
    // Raised after the change and under the lock: a writer that sees the new count copies the change.
    _savedTimes.fetch_add(1);
}

template <typename T> void SavableAPI::Delete(std::uint16_t id) {
    std::lock_guard lock(_mutex);
    SavableAPIUtils::Delete<T>(_data, id);
    _savedTimes.fetch_add(1);
}

// Not const, because a miss inserts the default: on an empty store GetInt(7, 5) returns 5, and a
// later GetInt(7, 9) returns 5 as well.
template <typename T> T SavableAPI::Get(std::uint16_t id, const T& defaultValue) {
    std::lock_guard lock(_mutex);
    return SavableAPIUtils::GetValue<T>(_data, id, defaultValue);
}

// Runs with _mutex held, so it must not call anything here that locks again.
void SavableAPI::ReportFull(const char* typeName, std::uint16_t id) const {
    Log::Error("Savable store {}: no room for new {} key {}, the section already holds {} entries",
               _context.SourceFilePath, typeName, id, ::holdout::DataSource::MaxEntriesPerSection);
}

void SavableAPI::SaveInt(std::uint16_t id, std::int32_t value) {
    // The value's type selects the section; Delete has no value to deduce it from and names the
    // type instead.
    Save(id, value);
}
void SavableAPI::DeleteInt(std::uint16_t id) {
    Delete<std::int32_t>(id);
}
std::int32_t SavableAPI::GetInt(std::uint16_t id, std::int32_t defaultValue) {
    return Get(id, defaultValue);
}
void SavableAPI::SaveUInt(std::uint16_t id, std::uint32_t value) {
    Save(id, value);
}
void SavableAPI::DeleteUInt(std::uint16_t id) {
    Delete<std::uint32_t>(id);
}
std::uint32_t SavableAPI::GetUInt(std::uint16_t id, std::uint32_t defaultValue) {
    return Get(id, defaultValue);
}
void SavableAPI::SaveLong(std::uint16_t id, std::int64_t value) {
    Save(id, value);
}
void SavableAPI::DeleteLong(std::uint16_t id) {
    Delete<std::int64_t>(id);
}
std::int64_t SavableAPI::GetLong(std::uint16_t id, std::int64_t defaultValue) {
    return Get(id, defaultValue);
}
void SavableAPI::SaveULong(std::uint16_t id, std::uint64_t value) {
    Save(id, value);
}
void SavableAPI::DeleteULong(std::uint16_t id) {
    Delete<std::uint64_t>(id);
}
std::uint64_t SavableAPI::GetULong(std::uint16_t id, std::uint64_t defaultValue) {
    return Get(id, defaultValue);
}
void SavableAPI::SaveFloat(std::uint16_t id, float value) {
    Save(id, value);
}
void SavableAPI::DeleteFloat(std::uint16_t id) {
    Delete<float>(id);
}
// Widening keeps the float's rounding: a saved 0.1f comes back as about 0.1000000015, which does
// not equal the double 0.1.
double SavableAPI::GetFloat(std::uint16_t id, float defaultValue) {
    return Get(id, defaultValue);
}
void SavableAPI::SaveDouble(std::uint16_t id, double value) {
    Save(id, value);
}
void SavableAPI::DeleteDouble(std::uint16_t id) {
    Delete<double>(id);
}
double SavableAPI::GetDouble(std::uint16_t id, double defaultValue) {
    return Get(id, defaultValue);
}
void SavableAPI::SaveString(std::uint16_t id, std::string value) {
    Save(id, std::move(value));
}
void SavableAPI::DeleteString(std::uint16_t id) {
    Delete<std::string>(id);
}
std::string SavableAPI::GetString(std::uint16_t id, const std::string& defaultValue) {
    return Get(id, defaultValue);
}

} // namespace holdout
