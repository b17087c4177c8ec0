#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/save/DataSource.h"
#include "framework/save/IFileInterface.h"
#include "framework/save/ISavableContainer.h"
#include "framework/save/SavableContext.h"
#include "framework/save/SavableThread.h"

namespace holdout {

class SavableAPI;

struct SavableOpenResult {
    std::unique_ptr<SavableAPI> Store; // empty when the file could not be loaded
    std::string Error;                 // why not, naming the file; empty on success
};

// A small typed key-value store kept in one binary file: loaded whole when opened, answered from
// memory, and written back by its own SavableThread shortly after each change. Keys are 16-bit and
// each of the seven value types has its own key space. Meant for a few dozen entries: lookups are
// linear scans.
//
// Every operation may be called from any thread; the writer takes its snapshot under the same lock.
class SavableAPI final : public ISavableContainer {
    // Only Open makes a store, so a file that fails to load always comes back as a result.
    class OpenToken {
        friend class SavableAPI;
        OpenToken() = default;
    };

public:
    // Loads the file and starts the writer. A missing or empty file opens as an empty store. When the
    // file cannot be read or is not a store, the error is logged and returned and no store is made, so
    // nothing overwrites a file that someone may still want to recover.
    static SavableOpenResult Open(SavableContext context, std::shared_ptr<IFileInterface> file,
                                  std::chrono::milliseconds writePeriod = SavableThread::DefaultPeriod);

    SavableAPI(OpenToken, SavableContext context, std::shared_ptr<IFileInterface> file,
               std::chrono::milliseconds writePeriod);
    ~SavableAPI() override;
    SavableAPI(const SavableAPI&) = delete;
    SavableAPI& operator=(const SavableAPI&) = delete;
    SavableAPI(SavableAPI&&) = delete;
    SavableAPI& operator=(SavableAPI&&) = delete;

    // Save inserts or overwrites and counts as a change. Delete counts as a change even when the key
    // was absent. Get returns the stored value, or inserts and returns `defaultValue` without counting
    // a change, so the default reaches the file only with the next real change.
    void SaveInt(std::uint16_t id, std::int32_t value);
    void DeleteInt(std::uint16_t id);
    std::int32_t GetInt(std::uint16_t id, std::int32_t defaultValue);

    void SaveUInt(std::uint16_t id, std::uint32_t value);
    void DeleteUInt(std::uint16_t id);
    std::uint32_t GetUInt(std::uint16_t id, std::uint32_t defaultValue);

    void SaveLong(std::uint16_t id, std::int64_t value);
    void DeleteLong(std::uint16_t id);
    std::int64_t GetLong(std::uint16_t id, std::int64_t defaultValue);

    void SaveULong(std::uint16_t id, std::uint64_t value);
    void DeleteULong(std::uint16_t id);
    std::uint64_t GetULong(std::uint16_t id, std::uint64_t defaultValue);

    void SaveFloat(std::uint16_t id, float value);
    void DeleteFloat(std::uint16_t id);
    // The stored single-precision value, widened.
    double GetFloat(std::uint16_t id, float defaultValue);

    void SaveDouble(std::uint16_t id, double value);
    void DeleteDouble(std::uint16_t id);
    double GetDouble(std::uint16_t id, double defaultValue);

    void SaveString(std::uint16_t id, std::string value);
    void DeleteString(std::uint16_t id);
    std::string GetString(std::uint16_t id, const std::string& defaultValue);

    // The keys of the string section, in entry order.
    std::vector<std::uint16_t> GetAllIdsOfString() const;

    // Changes made since the store was opened.
    std::uint64_t SavedTimes() const override { return _savedTimes.load(); }
    ::holdout::DataSource DataSource() const override;

    // Stops the writer after it has written any change it had not written yet. Later changes stay in
    // memory only.
    void Dispose();

private:
    template <typename T> void Save(std::uint16_t id, T value);
    template <typename T> void Delete(std::uint16_t id);
    template <typename T> T Get(std::uint16_t id, const T& defaultValue);

    void ReportFull(const char* typeName, std::uint16_t id) const;

    SavableContext _context;
    mutable std::mutex _mutex;
    ::holdout::DataSource _data;
    std::atomic<std::uint64_t> _savedTimes{0};
    SavableThread _savable;
};

} // namespace holdout
