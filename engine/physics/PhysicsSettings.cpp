/*
 * Checks a JSON settings tree value by value into a PhysicsSettings and maintains the symmetric
 * layer matrix those settings hold. Load takes the text from disk through ParseContentJson to
 * Parse, which reads the layer names before anything that may refer to them. The reader helpers
 * append problems to the caller's error list and let parsing go on, so a bad value costs only its
 * own entry and one run can report several. The result starts from the defaults and changes only
 * where a value passes its checks.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace holdout {
namespace {

// Ties error reports to one file. The error list is borrowed, so it must outlive the reader; the
// const methods can still append to it because only the pointer is const.
class SettingsReader {
public:
    SettingsReader(std::string file, std::vector<ContentError>& errors) : _file(std::move(file)), _errors(&errors) {}

    void Error(const std::string& field, const std::string& message) const {
        _errors->push_back({_file, {}, field, message, "PhysicsSettings"});
    }

    // Writes out only once the check has passed, so a caller can pass in a default and keep it on
    // failure.
    bool Number(const Json& j, const std::string& field, float& out) const {
        if (!j.is_number() || !std::isfinite(j.get<double>())) {
            Error(field, "expected a number, got " + DescribeJson(j));
            return false;
        }
        out = j.get<float>();
        return true;
    }

    bool Vector(const Json& j, const std::string& field, Vec3& out) const {
        if (!j.is_array() || j.size() != 3) {
            Error(field, "expected [x, y, z], got " + DescribeJson(j));
            return false;
        }
        // Filled aside so that a late failure cannot leave a half-written vector: [0, -5, "x"]
        // reports gravity[2] and gravity stays at (0, -9.81, 0).
        Vec3 v{0.0f};
        for (int i = 0; i < 3; ++i) {
            if (!Number(j[static_cast<size_t>(i)], field + "[" + std::to_string(i) + "]", v[i])) {
                return false;
            }
        }
        out = v;
        return true;
    }

    // A layer given by its name (from "layers") or its number.
    int Layer(const Json& j, const std::string& field, const PhysicsSettings& settings) const {
        if (j.is_string()) {
            const int layer = settings.LayerNamed(j.get<std::string>());
            if (layer < 0) {
                Error(field, "no layer is named " + DescribeJson(j));
            }
            return layer;
        }
        // Read as long long, so 4294967296 fails the range test instead of wrapping to layer 0. A
        // fraction such as 9.5 is not an integer and falls to the error below.
        if (j.is_number_integer()) {
            const auto value = j.get<long long>();
            if (value >= 0 && value < PhysicsLayerCount) {
                return static_cast<int>(value);
            }
        }
        Error(field, "expected a layer name or a number from 0 to 31, got " + DescribeJson(j));
        return -1;
    }

private:
    std::string _file;
    std::vector<ContentError>* _errors;
};

void ReadLayers(const Json& layers, const SettingsReader& reader, PhysicsSettings& settings) {
    if (!layers.is_object()) {
        reader.Error("layers", "expected an object of layer names to numbers, got " + DescribeJson(layers));
        return;
    }
    for (const auto& [name, number] : layers.items()) {
        const std::string field = "layers." + name;
        if (name.empty()) {
            reader.Error(field, "a layer name cannot be empty");
            continue;
        }
        // The type test must come first: get<long long>() throws on a string or an object.
        if (!number.is_number_integer() || number.get<long long>() < 0 ||
            number.get<long long>() >= PhysicsLayerCount) {
            reader.Error(field, "expected a layer number from 0 to 31, got " + DescribeJson(number));
            continue;
        }
        const auto layer = static_cast<size_t>(number.get<long long>());
        // A number keeps the first name it meets in iteration order; a later one is reported and
        // dropped.
        if (!settings.layerNames[layer].empty()) {
            reader.Error(field,
                         "layer " + std::to_string(layer) + " is already named '" + settings.layerNames[layer] + "'");
            continue;
        }
        if (settings.LayerNamed(name) >= 0) {
            reader.Error(field, "the name is given to two layers");
            continue;
        }
        settings.layerNames[layer] = name;
    }
}

void ReadIgnoredPairs(const Json& pairs, const SettingsReader& reader, PhysicsSettings& settings) {
    if (!pairs.is_array()) {
        reader.Error("ignoreCollisions", "expected a list of [layer, layer] pairs, got " + DescribeJson(pairs));
        return;
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string field = "ignoreCollisions[" + std::to_string(i) + "]";
        const Json& pair = pairs[i];
        if (!pair.is_array() || pair.size() != 2) {
            reader.Error(field, "expected [layer, layer], got " + DescribeJson(pair));
            continue;
        }
        // Both ends are resolved before either is tested, so a pair with two bad layers gets two
        // errors. A pair like [10, 10] is valid and stops layer 10 from colliding with itself.
        const int a = reader.Layer(pair[0], field + "[0]", settings);
        const int b = reader.Layer(pair[1], field + "[1]", settings);
        if (a >= 0 && b >= 0) {
            settings.SetLayersCollide(a, b, false);
        }
    }
}

} // namespace

bool PhysicsSettings::LayersCollide(int a, int b) const {
    // Besides answering false for a layer that does not exist, this guards the array index and the
    // shift, which is undefined from 32 up.
    if (a < 0 || a >= PhysicsLayerCount || b < 0 || b >= PhysicsLayerCount) {
        return false;
    }
    return (collisionMasks[static_cast<size_t>(a)] >> static_cast<unsigned>(b)) & 1u;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= PhysicsLayerCount || b < 0 || b >= PhysicsLayerCount) {
        return;
    }
    // For layers 9 and 10 the bits are 0x200 and 0x400. Switching the pair off from the defaults
    // leaves mask 9 at 0xFFFFFBFF and mask 10 at 0xFFFFFDFF.
    const auto bitA = 1u << static_cast<unsigned>(a);
    const auto bitB = 1u << static_cast<unsigned>(b);
    auto& maskA = collisionMasks[static_cast<size_t>(a)];
    auto& maskB = collisionMasks[static_cast<size_t>(b)];
    // Both masks change together because LayersCollide looks only at the first layer's. When a
    // equals b they are the same mask and the second write repeats the first.
    maskA = collide ? (maskA | bitB) : (maskA & ~bitB);
    maskB = collide ? (maskB | bitA) : (maskB & ~bitA);
}

int PhysicsSettings::LayerNamed(std::string_view name) const {
    for (int i = 0; i < PhysicsLayerCount; ++i) {
        // Unnamed layers hold an empty string, so without the empty test an empty name would match
        // the first of them.
        if (!name.empty() && layerNames[static_cast<size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

int PhysicsSettings::MaskOf(std::initializer_list<std::string_view> names) const {
    int mask = 0;
    for (std::string_view name : names) {
        // An unknown name gives -1, which LayerBit turns into 0. With Enemy at 9 and Pickup at 10
        // the mask is 512 | 1024 = 1536.
        mask |= LayerBit(LayerNamed(name));
    }
    return mask;
}

PhysicsSettings PhysicsSettings::Parse(const Json& json, const std::string& file, std::vector<ContentError>& errors) {
    PhysicsSettings settings;
    const SettingsReader reader(file, errors);
    if (!json.is_object()) {
        reader.Error({}, "expected an object, got " + DescribeJson(json));
        return settings;
    }
    // Layers first: the collision pairs may name them.
    if (const auto layers = json.find("layers"); layers != json.end()) {
        ReadLayers(*layers, reader, settings);
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "gravity") {
            reader.Vector(value, key, settings.gravity);
        } else if (key == "ignoreCollisions") {
            ReadIgnoredPairs(value, reader, settings);
        } else if (key == "queryCellSize") {
            // A local takes the number first, since Number checks the type but not the range; the
            // setting changes only if both checks pass.
            float size = settings.queryCellSize;
            if (reader.Number(value, key, size)) {
                if (size >= 0.1f && size <= 1000.0f) {
                    settings.queryCellSize = size;
                } else {
                    reader.Error(key, "must be from 0.1 to 1000, got " + DescribeJson(value));
                }
            }
        } else if (key == "queryGridCells") {
            if (value.is_number_integer() && value.get<long long>() >= 1 && value.get<long long>() <= 1024) {
                settings.queryGridCells = static_cast<int>(value.get<long long>());
            } else {
                reader.Error(key, "expected a whole number from 1 to 1024, got " + DescribeJson(value));
            }
        } else if (key == "solverIterations") {
            if (value.is_number_integer() && value.get<long long>() >= 1 && value.get<long long>() <= 50) {
                settings.solverIterations = static_cast<int>(value.get<long long>());
            } else {
                reader.Error(key, "expected a whole number from 1 to 50, got " + DescribeJson(value));
            }
        } else if (key != "layers") {
            // "layers" was read before the loop and passes silently; other unrecognised keys are
            // reported, which catches misspellings.
            reader.Error(key, "unknown setting");
        }
    }
    return settings;
}

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file, std::vector<ContentError>& errors) {
    std::error_code ec;
    // The error_code overload does not throw; a lookup that fails answers false and is treated as
    // a missing file.
    if (!std::filesystem::exists(file, ec)) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that exists but cannot be opened. An empty file sets the fail bit on text,
    // not on in, so it goes on to the parser.
    if (!in) {
        errors.push_back({file.string(), {}, {}, "could not be read", {}});
        return {};
    }
    const auto json = ParseContentJson(file.string(), text.str(), errors);
    return json ? Parse(*json, file.string(), errors) : PhysicsSettings{};
}

} // namespace holdout
