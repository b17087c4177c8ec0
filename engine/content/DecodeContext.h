#pragma once

#include <string>
#include <typeindex>

#include "engine/content/TemplateRef.h"

namespace holdout {

// What reading a field's JSON may need beyond the JSON itself: where to report problems, and the
// templates and assets that references point at. The content loader implements it; field types use it.
class DecodeContext {
public:
    virtual ~DecodeContext() = default;

    // A problem with the field at `path` ("_speed", "_points[2]") of the object being read.
    virtual void Error(const std::string& path, std::string message) = 0;
    // False after reporting that no template has that name.
    virtual bool FindTemplate(const std::string& name, const std::string& path, TemplateRef& out) = 0;
    // The asset with that id when it is of `type`; null after reporting why not.
    virtual const void* FindAsset(const std::string& id, std::type_index type, const std::string& path) = 0;
};

} // namespace holdout
