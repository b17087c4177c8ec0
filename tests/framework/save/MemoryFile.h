#pragma once

#include <condition_variable>
#include <cstddef>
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
// can look at each snapshot the writer produced, can be told to fail, and can hold the writer inside a
// write so the test knows where it is without guessing how long it takes.
class MemoryFile final : public IFileInterface {
public:
    void WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) override {
        std::unique_lock lock(_mutex);
        if (_holding) {
            _held = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return !_holding; });
        }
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
    // The successful write number `index`, counted from 0.
    std::vector<std::uint8_t> Written(std::size_t index) const {
        std::lock_guard lock(_mutex);
        return _history.at(index);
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
    void FailReads(std::string message) {
        std::lock_guard lock(_mutex);
        _readError = std::move(message);
    }
    // Blocks until `count` writes have succeeded, however long the writer takes: a machine under load is
    // slow, not wrong. A writer that never gets there hangs the test until the runner's timeout.
    void WaitForWrites(int count) const {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return static_cast<int>(_history.size()) >= count; });
    }

    // From now on a write, once it has started, waits until ReleaseWrites.
    void HoldWrites() {
        std::lock_guard lock(_mutex);
        _holding = true;
        _held = false;
    }
    // Blocks until a write is waiting in HoldWrites: the writer has taken its snapshot and can take no
    // other until it is let go.
    void WaitForHeldWrite() const {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _held; });
    }
    void ReleaseWrites() {
        std::lock_guard lock(_mutex);
        _holding = false;
        _changed.notify_all();
    }

private:
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::map<std::string, std::vector<std::uint8_t>> _files;
    std::vector<std::vector<std::uint8_t>> _history;
    int _attempts = 0;
    int _failuresLeft = 0;
    bool _holding = false;
    bool _held = false;
    std::optional<std::string> _readError;
};

} // namespace holdout::test
