/*
 * Rewrites a store's file from a worker thread whenever the store's change counter has passed the
 * last one written. Loop calls SaveIfChanged once per period, and WritePending compares the
 * counters and lets WriteFile serialise a snapshot. Dispose clears the flag, wakes the loop and
 * joins it after one last write attempt.
 */
#include "framework/save/SavableThread.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "framework/save/SavableFormat.h"

namespace holdout {

SavableThread::SavableThread(SavableContext context, std::shared_ptr<IFileInterface> file,
                             const ISavableContainer& container, std::chrono::milliseconds period)
    : _context(std::move(context)), _file(std::move(file)), _container(container), _period(period) {}

SavableThread::~SavableThread() {
    Dispose();
}

DataSource SavableThread::ReadFile() const {
    return SavableFormat::Read(_file->ReadBytes(_context.SourceFilePath));
}

void SavableThread::StartAutoSave() {
    std::lock_guard lock(_stateMutex);
    if (_isAutoSave.load()) {
        Log::Warning("Thread is already started");
        return;
    }
    // Set before the thread starts, or Loop could see false and leave at once.
    _isAutoSave.store(true);
    _worker = std::thread([this] { Loop(); });
}

bool SavableThread::SaveIfChanged() {
    return WritePending(false);
}

bool SavableThread::WritePending(bool lastChance) {
    std::lock_guard lock(_writeMutex);
    // Read before the snapshot is taken. If the counter reads 5 and change 6 slips into the
    // snapshot, the next pass merely writes again; reading it afterwards could mark a change as
    // saved that the file lacks.
    std::uint64_t savedTimes = _container.SavedTimes();
    if (_currentSaveTime >= savedTimes) {
        return false;
    }
    try {
        WriteFile();
        _currentSaveTime = savedTimes;
        return true;
    } catch (...) {
        // Forget what was written so the next pass tries again, change or not.
        _currentSaveTime = 0;
        if (lastChance) {
            // There is no next pass for these changes, so unlike the loop's retries this one is told.
            Log::Exception("Saving " + _context.SourceFilePath + " while closing the store", std::current_exception());
        }
        return false;
    }
}

void SavableThread::WriteFile() {
    std::vector<std::uint8_t> bytes = SavableFormat::Write(_container.DataSource());
    _file->WriteBytes(_context.SourceFilePath, bytes);
}

void SavableThread::Dispose() {
    std::thread worker;
    {
        std::lock_guard lock(_stateMutex);
        _isAutoSave.store(false);
        // Taking the thread out under the lock leaves a second Dispose nothing to join. The join
        // itself waits until the lock is released, because Loop needs it to finish.
        worker = std::move(_worker);
    }
    _wake.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

void SavableThread::Loop() {
    std::unique_lock lock(_stateMutex);
    while (_isAutoSave.load()) {
        // Released during the write so that Dispose can clear the flag without waiting for the
        // disk.
        lock.unlock();
        SaveIfChanged();
        lock.lock();
        _wake.wait_for(lock, _period, [this] { return !_isAutoSave.load(); });
    }
    lock.unlock();
    WritePending(true);
}

} // namespace holdout
