#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/content/TypeDescription.h"

namespace holdout {

// A configuration asset type content can name.
struct AssetType {
    std::string name;
    std::type_index type;
    TypeDescription description;
    // A default-constructed asset with that id (given to a member `id` when the type has one).
    std::function<std::shared_ptr<void>(const std::string& id)> create;
};

// Every configuration asset type, by the name content uses (`"type": "UpgradeConfig"`). Assets are plain
// structs described like components; they live in no scene, so they cannot refer to scene objects.
class AssetRegistry {
public:
    template <typename A> void Register(std::string name) {
        static_assert(
            requires(TypeBuilder<A> & builder) { A::Describe(builder); },
            "needs a public static void Describe(TypeBuilder<A>&), or pass a describe function "
            "(an empty one for a type without fields)");
        Register<A>(std::move(name), [](TypeBuilder<A>& builder) { A::Describe(builder); });
    }
    template <typename A, typename Describe> void Register(std::string name, Describe&& describe) {
        static_assert(std::is_default_constructible_v<A>, "content builds assets with their default constructor");
        auto type = std::make_unique<AssetType>(AssetType{std::move(name), typeid(A), {}, {}});
        TypeBuilder<A> builder(type->description);
        describe(builder);
        type->create = [](const std::string& id) -> std::shared_ptr<void> {
            auto asset = std::make_shared<A>();
            if constexpr (requires { asset->id = id; }) {
                asset->id = id;
            }
            return asset;
        };
        Add(std::move(type));
    }

    const AssetType* Find(std::string_view name) const;
    const AssetType* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<AssetType>>& Types() const { return _types; }

private:
    // Throws std::logic_error on a taken name or type, or a type whose fields refer to scene objects.
    void Add(std::unique_ptr<AssetType> type);

    std::vector<std::unique_ptr<AssetType>> _types;
};

} // namespace holdout
