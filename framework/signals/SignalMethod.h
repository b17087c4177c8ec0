#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "framework/signals/SignalType.h"

namespace holdout {

// What a member function must look like to receive signals: exactly one parameter, a signal record
// taken by value (the handler's own copy) or by const reference, and no result.
template <typename F> struct SignalHandlerTraits { static constexpr bool isHandler = false; };

namespace detail {
template <typename C, typename P> struct SignalHandlerShape {
    using Class = C;
    using Record = std::remove_cvref_t<P>;
    static constexpr bool isHandler =
        SignalRecord<Record> && (std::is_same_v<P, Record> || std::is_same_v<P, const Record&>);
};
} // namespace detail

template <typename C, typename P> struct SignalHandlerTraits<void (C::*)(P)> : detail::SignalHandlerShape<C, P> {};
template <typename C, typename P>
struct SignalHandlerTraits<void (C::*)(P) const> : detail::SignalHandlerShape<C, P> {};
template <typename C, typename P>
struct SignalHandlerTraits<void (C::*)(P) noexcept> : detail::SignalHandlerShape<C, P> {};
template <typename C, typename P>
struct SignalHandlerTraits<void (C::*)(P) const noexcept> : detail::SignalHandlerShape<C, P> {};

template <typename F>
concept SignalHandlerMethod = SignalHandlerTraits<F>::isHandler;
// A handler that can be called on a Target.
template <typename F, typename Target>
concept SignalHandlerOf =
    SignalHandlerMethod<F> && std::is_base_of_v<typename SignalHandlerTraits<F>::Class, std::remove_cv_t<Target>>;
// The same, for records of type T only.
template <typename F, typename Target, typename T>
concept SignalHandlerOfRecord =
    SignalHandlerOf<F, Target> && std::is_same_v<typename SignalHandlerTraits<F>::Record, T>;

// The handler half of a subscription: which method (or which callback) receives a record, stored so
// that two subscriptions of the same method of the same class compare equal. Calls go through a
// plain function pointer made for the method's exact type, so delivery needs no virtual dispatch and
// no allocation.
class ActualPointerToMethod;

class SignalMethod {
public:
    SignalMethod() = default;

    template <SignalHandlerMethod F> static SignalMethod Of(F method) {
        using Traits = SignalHandlerTraits<F>;
        static_assert(std::is_base_of_v<Behaviour, typename Traits::Class>,
                      "signal handlers are methods of behaviours: the bus skips them once the behaviour is gone");
        static_assert(sizeof(F) <= sizeof(Bits), "member function pointer larger than expected");
        SignalMethod m;
        m._type = SignalType::Of<typename Traits::Record>();
        if (method == nullptr) {
            return m;
        }
        m._thunk = reinterpret_cast<ErasedThunk>(&MemberThunk<F>);
        m._accepts = &IsA<typename Traits::Class>;
        std::memcpy(m._bits.data(), &method, sizeof(F));
        return m;
    }

    // A callback never equals another subscription, so it cannot be unsubscribed one by one.
    template <SignalRecord T> static SignalMethod Of(std::function<void(T)> callback) {
        SignalMethod m;
        m._type = SignalType::Of<T>();
        if (!callback) {
            return m;
        }
        m._thunk = reinterpret_cast<ErasedThunk>(&CallbackThunk<T>);
        m._accepts = &AnyBehaviour;
        m._callback = std::make_shared<const std::function<void(T)>>(std::move(callback));
        return m;
    }

    SignalType Type() const { return _type; }
    bool IsEmpty() const { return _thunk == nullptr; }
    // Makes the method call nothing from now on. What it holds stays alive: a callback being silenced
    // may be the one that is running.
    void Silence() { _thunk = nullptr; }
    // Whether the method can be called on that object (it is of the method's class).
    bool CanCall(const Behaviour& target) const { return _accepts != nullptr && _accepts(target); }
    bool IsSame(const SignalMethod& other) const {
        return _thunk == other._thunk && _bits == other._bits && _callback == other._callback;
    }

private:
    friend class ActualPointerToMethod;

    // Calls the handler with its own copy of `record`. T must be the method's record type (the bus keeps
    // one list per type, so it always is). Not to be called on an empty method.
    template <SignalRecord T> void Invoke(Behaviour& target, const T& record) const {
        reinterpret_cast<Thunk<T>>(_thunk)(target, *this, record);
    }

    using Bits = std::array<unsigned char, 16>;
    // The record travels by value: small records then go in registers, where a pointer to the firer's
    // copy would make every handler reload it from memory the firer has only just written.
    template <typename T> using Thunk = void (*)(Behaviour&, const SignalMethod&, T);
    using ErasedThunk = void (*)();

    template <typename F>
    static void MemberThunk(Behaviour& target, const SignalMethod& self,
                            typename SignalHandlerTraits<F>::Record record) {
        using Traits = SignalHandlerTraits<F>;
        F method = nullptr;
        std::memcpy(&method, self._bits.data(), sizeof(F));
        (static_cast<typename Traits::Class&>(target).*method)(std::move(record));
    }
    template <SignalRecord T> static void CallbackThunk(Behaviour& /*target*/, const SignalMethod& self, T record) {
        (*static_cast<const std::function<void(T)>*>(self._callback.get()))(std::move(record));
    }
    template <typename C> static bool IsA(const Behaviour& target) {
        return dynamic_cast<const C*>(&target) != nullptr;
    }
    static bool AnyBehaviour(const Behaviour& /*target*/) { return true; }

    ErasedThunk _thunk = nullptr;
    Bits _bits{};
    SignalType _type;
    bool (*_accepts)(const Behaviour&) = nullptr;
    std::shared_ptr<const void> _callback;
};

} // namespace holdout
