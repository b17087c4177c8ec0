#include "framework/signals/ActualPointerToMethod.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace holdout {

void ActualPointerToMethod::ReportFailure() const noexcept {
    // Reporting must not fail in turn: the bus counts on CallAll returning normally.
    try {
        const Behaviour* target = _obj.Get();
        const std::string where = target ? fmt::format("Signal {} handler of {} on '{}'", _info.Type().Name(),
                                                       target->TypeName(), target->GetGameObject().Name())
                                         : fmt::format("Signal {} handler", _info.Type().Name());
        Log::Exception(where, std::current_exception());
    } catch (...) {
        // Out of memory while logging; the delivery goes on regardless.
    }
}

} // namespace holdout
