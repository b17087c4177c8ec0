#pragma once

#include <string>
#include <vector>

#include "engine/content/FieldTraits.h"
#include "engine/content/SceneEvent.h"

namespace holdout {

// How a call list is read from content. Kept apart from SceneEvent.h so that a behaviour's header can
// hold a SceneEvent without the field readers (and the JSON library); TypeBuilder.h includes this, so
// every Describe that names a call list sees it.
namespace detail {
// A call as read from JSON, before the objects of the file exist.
struct SceneEventCallDef {
    enum class ArgumentKind { None, Int, Float, String };
    std::string object;
    std::string operation;
    ArgumentKind argumentKind = ArgumentKind::None;
    OperationArgument argument;
};
} // namespace detail

template <> struct FieldTraits<SceneEvent> {
    using Decoded = std::vector<detail::SceneEventCallDef>;
    static void Prepare(FieldInfo& info) { info.referencesObjects = true; }
    static bool Decode(const Json& j, Decoded& out, const FieldInfo& info, DecodeContext& context,
                       const FieldPath& path);
    static bool Resolve(const Decoded& calls, SceneEvent& out, BuildContext& context, const FieldPath& path);
};

} // namespace holdout
