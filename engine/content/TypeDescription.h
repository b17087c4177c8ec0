#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentJsonFwd.h"

namespace holdout {

class BuildContext;
class Component;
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

// What an operation named from content (an animation clip event, say) is handed: the value of the kind
// the operation takes, the others ignored.
struct OperationArgument {
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// An operation of a component type that content may call by name: `t.Operation("Hit", &Zombie::Hit)`.
struct OperationInfo {
    enum class Takes { Nothing, Int, Float, String };

    std::string name;
    Takes takes = Takes::Nothing;
    // Throws std::bad_cast when `target` is not of the described type.
    std::function<void(Component& target, const OperationArgument& argument)> invoke;
};

// A check of a whole record once its fields are set (values that depend on each other, names that must
// match): reports through the context and returns false when something was wrong.
using RecordCheck = std::function<bool(void* target, BuildContext& context)>;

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

    // Operations content may call by name. Throws std::logic_error on a name described twice.
    OperationInfo& AddOperation(std::string name) {
        if (FindOperation(name) != nullptr) {
            throw std::logic_error("operation '" + name + "' is described twice");
        }
        _operations.emplace_back();
        _operations.back().name = std::move(name);
        return _operations.back();
    }
    const OperationInfo* FindOperation(std::string_view name) const {
        for (const OperationInfo& operation : _operations) {
            if (operation.name == name) {
                return &operation;
            }
        }
        return nullptr;
    }
    const std::vector<OperationInfo>& Operations() const { return _operations; }

    // Run, in the order added, after the fields of a record that decoded without errors have been set.
    void AddCheck(RecordCheck check) { _checks.push_back(std::move(check)); }
    const std::vector<RecordCheck>& Checks() const { return _checks; }

    // The described name nearest to a misspelt one, for "did you mean"; empty when none is close.
    std::string ClosestName(std::string_view name) const;
    static std::string Closest(std::string_view name, const std::vector<std::string_view>& candidates);

private:
    std::vector<FieldInfo> _fields;
    std::vector<OperationInfo> _operations;
    std::vector<RecordCheck> _checks;
};

} // namespace holdout
