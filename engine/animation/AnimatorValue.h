#pragma once

#include "engine/content/FieldTraits.h"

namespace holdout {

// A parameter value as content writes it: true or false for a bool, a number for a float or an int.
// Which kind a parameter needs is only known once the controller's parameter list has been read, so
// the kind is kept and checked by the controller.
struct AnimatorValue {
    enum class Kind { None, Bool, Number };

    Kind kind = Kind::None; // None: not given
    bool boolean = false;
    double number = 0.0;

    static AnimatorValue Bool(bool value) { return {Kind::Bool, value, 0.0}; }
    static AnimatorValue Number(double value) { return {Kind::Number, false, value}; }
    bool IsGiven() const { return kind != Kind::None; }
};

template <> struct FieldTraits<AnimatorValue> : PlainFieldTraits<AnimatorValue> {
    static bool Decode(const Json& j, AnimatorValue& out, const FieldInfo& info, DecodeContext& c, const FieldPath& p) {
        if (j.is_boolean()) {
            out = AnimatorValue::Bool(j.get<bool>());
            return true;
        }
        if (j.is_number()) {
            double value = 0.0;
            if (!FieldReader::Number(j, value, info, c, p)) {
                return false;
            }
            out = AnimatorValue::Number(value);
            return true;
        }
        c.Error(p.Text(), "expected true, false or a number, got " + DescribeJson(j));
        return false;
    }
};

} // namespace holdout
