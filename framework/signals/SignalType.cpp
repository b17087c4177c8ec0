#include "framework/signals/SignalType.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace holdout {

std::uint32_t detail::NextSignalTypeId() {
    // Ids are taken once per record type, the first time it is used; the counter only ever grows.
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string SignalType::Name() const {
    if (_info == nullptr) {
        return "(none)";
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(_info->name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : _info->name();
    // Keep the owner of a record that belongs to a class ("records::FinishLevelHandler::FinishSignal"), drop the
    // namespaces, including the one such records are declared in.
    for (const std::string_view scope :
         {std::string_view("holdout::"), std::string_view("records::"), std::string_view("(anonymous namespace)::")}) {
        for (auto at = name.find(scope); at != std::string::npos; at = name.find(scope)) {
            name.erase(at, scope.size());
        }
    }
    return name;
}

} // namespace holdout
