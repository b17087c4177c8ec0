/*
 * Replaces the disk with a map from path to bytes, guarded by one mutex so that a test and a
 * writer thread can share it. A successful write replaces the file's content, adds a copy to the
 * history and wakes waiting tests. Failures are set up beforehand and surface as exceptions from
 * the read or write call.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/save/IFileInterface.h"

namespace holdout::test {

// Files kept in memory, safe to use from the store's writer thread. Records every write so a test
// can look at each snapshot the writer produced, and can be told to fail.
class MemoryFile final : public IFileInterface {
public:
    void WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) override {
        std::lock_guard lock(_mutex);
        // Counted before the failure check, so failed writes are included. After
        // FailNextWrites(2), three writes give 3 attempts but only 1 entry in the history.
        ++_attempts;
        if (_failuresLeft > 0) {
            --_failuresLeft;
            throw std::runtime_error("disk full");
        }
        _files[filePath].assign(bytes.begin(), bytes.end());
        _history.emplace_back(bytes.begin(), bytes.end());
        _changed.notify_all();
    }

    // A missing file reads as empty. Content() tells the two apart by returning nullopt for a
    // missing one.
    std::vector<std::uint8_t> ReadBytes(const std::string& filePath) override {
        std::lock_guard lock(_mutex);
        if (_readError) {
            throw std::runtime_error(*_readError);
        }
        auto found = _files.find(filePath);
        return found == _files.end() ? std::vector<std::uint8_t>{} : found->second;
    }

    // Seeds a file without touching the history, the attempt count or the pending failures, so
    // later checks see only the writes made by the store.
    void Put(const std::string& filePath, std::vector<std::uint8_t> bytes) {
        std::lock_guard lock(_mutex);
        _files[filePath] = std::move(bytes);
    }
    std::optional<std::vector<std::uint8_t>> Content(const std::string& filePath) const {
        std::lock_guard lock(_mutex);
        auto found = _files.find(filePath);
        return found == _files.end() ? std::nullopt : std::optional(found->second);
    }
    // Successful writes, in order.
    std::vector<std::vector<std::uint8_t>> History() const {
        std::lock_guard lock(_mutex);
        return _history;
    }
    int Writes() const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(_history.size());
    }
    int Attempts() const {
        std::lock_guard lock(_mutex);
        return _attempts;
    }
    void FailNextWrites(int count) {
        std::lock_guard lock(_mutex);
        _failuresLeft = count;
    }
    // Stays in force for every later read, unlike write failures, which are used up one by one.
    void FailReads(std::string message) {
        std::lock_guard lock(_mutex);
        _readError = std::move(message);
    }
    // A liveness bound, not a timing check: generous so a loaded machine still passes.
    bool WaitForWrites(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        // The count covers all successful writes so far, not those after this call, so it returns
        // at once if enough have already happened. A timeout returns false.
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, [&] { return static_cast<int>(_history.size()) >= count; });
    }

private:
    // Mutable so that the const accessors can lock it too.
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::map<std::string, std::vector<std::uint8_t>> _files;
    std::vector<std::vector<std::uint8_t>> _history;
    int _attempts = 0;
    int _failuresLeft = 0;
    std::optional<std::string> _readError;
};

} // namespace holdout::test
