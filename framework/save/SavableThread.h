#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/save/DataSource.h"
#include "framework/save/IFileInterface.h"
#include "framework/save/ISavableContainer.h"
#include "framework/save/SavableContext.h"

namespace holdout {

// Keeps a store's file up to date from a worker thread of its own, so callers never wait on the disk.
// Every period it compares the store's change counter with the one its last good write covered and,
// if the store has moved on, rewrites the whole file: a burst of changes inside one period costs one
// write. A failed write is retried on the next pass until one succeeds.
class SavableThread {
public:
    static constexpr std::chrono::milliseconds DefaultPeriod{100};

    SavableThread(SavableContext context, std::shared_ptr<IFileInterface> file, const ISavableContainer& container,
                  std::chrono::milliseconds period = DefaultPeriod);
    ~SavableThread();
    SavableThread(const SavableThread&) = delete;
    SavableThread& operator=(const SavableThread&) = delete;
    SavableThread(SavableThread&&) = delete;
    SavableThread& operator=(SavableThread&&) = delete;

    // Loads the file. A missing or empty file is an empty store. Throws what ReadBytes throws, and
    // SavableFormatError for bytes that cannot be a store.
    DataSource ReadFile() const;

    // Starts the loop; a second call only logs a warning.
    void StartAutoSave();
    // One pass of the loop: writes when the store changed since the last good write. Returns whether
    // a write succeeded.
    bool SaveIfChanged();
    // Serialises a snapshot of the store and hands it to the file. Throws on failure.
    void WriteFile();
    // Stops the loop and waits for it. On its way out the loop writes, once, any change it has not
    // written yet, so a store closed right after a change keeps it; nothing changed later reaches the
    // file. A failure of that last write is logged, as no retry follows.
    void Dispose();

    bool IsRunning() const { return _isAutoSave.load(); }

private:
    void Loop();
    bool WritePending(bool lastChance);

    SavableContext _context;
    std::shared_ptr<IFileInterface> _file;
    const ISavableContainer& _container;
    std::chrono::milliseconds _period;

    // Guards _currentSaveTime and keeps writes one at a time.
    std::mutex _writeMutex;
    std::uint64_t _currentSaveTime = 0;

    // Guards the sleep so a stop wakes the loop at once rather than after its period.
    std::mutex _stateMutex;
    std::condition_variable _wake;
    std::atomic<bool> _isAutoSave{false};
    std::thread _worker;
};

} // namespace holdout
