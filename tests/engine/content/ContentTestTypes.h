/*
 * Defines small assets, records and components whose Describe functions tell the content system
 * which fields a file may set and within what limits. The two Register functions at the end bind
 * these types to the names used in JSON, and a test calls them before it loads anything. Probe
 * also writes its lifecycle calls to a LogBook, so a test can read back the order of events and
 * which references were already set.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Behaviour.h"

// Component and asset types the content tests build scenes from.
namespace holdout::testing {

enum class Kind { Walker, Runner, Crawler };

} // namespace holdout::testing

namespace holdout {
// The names are listed in enumerator order, so index 2 is both "Crawler" and Kind::Crawler. A new
// enumerator needs its name in the same position and a larger array. The specialisation has to sit
// in the namespace of the primary template, hence the break in the testing namespace, and must
// come before Probe uses Kind.
template <> struct EnumNames<testing::Kind> {
    static constexpr std::array<std::string_view, 3> Names{"Walker", "Runner", "Crawler"};
};
} // namespace holdout

namespace holdout::testing {

// Has no id member, unlike WaveConfig, although its entries in asset files still carry an id.
struct OtherConfig {
    int value = 0;
    static void Describe(TypeBuilder<OtherConfig>& t) { t.Field("value", &OtherConfig::value); }
};

// A record inside an asset: one line of a wave.
struct WaveEntry {
    TemplateRef enemy;
    int count = 1;
    float delay = 0.0f;
    // The type is not registered by name; it is reached only through the lists that hold it. Both
    // ends of the count range are allowed, so 1 and 100 pass and 0 is an error.
    static void Describe(TypeBuilder<WaveEntry>& t) {
        t.Field("enemy", &WaveEntry::enemy).Required();
        t.Field("count", &WaveEntry::count).Range(1, 100);
        t.Field("delay", &WaveEntry::delay).Min(0.0);
    }
};

struct WaveConfig {
    std::string id; // filled by the loader
    float spacing = 1.0f;
    std::vector<WaveEntry> entries;
    // Refers to the type being defined, so one wave can point to another.
    AssetRef<WaveConfig> next;
    static void Describe(TypeBuilder<WaveConfig>& t) {
        t.Field("spacing", &WaveConfig::spacing);
        t.Field("entries", &WaveConfig::entries);
        t.Field("next", &WaveConfig::next);
    }
};

// Collects what behaviours saw, wired to them through content like any other reference.
class LogBook : public Behaviour {
public:
    // Describes no fields, but gives Register the same function to call as on the other types.
    static void Describe(TypeBuilder<LogBook>& /*t*/) {}
    std::vector<std::string> entries;
};

// One field of every supported type.
class Probe : public Behaviour {
public:
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("_bool", &Probe::_bool);
        t.Field("_int", &Probe::_int);
        t.Field("_float", &Probe::_float);
        // Limits are attached per field; _float has the same type and takes values outside 0..50.
        t.Field("_ranged", &Probe::_ranged).Range(0.0, 50.0);
        t.Field("_double", &Probe::_double);
        t.Field("_string", &Probe::_string);
        t.Field("_vec2", &Probe::_vec2);
        t.Field("_vec3", &Probe::_vec3);
        t.Field("_quat", &Probe::_quat);
        t.Field("_color", &Probe::_color);
        t.Field("_kind", &Probe::_kind);
        t.Field("_object", &Probe::_object);
        t.Field("_transform", &Probe::_transform);
        t.Field("_probe", &Probe::_probe);
        t.Field("_log", &Probe::_log);
        t.Field("_template", &Probe::_template);
        t.Field("_config", &Probe::_config);
        t.Field("_weights", &Probe::_weights).Range(0.0, 1.0);
        t.Field("_points", &Probe::_points);
        t.Field("_kinds", &Probe::_kinds);
        t.Field("_names", &Probe::_names);
        t.Field("_entries", &Probe::_entries);
        t.Field("_hidden", &Probe::_hidden);
    }

    // With _object set to an object named B and _probe on one named C, a Probe on A logs
    // "A.Awake(B+C)"; with neither set it logs "A.Awake(-)". The entry thus shows which references
    // were in place when Awake ran. Without a _log nothing is recorded.
    void Awake() override {
        if (_log) {
            std::string seen = _object ? _object->Name() : "-";
            seen += _probe ? "+" + _probe->GetGameObject().Name() : "";
            _log->entries.push_back(GetGameObject().Name() + ".Awake(" + seen + ")");
        }
    }
    void OnEnable() override {
        if (_log) {
            _log->entries.push_back(GetGameObject().Name() + ".OnEnable");
        }
    }
    void Start() override {
        if (_log) {
            _log->entries.push_back(GetGameObject().Name() + ".Start");
        }
    }

    int Hidden() const { return _hidden; }

    bool _bool = false;
    int _int = 0;
    float _float = 0.0f;
    float _ranged = 0.0f;
    double _double = 0.0;
    std::string _string;
    Vec2 _vec2{0.0f};
    Vec3 _vec3{0.0f};
    Quat _quat{1.0f, 0.0f, 0.0f, 0.0f};
    Color _color{};
    Kind _kind = Kind::Walker;
    Ref<GameObject> _object;
    Ref<Transform> _transform;
    Ref<Probe> _probe;
    Ref<LogBook> _log;
    TemplateRef _template;
    AssetRef<WaveConfig> _config;
    std::vector<float> _weights;
    std::vector<Ref<Transform>> _points;
    std::vector<Kind> _kinds;
    std::vector<std::string> _names;
    std::vector<WaveEntry> _entries;

private:
    int _hidden = 0; // reachable only because Describe is a member
};

class Needy : public Behaviour {
public:
    // The default of 0 does not satisfy Required: leaving the field out, or giving null, is an
    // error.
    static void Describe(TypeBuilder<Needy>& t) { t.Field("_health", &Needy::_health).Required(); }
    int _health = 0;
};

// A component that is not a behaviour, described from outside through its setters.
class Dial : public Component {
public:
    float Value() const { return _value; }
    void SetValue(float value) {
        _value = value;
        // Lets a test tell whether a value arrived through the setter and how often it was called.
        ++setterCalls;
    }
    int setterCalls = 0;

private:
    float _value = 0.0f;
};

// Inherits the fields of Probe's cousin.
class Walker : public Behaviour {
public:
    static void Describe(TypeBuilder<Walker>& t) { t.Field("_speed", &Walker::_speed).Min(0.0); }
    float _speed = 1.0f;
};
class Runner final : public Walker {
public:
    static void Describe(TypeBuilder<Runner>& t) {
        // Runner's Describe hides Walker's, so the base fields have to be pulled in explicitly;
        // otherwise _speed would be unknown on a Runner.
        t.Inherit<Walker>();
        t.Field("_burst", &Runner::_burst);
    }
    float _burst = 0.0f;
};

// Inline because several test sources include this header, and a plain definition in each would
// clash when linking.
inline void RegisterTestComponents(ComponentRegistry& r) {
    r.Register<Probe>("Probe");
    r.Register<LogBook>("LogBook");
    r.Register<Needy>("Needy");
    // Dial has no Describe of its own, so its description is passed in here. The value goes
    // through the getter and setter, with an upper limit of 10 and no lower one.
    r.Register<Dial>("Dial",
                     [](TypeBuilder<Dial>& t) { t.Property("value", &Dial::Value, &Dial::SetValue).Max(10.0); });
    r.Register<Walker>("Walker");
    r.Register<Runner>("Runner");
}

inline void RegisterTestAssets(AssetRegistry& r) {
    r.Register<WaveConfig>("WaveConfig");
    r.Register<OtherConfig>("OtherConfig");
}

} // namespace holdout::testing
