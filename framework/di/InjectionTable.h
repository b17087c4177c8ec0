#pragma once

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <list>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/signals/SignalMethod.h"

namespace holdout {

class InjectedMono;

// The registry a container injects from: services in registration order.
using InjectionRegistry = std::vector<Ref<Object>>;

// Field markers, in the order they take precedence when one field carries several.
enum class InjectMarker { In, Get, GetChild, Find };

// One marked field, with the code that fills it.
struct FieldRule {
    InjectMarker marker = InjectMarker::In;
    // Which field: the member pointer's type and bits. Two rules for one field compare equal.
    const std::type_info* memberType = nullptr;
    std::array<unsigned char, 16> member{};
    std::function<void(InjectedMono&, const InjectionRegistry&)> apply;

    bool SameField(const FieldRule& other) const { return *memberType == *other.memberType && member == other.member; }
};

// Everything the container does for one class: its marked fields (own class first, then each base),
// and its `Sub` methods in the order the classes list them.
struct InjectionPlan {
    std::vector<FieldRule> fields;
    std::vector<SignalMethod> methods;
};

// A key per type that needs only a declaration of the type; see InjectionTable::InForward.
template <typename T> const void* InjectionTypeKey() {
    static const char key = 0;
    return &key;
}

namespace detail {

enum class FieldKind { Invalid, Single, Array, List };

template <typename F> struct FieldShape { static constexpr FieldKind kind = FieldKind::Invalid; };
template <FieldKind Kind, typename T> struct ShapeOf {
    static constexpr FieldKind kind = Kind;
    using Element = T;
};
template <typename T> struct FieldShape<T*> : ShapeOf<FieldKind::Single, T> {};
template <typename T> struct FieldShape<Ref<T>> : ShapeOf<FieldKind::Single, T> {};
template <typename T> struct FieldShape<std::vector<T*>> : ShapeOf<FieldKind::Array, T> {};
template <typename T> struct FieldShape<std::vector<Ref<T>>> : ShapeOf<FieldKind::Array, T> {};
// Lists are declarable so that content written with them fails loudly at run time, as it always did.
template <typename T> struct FieldShape<std::list<T*>> : ShapeOf<FieldKind::List, T> {};
template <typename T> struct FieldShape<std::list<Ref<T>>> : ShapeOf<FieldKind::List, T> {};

template <typename F> void AssignOne(F& field, typename FieldShape<F>::Element* value) {
    field = value;
}
template <typename F> void AssignAll(F& field, const std::vector<typename FieldShape<F>::Element*>& values) {
    field = F(values.begin(), values.end());
}

// Implemented next to InjectedMono: whether `candidate` is an InjectedMono of exactly the type behind
// `typeKey`, in which case it has written a Ref to itself into `refSlot`.
bool AssignExactService(Object& candidate, const void* typeKey, void* refSlot);

// Offers each live service, in registration order, to `take` until one is taken.
template <typename Take> void OfferServices(const InjectionRegistry& registry, Take&& take) {
    for (const Ref<Object>& entry : registry) {
        Object* object = entry.Get();
        if (object != nullptr && take(*object)) {
            return;
        }
    }
}

// Where `Get`, `GetChild` and `Find` look, and what each logs for a list field. GetChild has always
// worded its error differently; the wording is kept because the log is read as it is.
struct OnOwnObject {
    static constexpr std::string_view ListError = "No support for list";
    template <typename T, typename S> static T* One(const S& self) {
        return self.GetGameObject().template GetComponent<T>();
    }
    template <typename T, typename S> static std::vector<T*> All(const S& self) {
        return self.GetGameObject().template GetComponents<T>();
    }
};
struct InChildren {
    static constexpr std::string_view ListError = "Not support for list";
    template <typename T, typename S> static T* One(const S& self) {
        return self.GetGameObject().template GetComponentInChildren<T>(true);
    }
    template <typename T, typename S> static std::vector<T*> All(const S& self) {
        return self.GetGameObject().template GetComponentsInChildren<T>(false);
    }
};
struct InScene {
    static constexpr std::string_view ListError = "No support for list";
    template <typename T, typename S> static T* One(const S& self) {
        return self.GetScene().template FindObjectOfType<T>();
    }
    template <typename T, typename S> static std::vector<T*> All(const S& self) {
        return self.GetScene().template FindObjectsOfType<T>();
    }
};

} // namespace detail

template <typename Base, typename Derived>
concept BaseClassOf = std::is_base_of_v<Base, Derived>;

// A field the `In` marker can fill: a pointer or Ref to a class.
template <typename F>
concept ServiceField = (detail::FieldShape<F>::kind == detail::FieldKind::Single) &&
                       std::is_class_v<typename detail::FieldShape<F>::Element>;
// A field `Get`, `GetChild` and `Find` can fill: a pointer or Ref, a vector of them, or a list of them
// (which is declared but refused when injecting). Components are found by dynamic_cast.
template <typename F>
concept ComponentField = (detail::FieldShape<F>::kind != detail::FieldKind::Invalid) &&
                         std::is_polymorphic_v<typename detail::FieldShape<F>::Element>;

// Where a class declares what the container fills and subscribes. Member pointers carry the types, so
// a field of the wrong shape or a method that is no signal handler does not compile.
//
//     static void DescribeInjection(InjectionTable<Hero>& t) {
//         t.In(&Hero::_waitSystem).Get(&Hero::_body).GetChild(&Hero::_guns).Find(&Hero::_joystick)
//          .Sub(&Hero::OnPause);
//     }
template <typename Self> class InjectionTable {
public:
    // A registered service whose run-time type is exactly the field's type (no subclasses, no interfaces).
    template <BaseClassOf<Self> Owner, ServiceField F> InjectionTable& In(F Owner::*field) {
        using T = typename detail::FieldShape<F>::Element;
        Add(Rule(InjectMarker::In, field, [field](InjectedMono& to, const InjectionRegistry& registry) {
            Self& self = static_cast<Self&>(to);
            detail::OfferServices(registry, [&](Object& object) {
                if (typeid(object) != typeid(T)) {
                    return false;
                }
                detail::AssignOne(self.*field, dynamic_cast<T*>(&object));
                return true;
            });
        }));
        return *this;
    }

    // A registered service that implements the interface `I` (the first, in registration order). How a
    // subsystem reaches a service of another subsystem without including its class: the interface lives
    // in a layer both can see.
    template <BaseClassOf<Self> Owner, typename I>
    requires std::is_polymorphic_v<I> InjectionTable& InInterface(Ref<I> Owner::*field) {
        Add(Rule(InjectMarker::In, field, [field](InjectedMono& to, const InjectionRegistry& registry) {
            Self& self = static_cast<Self&>(to);
            detail::OfferServices(registry, [&](Object& object) {
                I* service = dynamic_cast<I*>(&object);
                if (service == nullptr) {
                    return false;
                }
                detail::AssignOne(self.*field, service);
                return true;
            });
        }));
        return *this;
    }

    // `In` for a service type this class can only forward-declare (it lives in a layer above). The
    // service must be an InjectedMono that declares HOLDOUT_INJECTED, because only its own code can
    // make a Ref to it; matching is still by exact type.
    template <BaseClassOf<Self> Owner, typename T> InjectionTable& InForward(Ref<T> Owner::*field) {
        Add(Rule(InjectMarker::In, field, [field](InjectedMono& to, const InjectionRegistry& registry) {
            Self& self = static_cast<Self&>(to);
            detail::OfferServices(registry, [&](Object& object) {
                return detail::AssignExactService(object, InjectionTypeKey<T>(), static_cast<void*>(&(self.*field)));
            });
        }));
        return *this;
    }

    // A component of the behaviour's own object; arrays get every one.
    template <BaseClassOf<Self> Owner, ComponentField F> InjectionTable& Get(F Owner::*field) {
        Add(ComponentRule<detail::OnOwnObject>(InjectMarker::Get, field));
        return *this;
    }

    // A component of the own object or a descendant. A single field looks at inactive descendants too
    // (screens wire up parts that start hidden); an array takes the active ones only.
    template <BaseClassOf<Self> Owner, ComponentField F> InjectionTable& GetChild(F Owner::*field) {
        Add(ComponentRule<detail::InChildren>(InjectMarker::GetChild, field));
        return *this;
    }

    // A component anywhere among the active objects of the scene, in hierarchy order.
    template <BaseClassOf<Self> Owner, ComponentField F> InjectionTable& Find(F Owner::*field) {
        Add(ComponentRule<detail::InScene>(InjectMarker::Find, field));
        return *this;
    }

    // A method subscribed to the bus under the type of its one parameter, once per wake, and removed
    // again when the behaviour is destroyed.
    template <SignalHandlerOf<Self> F> InjectionTable& Sub(F method) {
        AddMethod(SignalMethod::Of(method));
        return *this;
    }

    // The rules of a base class, after this class's own.
    void Inherit(const InjectionPlan& base) {
        for (const FieldRule& rule : base.fields) {
            Add(rule);
        }
        for (const SignalMethod& method : base.methods) {
            AddMethod(method);
        }
    }

    InjectionPlan Take() && { return std::move(_plan); }

private:
    template <typename Owner, typename F, typename Apply>
    static FieldRule Rule(InjectMarker marker, F Owner::*field, Apply&& apply) {
        static_assert(sizeof(field) <= sizeof(FieldRule::member), "data member pointer larger than expected");
        FieldRule rule;
        rule.marker = marker;
        rule.memberType = &typeid(F Owner::*);
        std::memcpy(rule.member.data(), &field, sizeof(field));
        rule.apply = std::forward<Apply>(apply);
        return rule;
    }

    // A component field filled from where `Where` looks: one component, every one for an array, and a
    // list is refused with an error and left as it was.
    template <typename Where, typename Owner, typename F>
    static FieldRule ComponentRule(InjectMarker marker, F Owner::*field) {
        return Rule(marker, field, [field](InjectedMono& to, const InjectionRegistry&) {
            using Shape = detail::FieldShape<F>;
            using T = typename Shape::Element;
            Self& self = static_cast<Self&>(to);
            if constexpr (Shape::kind == detail::FieldKind::List) {
                static_cast<void>(field); // the field stays as it was
                Log::Error(Where::ListError);
            } else if constexpr (Shape::kind == detail::FieldKind::Array) {
                detail::AssignAll(self.*field, Where::template All<T>(self));
            } else {
                detail::AssignOne(self.*field, Where::template One<T>(self));
            }
        });
    }

    // A field marked twice keeps its first place and the marker that comes first in precedence.
    void Add(FieldRule rule) {
        for (FieldRule& existing : _plan.fields) {
            if (existing.SameField(rule)) {
                if (rule.marker < existing.marker) {
                    existing.marker = rule.marker;
                    existing.apply = std::move(rule.apply);
                }
                return;
            }
        }
        _plan.fields.push_back(std::move(rule));
    }
    void AddMethod(SignalMethod method) {
        for (const SignalMethod& existing : _plan.methods) {
            if (existing.IsSame(method)) {
                return;
            }
        }
        _plan.methods.push_back(std::move(method));
    }

    InjectionPlan _plan;
};

// The plan of one class, built the first time an object of it wakes and kept for the program's life
// (like a type id, it describes the class, not any scene).
template <typename Self> const InjectionPlan& InjectionPlanOf() {
    if constexpr (!std::is_same_v<typename Self::InjectionSelf, Self>) {
        // Self declares nothing of its own: it is injected as its nearest declared base.
        return InjectionPlanOf<typename Self::InjectionSelf>();
    } else {
        static const InjectionPlan plan = [] {
            InjectionTable<Self> table;
            Self::HoldoutDescribeOwnInjection(table);
            if constexpr (!std::is_void_v<typename Self::InjectionBase>) {
                table.Inherit(InjectionPlanOf<typename Self::InjectionBase>());
            }
            return std::move(table).Take();
        }();
        return plan;
    }
}

namespace detail {
// Writes a Ref to `self` into `refSlot` if `typeKey` is Self's and the object is exactly a Self.
template <typename Self> bool AssignExactSelf(Self& self, const void* typeKey, void* refSlot) {
    if (typeKey != InjectionTypeKey<Self>() || typeid(self) != typeid(Self)) {
        return false;
    }
    *static_cast<Ref<Self>*>(refSlot) = Ref<Self>(&self);
    return true;
}
} // namespace detail

} // namespace holdout
