/*
 * Turns a JSON object into a list of setters for a described type, and words the errors for
 * content that does not fit it. Decode first looks for keys that match no field, then walks the
 * fields in description order and asks each one's decoder for a setter. No target is written
 * during decoding; that happens when the setters are run. Unknown keys go through ClosestName,
 * which compares edit distances to find a suggestion.
 */
#include "engine/content/TypeDescription.h"
#include "engine/content/ContentJson.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/DecodeContext.h"

namespace holdout {
namespace {

// One row of the edit distance table is kept and overwritten for each character of a; diagonal
// saves the value above and to the left before it is lost. "_sped" against "_speed" gives 1, a
// single insertion.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const size_t substitute = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Join(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "." + name;
}

} // namespace

// The reference holds only until the next Add, which may reallocate the vector.
FieldInfo& TypeDescription::Add(std::string name) {
    if (Find(name) != nullptr) {
        throw std::logic_error("field '" + name + "' is described twice");
    }
    _fields.emplace_back();
    _fields.back().name = std::move(name);
    return _fields.back();
}

const FieldInfo* TypeDescription::Find(std::string_view name) const {
    for (const FieldInfo& field : _fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

bool TypeDescription::ReferencesObjects() const {
    return std::any_of(_fields.begin(), _fields.end(), [](const FieldInfo& f) { return f.referencesObjects; });
}

bool TypeDescription::Decode(const Json& fields, DecodeContext& context, const std::string& prefix,
                             std::vector<FieldSetter>& out) const {
    if (!fields.is_object()) {
        context.Error(prefix.empty() ? "fields" : prefix,
                      "expected an object of field values, got " + DescribeJson(fields));
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : fields.items()) {
        if (Find(key) == nullptr) {
            std::string message = "no such field";
            if (const std::string near = ClosestName(key); !near.empty()) {
                message += " (did you mean '" + near + "'?)";
            }
            context.Error(Join(prefix, key), std::move(message));
            ok = false;
        }
    }
    for (const FieldInfo& field : _fields) {
        const std::string path = Join(prefix, field.name);
        const auto it = fields.find(field.name);
        if (it == fields.end()) {
            if (field.required) {
                context.Error(path, "required field is missing");
                ok = false;
            }
            continue;
        }
        // A null in an optional field is left for its decoder to judge.
        if (field.required && it->is_null()) {
            context.Error(path, "required field is null");
            ok = false;
            continue;
        }
        FieldSetter setter = field.decode(*it, field, context, path);
        if (setter) {
            out.push_back(std::move(setter));
        } else {
            ok = false;
        }
    }
    // Checks of the whole record only make sense once every field read cleanly; until then they would
    // mostly repeat the errors above in other words.
    if (ok && !_checks.empty()) {
        // The checks are copied into one last setter, so they run after the fields and do not need
        // this description to stay alive.
        out.emplace_back([checks = _checks](void* target, BuildContext& build) {
            bool passed = true;
            for (const RecordCheck& check : checks) {
                // The call stands first in the && so that one failed check does not keep later
                // ones from reporting.
                passed = check(target, build) && passed;
            }
            return passed;
        });
    }
    return ok;
}

std::string TypeDescription::ClosestName(std::string_view name) const {
    std::vector<std::string_view> names;
    for (const FieldInfo& field : _fields) {
        names.emplace_back(field.name);
    }
    return Closest(name, names);
}

std::string TypeDescription::Closest(std::string_view name, const std::vector<std::string_view>& candidates) {
    std::string_view best;
    // One more than the largest distance accepted, as the comparison below is strict: a
    // 5-character name allows 2 edits, a 12-character one 4. On a tie the earlier candidate stays.
    size_t bestDistance = std::max<size_t>(2, name.size() / 3) + 1;
    for (const std::string_view candidate : candidates) {
        const size_t d = EditDistance(name, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return std::string(best);
}

} // namespace holdout
