/*
 * Says, for each C++ type a content field may have, how its JSON becomes a value. Decode checks
 * the JSON and stores an intermediate form, and Resolve later writes the field from that form,
 * using the objects of the current build. Most specialisations inherit PlainFieldTraits, where the
 * intermediate form is already the value. References to objects keep an id, records keep a list of
 * setters, and lists wrap whatever their element type keeps. Prepare has to run on a FieldInfo
 * before Decode gets it, because decoding a record goes through the nested description that
 * Prepare stores there.
 */
#pragma once

#include <concepts>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/BuildContext.h"
#include "engine/content/ContentJson.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldPath.h"
#include "engine/content/TemplateRef.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace holdout {

// A declaration is enough here: the concept below only names a reference to it, and the one
// function that creates a builder is a template member, compiled when it is used.
template <typename T> class TypeBuilder;

// The JSON readers shared by the field types; each reports its own error and returns false.
struct FieldReader {
    static bool Bool(const Json& j, bool& out, DecodeContext& context, const FieldPath& path);
    // `lowest` and `highest` are the limits of the field's own type. The caller casts the result
    // without another check, so returning true has to mean that `out` lies between them.
    static bool Integer(const Json& j, long long& out, long long lowest, long long highest, const FieldInfo& info,
                        DecodeContext& context, const FieldPath& path);
    static bool Number(const Json& j, double& out, const FieldInfo& info, DecodeContext& context,
                       const FieldPath& path);
    static bool String(const Json& j, std::string& out, DecodeContext& context, const FieldPath& path);
    // [x, y] or [x, y, z]: `count` numbers.
    static bool Floats(const Json& j, float* out, int count, DecodeContext& context, const FieldPath& path);
    // Euler degrees [x, y, z], applied z, x, y like the transform's own.
    static bool Rotation(const Json& j, Quat& out, DecodeContext& context, const FieldPath& path);
    // [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
    static bool ColorValue(const Json& j, Color& out, DecodeContext& context, const FieldPath& path);
    // A name from the list or its index.
    static bool EnumIndex(const Json& j, const std::vector<std::string_view>& names, std::size_t& out,
                          DecodeContext& context, const FieldPath& path);
    // An object id, a template name or an asset id; null gives an empty reference.
    static bool Reference(const Json& j, std::string& out, const char* what, DecodeContext& context,
                          const FieldPath& path);
};

// Depends on its parameter so that the assertion below fires only when an unsupported type is
// actually used. A plain `false` there could be rejected as soon as the header is read.
template <typename> inline constexpr bool UnsupportedFieldType = false;

// How one C++ type is read from content: Prepare marks the field's traits once at registration, Decode
// reads the JSON at load into `Decoded`, Resolve turns that into the value on each build.
template <typename V> struct FieldTraits {
    static_assert(UnsupportedFieldType<V>, "this type cannot be a content field; see engine/content/FieldTraits.h");
};

// Values that need nothing from the build: read once at load, copied into every new object.
template <typename V> struct PlainFieldTraits {
    using Decoded = V;
    // Nothing to mark by default. A specialisation that needs a flag declares its own Prepare,
    // which hides this one.
    static void Prepare(FieldInfo& /*info*/) {}
    // Copies rather than moves, because the same decoded value serves the next build too. It
    // cannot fail, so it never touches the context or the path.
    static bool Resolve(const V& decoded, V& out, BuildContext& /*context*/, const FieldPath& /*path*/) {
        out = decoded;
        return true;
    }
};

template <> struct FieldTraits<bool> : PlainFieldTraits<bool> {
    static bool Decode(const Json& j, bool& out, const FieldInfo& /*info*/, DecodeContext& c, const FieldPath& p) {
        return FieldReader::Bool(j, out, c, p);
    }
};

// std::integral also covers bool, which has its own specialisation above, and the character types,
// which are therefore read as numbers.
template <std::integral I>
requires(!std::same_as<I, bool>) struct FieldTraits<I> : PlainFieldTraits<I> {
    // The limits travel to the reader as long long. The maximum of a 64-bit unsigned type does not
    // fit: 18446744073709551615 would arrive as -1 and leave an empty range.
    static_assert(sizeof(I) < sizeof(long long) || std::is_signed_v<I>, "64-bit unsigned fields are not supported");
    static void Prepare(FieldInfo& info) { info.numeric = true; }
    static bool Decode(const Json& j, I& out, const FieldInfo& info, DecodeContext& c, const FieldPath& p) {
        long long value = 0;
        // Reading into the widest type first lets the range be tested before narrowing. For an
        // 8-bit unsigned field the bounds are 0 and 255, so 300 is outside them instead of
        // wrapping to 44.
        if (!FieldReader::Integer(j, value, std::numeric_limits<I>::lowest(), std::numeric_limits<I>::max(), info, c,
                                  p)) {
            return false;
        }
        out = static_cast<I>(value);
        return true;
    }
};

template <std::floating_point F> struct FieldTraits<F> : PlainFieldTraits<F> {
    static void Prepare(FieldInfo& info) { info.numeric = true; }
    static bool Decode(const Json& j, F& out, const FieldInfo& info, DecodeContext& c, const FieldPath& p) {
        double value = 0.0;
        if (!FieldReader::Number(j, value, info, c, p)) {
            return false;
        }
        // Narrowing to float rounds to a nearby value, so 0.1 in content becomes the float closest
        // to it.
        out = static_cast<F>(value);
        return true;
    }
};

template <> struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
    static bool Decode(const Json& j, std::string& out, const FieldInfo& /*info*/, DecodeContext& c,
                       const FieldPath& p) {
        return FieldReader::String(j, out, c, p);
    }
};

template <> struct FieldTraits<Vec2> : PlainFieldTraits<Vec2> {
    static bool Decode(const Json& j, Vec2& out, const FieldInfo& /*info*/, DecodeContext& c, const FieldPath& p) {
        // The address of the first component stands for the whole vector, so this relies on the
        // components lying next to each other as floats. The count must match the vector's size,
        // or the reader would write past its end.
        return FieldReader::Floats(j, &out[0], 2, c, p);
    }
};

template <> struct FieldTraits<Vec3> : PlainFieldTraits<Vec3> {
    static bool Decode(const Json& j, Vec3& out, const FieldInfo& /*info*/, DecodeContext& c, const FieldPath& p) {
        return FieldReader::Floats(j, &out[0], 3, c, p);
    }
};

template <> struct FieldTraits<Quat> : PlainFieldTraits<Quat> {
    static bool Decode(const Json& j, Quat& out, const FieldInfo& /*info*/, DecodeContext& c, const FieldPath& p) {
        return FieldReader::Rotation(j, out, c, p);
    }
};

template <> struct FieldTraits<Color> : PlainFieldTraits<Color> {
    static bool Decode(const Json& j, Color& out, const FieldInfo& /*info*/, DecodeContext& c, const FieldPath& p) {
        return FieldReader::ColorValue(j, out, c, p);
    }
};

template <NamedEnum E> struct FieldTraits<E> : PlainFieldTraits<E> {
    static bool Decode(const Json& j, E& out, const FieldInfo& /*info*/, DecodeContext& c, const FieldPath& p) {
        // The names are copied into a plain list so that one non-template reader can serve every
        // enum. The views stay valid because they refer to the static Names array.
        std::vector<std::string_view> names;
        names.reserve(EnumCount<E>());
        for (const auto& name : EnumNames<E>::Names) {
            names.emplace_back(name);
        }
        std::size_t index = 0;
        if (!FieldReader::EnumIndex(j, names, index, c, p)) {
            return false;
        }
        // The position is the value because Names is in value order. "ScaleWithScreenSize" is at
        // index 1 of Canvas::ScaleMode's names and so becomes value 1. An enum with gaps or
        // another starting value would be read wrongly.
        out = static_cast<E>(index);
        return true;
    }
};

template <> struct FieldTraits<TemplateRef> : PlainFieldTraits<TemplateRef> {
    static bool Decode(const Json& j, TemplateRef& out, const FieldInfo& /*info*/, DecodeContext& c,
                       const FieldPath& p) {
        std::string name;
        if (!FieldReader::Reference(j, name, "a template name", c, p)) {
            return false;
        }
        out = TemplateRef();
        // An empty name comes from null and is a valid empty reference, so it succeeds without a
        // lookup. Any other name must be found, and FindTemplate reports it when it is not.
        return name.empty() || c.FindTemplate(name, p.Text(), out);
    }
};

template <typename A> struct FieldTraits<AssetRef<A>> : PlainFieldTraits<AssetRef<A>> {
    static bool Decode(const Json& j, AssetRef<A>& out, const FieldInfo& /*info*/, DecodeContext& c,
                       const FieldPath& p) {
        std::string id;
        if (!FieldReader::Reference(j, id, "an asset id", c, p)) {
            return false;
        }
        // Cleared before the lookup, so both a null in the content and a failed lookup leave an
        // empty reference rather than an older one.
        out = AssetRef<A>();
        if (id.empty()) {
            return true;
        }
        const void* asset = c.FindAsset(id, typeid(A), p.Text());
        if (asset == nullptr) {
            return false;
        }
        // The cast from void is valid only because FindAsset was given typeid(A) and returns null
        // for an asset of another type. The lookup happens once, at load; builds copy the finished
        // reference.
        out = AssetRef<A>(static_cast<const A*>(asset), std::move(id));
        return true;
    }
};

// An object of the same file by id: the object itself, its transform, or its component of type C.
template <typename C> struct FieldTraits<Ref<C>> {
    using Decoded = std::string; // empty: no reference
    static void Prepare(FieldInfo& info) { info.referencesObjects = true; }
    // Only the id can be kept, since the object it names is a different one in each build. An id
    // that matches nothing is therefore reported by Resolve, not here.
    static bool Decode(const Json& j, std::string& out, const FieldInfo& /*info*/, DecodeContext& c,
                       const FieldPath& p) {
        return FieldReader::Reference(j, out, "an object id", c, p);
    }
    static bool Resolve(const std::string& id, Ref<C>& out, BuildContext& context, const FieldPath& path) {
        // Null first, so every failure below leaves an empty reference.
        out = nullptr;
        if (id.empty()) {
            return true;
        }
        GameObject* object = context.FindObject(id);
        if (object == nullptr) {
            context.Error(path.Text(), "no object with id '" + id + "' in this file");
            return false;
        }
        // Only the branch that fits C is compiled, so GetComponent is never instantiated for
        // GameObject or Transform, which are reached directly from the object.
        if constexpr (std::is_same_v<C, GameObject>) {
            out = object;
        } else if constexpr (std::is_same_v<C, Transform>) {
            out = &object->GetTransform();
        } else {
            C* component = object->GetComponent<C>();
            if (component == nullptr) {
                context.Error(path.Text(), "object '" + id + "' has no " + context.TypeName(typeid(C)) + " component");
                return false;
            }
            out = component;
        }
        return true;
    }
};

template <typename V> struct FieldTraits<std::vector<V>> {
    using Element = FieldTraits<V>;
    using Decoded = std::vector<typename Element::Decoded>;
    // The list shares its FieldInfo with its elements, so flags such as `numeric` and the nested
    // description of a record describe the element type, at any depth of nesting.
    static void Prepare(FieldInfo& info) { Element::Prepare(info); }
    static bool Decode(const Json& j, Decoded& out, const FieldInfo& info, DecodeContext& c, const FieldPath& p) {
        if (!j.is_array()) {
            c.Error(p.Text(), "expected a list, got " + DescribeJson(j));
            return false;
        }
        out.clear();
        out.reserve(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename Element::Decoded element{};
            // Decode stands before `&& ok` so that it runs even after a failure. With bad items 0
            // and 2, both "_points[0]" and "_points[2]" are reported in one load.
            ok = Element::Decode(j[i], element, info, c, FieldPath(p, i)) && ok;
            out.push_back(std::move(element));
        }
        return ok;
    }
    static bool Resolve(const Decoded& decoded, std::vector<V>& out, BuildContext& context, const FieldPath& path) {
        // Plain elements need nothing from the build, so the whole list is copied at once. Both
        // tests are needed: for a list of lists of int the inner decoded type equals the inner
        // value type, yet its traits are not plain, so the outer list takes the loop.
        if constexpr (std::is_same_v<typename Element::Decoded, V> && std::is_base_of_v<PlainFieldTraits<V>, Element>) {
            out = decoded;
            return true;
        } else {
            std::vector<V> values;
            values.reserve(decoded.size());
            bool ok = true;
            for (std::size_t i = 0; i < decoded.size(); ++i) {
                V value{};
                ok = Element::Resolve(decoded[i], value, context, FieldPath(path, i)) && ok;
                // A failed element is stored as well, which keeps the later ones at their content
                // positions. The list is handed over even when the result is false.
                values.push_back(std::move(value));
            }
            out = std::move(values);
            return ok;
        }
    }
};

// A plain record with its own `static void Describe(TypeBuilder<S>&)`, written as a JSON object: the
// entries of a wave, the levels of an upgrade.
template <typename S>
concept DescribedRecord = std::is_class_v<S> && !std::is_base_of_v<Object, S> && std::is_default_constructible_v<S> &&
                          requires(TypeBuilder<S> & builder) {
    S::Describe(builder);
};

template <DescribedRecord S> struct FieldTraits<S> {
    using Decoded = std::vector<FieldSetter>;
    // TypeBuilder is complete by the time a Describe that names S is compiled.
    static void Prepare(FieldInfo& info) {
        // Built once per field and then shared, so decoding a record does not run Describe again.
        auto description = std::make_shared<TypeDescription>();
        TypeBuilder<S> builder(*description);
        S::Describe(builder);
        // Must come before the move below, which empties `description`. It passes the flag
        // upwards: a record holding a Ref makes the field that contains the record count as
        // referencing objects.
        info.referencesObjects = description->ReferencesObjects();
        info.nested = std::move(description);
    }
    static bool Decode(const Json& j, Decoded& out, const FieldInfo& info, DecodeContext& c, const FieldPath& p) {
        out.clear();
        return info.nested->Decode(j, c, p.Text(), out);
    }
    static bool Resolve(const Decoded& setters, S& out, BuildContext& context, const FieldPath& /*path*/) {
        // Setters are applied to a fresh record, so a member without a setter keeps its default
        // from S and nothing carries over from the previous content of `out`.
        S value{};
        bool ok = true;
        for (const FieldSetter& setter : setters) {
            // Each setter runs even after one has failed, so all their problems surface in the
            // same build.
            ok = setter(&value, context) && ok;
        }
        out = std::move(value);
        return ok;
    }
};

} // namespace holdout
