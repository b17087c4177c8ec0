#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/content/FieldTraits.h"
#include "engine/content/SceneEventField.h"
#include "engine/content/TypeDescription.h"

namespace holdout {

// Options of one described field, chained after TypeBuilder::Field or Property.
class FieldOptions {
public:
    FieldOptions(TypeDescription& description, size_t index) : _description(&description), _index(index) {}

    // Must be present (and not null) in the content.
    FieldOptions& Required() {
        Info().required = true;
        return *this;
    }
    // Inclusive; for a list of numbers it applies to each element.
    FieldOptions& Range(double min, double max) {
        RequireNumeric("Range");
        Info().min = min;
        Info().max = max;
        return *this;
    }
    FieldOptions& Min(double min) {
        RequireNumeric("Min");
        Info().min = min;
        return *this;
    }
    FieldOptions& Max(double max) {
        RequireNumeric("Max");
        Info().max = max;
        return *this;
    }

private:
    FieldInfo& Info() { return _description->At(_index); }
    void RequireNumeric(const char* what) {
        if (!Info().numeric) {
            throw std::logic_error(std::string(what) + " on field '" + Info().name + "', which is not a number");
        }
    }

    TypeDescription* _description;
    size_t _index;
};

namespace detail {
template <typename S> struct SetterTraits;
template <typename R, typename C, typename A> struct SetterTraits<R (C::*)(A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
};
template <typename R, typename C, typename A> struct SetterTraits<R (C::*)(A) noexcept> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
};
// The argument an operation takes, void for none.
template <typename... A> struct OperationValue { using Type = void; };
template <typename A> struct OperationValue<A> { using Type = std::remove_cvref_t<A>; };
template <typename> inline constexpr bool UnsupportedOperation = false;
} // namespace detail

// Describes the editor fields of T, a component, an asset or a plain record. Called once per type at
// registration, from T's own `static void Describe(TypeBuilder<T>&)` (so private fields can be named) or
// from a lambda given to Register for types that expose setters.
//
//     t.Field("_speed", &Zombie::_speed).Range(0.0, 50.0);
//     t.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
template <typename T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeDescription& description) : _description(&description) {}

    // A data member of T (or of a base of T), set directly.
    template <typename B, typename V>
    requires std::is_base_of_v<B, T> && std::is_member_object_pointer_v<V B::*> FieldOptions Field(std::string name,
                                                                                                   V B::*member) {
        static_assert(!std::is_const_v<V>, "a content field cannot be const");
        return AddField<V>(std::move(name),
                           [member](void* target, auto&& apply) { return apply(static_cast<T*>(target)->*member); });
    }

    // A value set through T's public setter; the getter names the pair as the editor shows it and is not
    // called by the loader.
    template <typename Getter, typename Setter>
    requires std::is_member_function_pointer_v<Getter> && std::is_member_function_pointer_v<Setter>
        FieldOptions Property(std::string name, Getter /*getter*/, Setter setter) {
        return Property(std::move(name), setter);
    }
    template <typename Setter>
    requires std::is_member_function_pointer_v<Setter> FieldOptions Property(std::string name, Setter setter) {
        using Traits = detail::SetterTraits<Setter>;
        using V = typename Traits::Value;
        static_assert(std::is_base_of_v<typename Traits::Class, T>, "the setter belongs to another type");
        return AddField<V>(std::move(name), [setter](void* target, auto&& apply) {
            V value{};
            const bool ok = apply(value);
            if (ok) {
                (static_cast<T*>(target)->*setter)(std::move(value));
            }
            return ok;
        });
    }

    // An operation of a component that content may call by name (an animation clip event). It takes
    // nothing, or one int, float or string, which comes from the caller's argument of that kind:
    //
    //     t.Operation("CheckForEnemies", &Zombie::CheckForEnemies);
    //     t.Operation("ShowArea", &Boss::ShowArea); // void ShowArea(int count)
    template <typename R, typename C, typename... A>
    requires std::is_base_of_v<C, T> &&(sizeof...(A) <= 1) void Operation(std::string name, R (C::*method)(A...)) {
        AddOperation<C, A...>(std::move(name), method);
    }
    template <typename R, typename C, typename... A>
    requires std::is_base_of_v<C, T> &&
        (sizeof...(A) <= 1) void Operation(std::string name, R (C::*method)(A...) noexcept) {
        AddOperation<C, A...>(std::move(name), method);
    }

    // Checks the whole record once its fields are set, for values that depend on each other; reports
    // through the context and returns false when something was wrong:
    //
    //     t.Check([](Wave& w, BuildContext& c) { ... c.Error("entries[0].delay", "..."); return false; });
    template <typename Checker> void Check(Checker check) {
        _description->AddCheck([check = std::move(check)](void* target, BuildContext& context) -> bool {
            return check(*static_cast<T*>(target), context);
        });
    }

    // The fields of a described base class, so `class Runner : public Zombie` need not repeat them.
    template <typename Base>
    requires std::is_base_of_v<Base, T>
    void Inherit() {
        TypeDescription base;
        TypeBuilder<Base> builder(base);
        Base::Describe(builder);
        for (const OperationInfo& operation : base.Operations()) {
            _description->AddOperation(operation.name) = operation;
        }
        for (const RecordCheck& check : base.Checks()) {
            _description->AddCheck([check](void* target, BuildContext& context) {
                return check(static_cast<Base*>(static_cast<T*>(target)), context);
            });
        }
        for (const FieldInfo& field : base.Fields()) {
            FieldInfo& own = _description->Add(field.name);
            own = field;
            own.decode = [inner = field.decode](const Json& j, const FieldInfo& info, DecodeContext& c,
                                                const std::string& path) -> FieldSetter {
                FieldSetter setter = inner(j, info, c, path);
                if (!setter) {
                    return nullptr;
                }
                return [setter = std::move(setter)](void* target, BuildContext& context) {
                    return setter(static_cast<Base*>(static_cast<T*>(target)), context);
                };
            };
        }
    }

private:
    template <typename C, typename... A, typename Method> void AddOperation(std::string name, Method method) {
        static_assert(std::is_base_of_v<Component, T>, "only components offer operations");
        using Value = typename detail::OperationValue<A...>::Type;
        OperationInfo& info = _description->AddOperation(std::move(name));
        if constexpr (sizeof...(A) == 0) {
            info.takes = OperationInfo::Takes::Nothing;
            info.invoke = [method](Component& target, const OperationArgument& /*argument*/) {
                (dynamic_cast<C&>(target).*method)();
            };
        } else if constexpr (std::is_same_v<Value, std::string> || std::is_same_v<Value, std::string_view>) {
            info.takes = OperationInfo::Takes::String;
            info.invoke = [method](Component& target, const OperationArgument& argument) {
                (dynamic_cast<C&>(target).*method)(argument.stringValue);
            };
        } else if constexpr (std::is_integral_v<Value> && !std::is_same_v<Value, bool>) {
            info.takes = OperationInfo::Takes::Int;
            info.invoke = [method](Component& target, const OperationArgument& argument) {
                (dynamic_cast<C&>(target).*method)(static_cast<Value>(argument.intValue));
            };
        } else if constexpr (std::is_floating_point_v<Value>) {
            info.takes = OperationInfo::Takes::Float;
            info.invoke = [method](Component& target, const OperationArgument& argument) {
                (dynamic_cast<C&>(target).*method)(static_cast<Value>(argument.floatValue));
            };
        } else {
            static_assert(detail::UnsupportedOperation<Value>,
                          "an operation takes nothing, or one int, float or string");
        }
    }

    // `access(target, apply)` hands the field's storage (or a temporary for a setter) to `apply`.
    template <typename V, typename Access> FieldOptions AddField(std::string name, Access access) {
        using Traits = FieldTraits<V>;
        FieldInfo& info = _description->Add(std::move(name));
        Traits::Prepare(info);
        info.decode = [access](const Json& j, const FieldInfo& field, DecodeContext& c,
                               const std::string& path) -> FieldSetter {
            typename Traits::Decoded decoded{};
            if (!Traits::Decode(j, decoded, field, c, FieldPath(path))) {
                return nullptr;
            }
            return [access, decoded = std::move(decoded), path](void* target, BuildContext& context) {
                return access(target, [&](V& out) { return Traits::Resolve(decoded, out, context, FieldPath(path)); });
            };
        };
        return {*_description, _description->Fields().size() - 1};
    }

    TypeDescription* _description;
};

} // namespace holdout
