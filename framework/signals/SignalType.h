#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "framework/signals/ISignal.h"

namespace holdout {

namespace detail {
// Hands out 0, 1, 2... in the order record types are first used, so the bus can index a vector.
std::uint32_t NextSignalTypeId();
} // namespace detail

// A small dense number per record type. Looking a type up in a hash map keyed by type_index costs
// several times a virtual call; this costs one guarded static read.
template <SignalRecord T> std::uint32_t SignalTypeId() {
    static const std::uint32_t id = detail::NextSignalTypeId();
    return id;
}

// A record type as a run-time value, for code that handles subscriptions without knowing the
// record type statically (the container subscribing marked methods).
class SignalType {
public:
    SignalType() = default;
    template <SignalRecord T> static SignalType Of() { return SignalType(SignalTypeId<T>(), typeid(T)); }

    bool IsEmpty() const { return _info == nullptr; }
    std::uint32_t Id() const { return _id; }
    const std::type_info& Info() const { return _info ? *_info : typeid(void); }
    // Demangled, without namespaces, with the owner of a nested record: "records::FinishLevelHandler::FinishSignal".
    std::string Name() const;

    friend bool operator==(const SignalType& a, const SignalType& b) { return a._info == b._info && a._id == b._id; }

private:
    SignalType(std::uint32_t id, const std::type_info& info) : _id(id), _info(&info) {}

    std::uint32_t _id = 0;
    const std::type_info* _info = nullptr;
};

} // namespace holdout
