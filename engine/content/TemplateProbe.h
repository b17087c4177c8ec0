#pragma once

#include <functional>
#include <optional>
#include <type_traits>

#include "engine/content/TemplateRef.h"

namespace holdout {

class Component;
class Engine;

// Reads a value of a template's root component without making the template: the root's components are
// built one by one into a scratch scene that never wakes, the first that `matches` gets its content
// fields applied and is handed to `use`, and the scratch objects are freed without a single callback.
// For questions like "which enemy kind does this template make", asked before anything is spawned.
class TemplateProbe {
public:
    TemplateProbe() = delete;

    // `read` of the first root component that is a C; none when the template is empty or has no C.
    template <typename C, typename F>
    static std::optional<std::invoke_result_t<F, C&>> Read(Engine& engine, const TemplateRef& prefab, F read) {
        std::optional<std::invoke_result_t<F, C&>> result;
        Visit(
            engine, prefab, [](Component& component) { return dynamic_cast<C*>(&component) != nullptr; },
            [&](Component& component) { result = read(dynamic_cast<C&>(component)); });
        return result;
    }

private:
    static void Visit(Engine& engine, const TemplateRef& prefab, const std::function<bool(Component&)>& matches,
                      const std::function<void(Component&)>& use);
};

} // namespace holdout
