#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace holdout {

// Shared between an engine object and every handle to it; outlives the object so a handle can tell.
struct Lifetime {
    bool alive = true;
};

// Thrown when code reaches through an empty or stale handle. It is a programming error, but one that
// must end in a logged failure of one handler, never in touching freed memory.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything the engine owns and game code may hold across frames.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return _instanceId; }
    std::shared_ptr<const Lifetime> GetLifetime() const { return _lifetime; }

private:
    std::shared_ptr<Lifetime> _lifetime;
    std::uint64_t _instanceId;
};

// A checked handle: reads as empty once its object is destroyed. Anything kept across frames
// (targets, spawners, weapons, pooled objects) is held through one of these.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {} // NOLINT(google-explicit-constructor): empty handles read naturally as nullptr
    Ref(T* object)         // NOLINT(google-explicit-constructor): handles are made from plain pointers everywhere
        : _object(object), _lifetime(LifetimeOf(object)) {}
    Ref(T& object) : Ref(&object) {} // NOLINT(google-explicit-constructor)
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) // NOLINT(google-explicit-constructor)
        : Ref(other.Get()) {}

    T* Get() const { return (_lifetime && _lifetime->alive) ? _object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() {
        _object = nullptr;
        _lifetime.reset();
    }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    T& Checked() const {
        T* object = Get();
        if (object == nullptr) {
            throw MissingReferenceError("reference to a destroyed or missing object");
        }
        return *object;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    // An interface (IEnemy, a zombie's target) is no Object itself, but what implements it is: the handle
    // watches the implementing object's lifetime. A pointer to an interface that no Object implements
    // gives an empty handle.
    static std::shared_ptr<const Lifetime> LifetimeOf(T* object) {
        if (object == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            return object->GetLifetime();
        } else {
            const auto* owner = dynamic_cast<const Object*>(object);
            return owner ? owner->GetLifetime() : nullptr;
        }
    }

    T* _object = nullptr;
    std::shared_ptr<const Lifetime> _lifetime;
};

} // namespace holdout
