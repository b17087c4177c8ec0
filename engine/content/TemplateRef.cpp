/*
 * Forwards the making of a template copy to the content database the reference came from, after
 * turning an empty reference into an exception.
 */
#include "engine/content/TemplateRef.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentDefinitions.h"
#include "engine/core/Object.h"

namespace holdout {

std::string_view TemplateRef::Name() const {
    // The view borrows the name held by the definition instead of copying it, so it must not
    // outlive the content database.
    return _template ? std::string_view(_template->name) : std::string_view();
}

GameObject& TemplateRef::Instantiate(Scene& scene, Vec3 position, Quat rotation, Transform* parent) const {
    if (_database == nullptr) {
        throw MissingReferenceError("instantiating an empty template reference");
    }
    return _database->Instantiate(scene, *this, position, rotation, parent);
}

GameObject& TemplateRef::Instantiate(Scene& scene, Transform* parent) const {
    if (_database == nullptr) {
        throw MissingReferenceError("instantiating an empty template reference");
    }
    return _database->Instantiate(scene, *this, parent);
}

} // namespace holdout
