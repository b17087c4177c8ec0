#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentJson.h"

namespace holdout {

class BuildContext;
class DecodeContext;
class TypeDescription;

// One field's value, read from JSON at load and bound to where it goes; applying it to a new object
// (a component, an asset, a nested record) sets the field and resolves its references. False when a
// reference did not resolve (already reported to the context).
using FieldSetter = std::function<bool(void* target, BuildContext& context)>;

// One editor field of a described type.
struct FieldInfo {
    // Reads the JSON of this field; an empty setter means it was wrong (already reported).
    using Decoder = std::function<FieldSetter(const Json& value, const FieldInfo& info, DecodeContext& context,
                                              const std::string& path)>;

    std::string name;
    bool required = false;
    bool numeric = false;           // a number or a list of numbers: Range applies
    bool referencesObjects = false; // holds a Ref somewhere inside, so it only makes sense in a scene
    std::optional<double> min;
    std::optional<double> max;
    std::shared_ptr<const TypeDescription> nested; // the fields of a described record type
    Decoder decode;
};

// The editor fields of one component, asset or record type, in the order they were described (which is
// the order they are applied in, whatever order the JSON lists them).
class TypeDescription {
public:
    // Throws std::logic_error on a name described twice: that is a mistake in code, not in content.
    FieldInfo& Add(std::string name);
    FieldInfo& At(size_t index) { return _fields.at(index); }
    const FieldInfo* Find(std::string_view name) const;
    const std::vector<FieldInfo>& Fields() const { return _fields; }
    bool ReferencesObjects() const;

    // Reads a JSON object of field values. Every key must name a field and every required field must be
    // there. Setters come out in description order; wrong values are reported and left out. `prefix` is
    // the path of the record itself ("" for a component's fields, "_waves[2]" for a nested record).
    bool Decode(const Json& fields, DecodeContext& context, const std::string& prefix,
                std::vector<FieldSetter>& out) const;

    // The described name nearest to a misspelt one, for "did you mean"; empty when none is close.
    std::string ClosestName(std::string_view name) const;
    static std::string Closest(std::string_view name, const std::vector<std::string_view>& candidates);

private:
    std::vector<FieldInfo> _fields;
};

} // namespace holdout
