/*
 * Reads JSON values into the plain C++ types that content fields use, checking shape and range on
 * the way. The FieldReader functions work alike: each tests the JSON type first, reports a
 * mismatch to the DecodeContext under the text of the given path and returns false, or fills `out`
 * and returns true. Integer and Number also pass their value to InRange, which applies the
 * optional limits held by the FieldInfo. Nothing is kept between calls, so the readers can run in
 * any order.
 */
#include "engine/content/FieldTraits.h"

#include <algorithm>
#include <cmath>

namespace holdout {
namespace {

std::string Got(const Json& j) {
    return ", got " + DescribeJson(j);
}

// A whole double is dumped with a trailing ".0", which is cut here for the messages: 10.0 gives
// "10", while 0.5 stays "0.5".
std::string FormatNumber(double value) {
    std::string text = Json(value).dump();
    if (text.size() > 2 && text.ends_with(".0")) {
        text.resize(text.size() - 2);
    }
    return text;
}

// Both limits are optional and inclusive. With min 0 and max 10, the value 10 passes and 12
// reports "12 is out of range: must be within [0, 10]".
bool InRange(double value, const FieldInfo& info, DecodeContext& context, const FieldPath& path) {
    const bool low = info.min && value < *info.min;
    const bool high = info.max && value > *info.max;
    if (!low && !high) {
        return true;
    }
    std::string bounds;
    if (info.min && info.max) {
        bounds = "within [" + FormatNumber(*info.min) + ", " + FormatNumber(*info.max) + "]";
    } else if (info.min) {
        bounds = "at least " + FormatNumber(*info.min);
    } else {
        bounds = "at most " + FormatNumber(*info.max);
    }
    context.Error(path.Text(), FormatNumber(value) + " is out of range: must be " + bounds);
    return false;
}

// Gives -1 for a character that is no hex digit, which ParseHexColor turns into a refusal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Accepts '#' and six or eight digits, hence the lengths 7 and 9. `out` is written after the last
// digit has parsed, so a refused text leaves it as it was.
bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The two digits of channel i / 2 sit at i + 1 and i + 2, just past the '#'. Length 7 gives i
    // = 0, 2, 4 and leaves alpha at 1; length 9 adds i = 6. In "#FF8000" the second pair is 8 * 16
    // + 0 = 128, so green becomes 128 / 255, about 0.5.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace

bool FieldReader::Bool(const Json& j, bool& out, DecodeContext& context, const FieldPath& path) {
    if (!j.is_boolean()) {
        context.Error(path.Text(), "expected true or false" + Got(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}

// `lowest` and `highest` are the limits of the C++ type and are checked before the field's own
// limits. A number written as a float is accepted if it is whole: 3.0 reads as 3, 2.5 is refused.
// `out` may already be overwritten when this returns false, so callers must look at the result
// first.
bool FieldReader::Integer(const Json& j, long long& out, long long lowest, long long highest, const FieldInfo& info,
                          DecodeContext& context, const FieldPath& path) {
    if (!j.is_number()) {
        context.Error(path.Text(), "expected a whole number" + Got(j));
        return false;
    }
    // Has to come before the signed read below, where an unsigned value beyond long long would
    // wrap: 18446744073709551615 would turn into -1 and pass as a small number.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(highest)) {
        context.Error(path.Text(), DescribeJson(j) + " is too large for this field");
        return false;
    }
    if (j.is_number_integer()) {
        out = j.get<long long>();
    } else {
        const double d = j.get<double>();
        if (d != std::floor(d)) {
            context.Error(path.Text(), "expected a whole number" + Got(j));
            return false;
        }
        if (d < static_cast<double>(lowest) || d > static_cast<double>(highest)) {
            context.Error(path.Text(), DescribeJson(j) + " is too large for this field");
            return false;
        }
        out = static_cast<long long>(d);
    }
    if (out < lowest || out > highest) {
        context.Error(path.Text(), DescribeJson(j) + " is too large for this field");
        return false;
    }
    return InRange(static_cast<double>(out), info, context, path);
}

bool FieldReader::Number(const Json& j, double& out, const FieldInfo& info, DecodeContext& context,
                         const FieldPath& path) {
    if (!j.is_number()) {
        context.Error(path.Text(), "expected a number" + Got(j));
        return false;
    }
    out = j.get<double>();
    return InRange(out, info, context, path);
}

bool FieldReader::String(const Json& j, std::string& out, DecodeContext& context, const FieldPath& path) {
    if (!j.is_string()) {
        context.Error(path.Text(), "expected a string" + Got(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}

// `out` must have room for `count` floats. Size and element types are checked before the first
// write, so a bad list changes nothing.
bool FieldReader::Floats(const Json& j, float* out, int count, DecodeContext& context, const FieldPath& path) {
    const bool shaped = j.is_array() && j.size() == static_cast<size_t>(count) &&
                        std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); });
    if (!shaped) {
        context.Error(path.Text(), std::string(count == 2 ? "expected [x, y]" : "expected [x, y, z]") + Got(j));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

bool FieldReader::Rotation(const Json& j, Quat& out, DecodeContext& context, const FieldPath& path) {
    const bool shaped =
        j.is_array() && j.size() == 3 && std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); });
    if (!shaped) {
        context.Error(path.Text(), "expected Euler angles in degrees [x, y, z]" + Got(j));
        return false;
    }
    out = math::FromEuler({j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
    return true;
}

bool FieldReader::ColorValue(const Json& j, Color& out, DecodeContext& context, const FieldPath& path) {
    // A malformed string is not reported at once. It falls through to the array test, fails there
    // as well and gets the one message that names the accepted forms.
    if (j.is_string() && ParseHexColor(j.get<std::string>(), out)) {
        return true;
    }
    const bool shaped = j.is_array() && (j.size() == 3 || j.size() == 4) &&
                        std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); });
    if (!shaped) {
        context.Error(path.Text(), R"(expected a colour [r, g, b], [r, g, b, a] or "#RRGGBB[AA]")" + Got(j));
        return false;
    }
    // Array channels are taken as written, without the division by 255 that hex digits get, and a
    // missing alpha becomes 1.
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

bool FieldReader::EnumIndex(const Json& j, const std::vector<std::string_view>& names, std::size_t& out,
                            DecodeContext& context, const FieldPath& path) {
    if (j.is_string()) {
        const auto text = j.get<std::string>();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                out = i;
                return true;
            }
        }
    } else if (j.is_number_integer()) {
        // With three names the indexes 0 to 2 are accepted and 3 is not. A number written as 1.0
        // is a float to the JSON library and is refused.
        const auto value = j.get<long long>();
        if (value >= 0 && static_cast<size_t>(value) < names.size()) {
            out = static_cast<size_t>(value);
            return true;
        }
    }
    std::string list;
    for (const std::string_view name : names) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    // The test for an empty list keeps size() - 1 from wrapping round to a huge index.
    const std::string indexes = names.empty() ? "" : " (or 0.." + std::to_string(names.size() - 1) + ")";
    context.Error(path.Text(), "expected one of " + list + indexes + Got(j));
    return false;
}

bool FieldReader::Reference(const Json& j, std::string& out, const char* what, DecodeContext& context,
                            const FieldPath& path) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    // Refusing an empty string means that an empty `out` after success stands for null alone,
    // which the callers in FieldTraits.h treat as no reference.
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
        context.Error(path.Text(), std::string("expected ") + what + " (a string) or null" + Got(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}

} // namespace holdout
