#pragma once

#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "framework/signals/SignalMethod.h"

namespace holdout {

// One subscription: a behaviour and the method (or callback) that receives records on its behalf.
// The behaviour is held through a checked handle, so a subscriber destroyed without unsubscribing
// is skipped rather than called through a dangling pointer.
class ActualPointerToMethod {
public:
    ActualPointerToMethod(Behaviour& obj, SignalMethod info)
        : _obj(&obj), _target(&obj), _alive(obj.GetLifetime().get()), _info(std::move(info)) {}

    // Delivers one record. A destroyed subscriber is skipped (a deactivated one is not: it still
    // hears signals). A handler that throws is logged with the stack trace and the caller goes on.
    template <SignalRecord T> void CallAll(const T& data) const noexcept {
        // The same test as _obj.Get(), without re-checking what the constructor already knows: this is
        // the inner loop of every delivery, and each branch here costs more than the call it guards.
        if (!_alive->alive || _info.IsEmpty()) {
            return;
        }
        try {
            _info.Invoke(*_target, data);
        } catch (...) {
            ReportFailure();
        }
    }

    bool IsSame(const Behaviour& obj, const SignalMethod& info) const {
        return !_removed && _obj.Get() == &obj && _info.IsSame(info);
    }

    // Removal while the list is being walked: the entry stays where it is, silent, until the walk ends.
    // The handler itself is kept alive, because it may be the one running right now.
    void Disarm() {
        _info.Silence();
        _removed = true;
    }
    bool IsRemoved() const { return _removed; }

private:
    void ReportFailure() const noexcept;

    Ref<Behaviour> _obj;
    // Views into _obj for the delivery loop; valid while _obj holds the subscriber's lifetime token.
    Behaviour* _target;
    const Lifetime* _alive;
    SignalMethod _info;
    bool _removed = false;
};

} // namespace holdout
