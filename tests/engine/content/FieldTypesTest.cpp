/*
 * Checks that values written as JSON in scenes and assets arrive in C++ fields with the right
 * type, and that bad registrations throw. The first four tests splice a fields object into a small
 * scene with OneProbe, build a SceneFixture from it and read the Probe back by object name. What
 * those fields may refer to comes from the three JSON constants, so names and ids must match
 * between them. The last test uses bare registries and loads no content.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/engine/content/ContentTestTypes.h"
#include "tests/engine/content/SceneFixture.h"

namespace holdout {
namespace {

using testing::Dial;
using testing::Kind;
using testing::OtherConfig;
using testing::Probe;
using testing::Runner;
using testing::SceneFixture;
using testing::SceneFixtureOptions;
using testing::WaveConfig;

const char* const EnemyTemplate = R"({"name": "Enemy", "object": {"name": "Enemy"}})";
const char* const BossTemplate = R"({"name": "Boss", "object": {"name": "Boss"}})";
// wave.one points forward to wave.two, and each of its entries leaves out one field: the first has
// no delay, the second no count. wave.two has no fields at all, and other.one is of another type,
// so a lookup with the wrong type can be tried.
const char* const Waves = R"({"assets": [
    {"type": "WaveConfig", "id": "wave.one", "fields": {
        "spacing": 2.5,
        "entries": [{"enemy": "Enemy", "count": 3}, {"enemy": "Boss", "delay": 4}],
        "next": "wave.two"}},
    {"type": "OtherConfig", "id": "other.one", "fields": {"value": 7}},
    {"type": "WaveConfig", "id": "wave.two"}
]})";

SceneFixtureOptions TestOptions() {
    return {.components = testing::RegisterTestComponents,
            .assets = testing::RegisterTestAssets,
            .templates = {EnemyTemplate, BossTemplate},
            .assetFiles = {Waves}};
}

// The fields argument must be a complete JSON object, braces included, because it is pasted in
// straight after the "fields" key. References in it can name the ids p, a and b. B carries a Probe
// of its own and A does not, so a _probe reference has to name b or p.
std::string OneProbe(const std::string& fields) {
    return R"({"name": "T", "objects": [
        {"id": "p", "name": "P", "components": [{"type": "Probe", "fields": )" +
           fields + R"(}],
         "children": [{"id": "a", "name": "A"}, {"id": "b", "name": "B", "components": [{"type": "Probe"}]}]}
    ]})";
}

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. Both arguments must have unit length: only then does a value near 1 mean that the
// rotations agree.
bool Near(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

TEST(FieldTypesTest, EveryFieldTypeArrivesAsWritten) {
    SceneFixture f(OneProbe(R"({
        "_bool": true, "_int": -12, "_float": 2.5, "_ranged": 50, "_double": 0.125, "_string": "héllo",
        "_vec2": [1, 2], "_vec3": [1, 2, 3], "_quat": [0, 90, 0], "_color": [0.5, 0.25, 1],
        "_kind": "Crawler", "_object": "a", "_transform": "b", "_probe": "b",
        "_template": "Boss", "_config": "wave.one",
        "_weights": [0, 0.5, 1], "_points": ["a", "b", "p"], "_kinds": ["Runner", 0], "_names": ["x", ""],
        "_entries": [{"enemy": "Enemy", "count": 2, "delay": 0.5}],
        "_hidden": 42})"),
                   TestOptions());
    const Probe& p = f.Get<Probe>("P");
    GameObject& a = f.Find("P/A");
    GameObject& b = f.Find("P/B");

    EXPECT_TRUE(p._bool);
    EXPECT_EQ(p._int, -12);
    EXPECT_FLOAT_EQ(p._float, 2.5f);
    EXPECT_FLOAT_EQ(p._ranged, 50.0f) << "range bounds are inclusive";
    EXPECT_DOUBLE_EQ(p._double, 0.125);
    EXPECT_EQ(p._string, "héllo");
    EXPECT_EQ(p._vec2, Vec2(1, 2));
    EXPECT_EQ(p._vec3, Vec3(1, 2, 3));
    EXPECT_TRUE(Near(p._quat, math::FromEuler({0, 90, 0})));
    EXPECT_EQ(p._color, (Color{0.5f, 0.25f, 1.0f, 1.0f})) << "alpha defaults to opaque";
    EXPECT_EQ(p._kind, Kind::Crawler);
    // The type of the field decides what an id stands for: "a" gives the object itself here, while
    // "b" gives B's Transform for _transform and B's Probe for _probe.
    EXPECT_EQ(p._object.Get(), &a);
    EXPECT_EQ(p._transform.Get(), &b.GetTransform());
    EXPECT_EQ(p._probe.Get(), b.GetComponent<Probe>());
    EXPECT_EQ(p._template.Name(), "Boss");
    EXPECT_EQ(p._template, f.Content().FindTemplate("Boss"));
    ASSERT_TRUE(p._config);
    EXPECT_EQ(p._config.Id(), "wave.one");
    EXPECT_EQ(p._config.Get(), f.Content().FindAsset<WaveConfig>("wave.one"));
    EXPECT_EQ(p._weights, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    ASSERT_EQ(p._points.size(), 3u);
    EXPECT_EQ(p._points[0].Get(), &a.GetTransform());
    EXPECT_EQ(p._points[2].Get(), &f.Find("P").GetTransform()) << "an object may refer to itself";
    // An enum may be written by name or by number, even within one list: "Runner" is matched by
    // name and 0 gives Kind::Walker.
    EXPECT_EQ(p._kinds, (std::vector<Kind>{Kind::Runner, Kind::Walker}));
    EXPECT_EQ(p._names, (std::vector<std::string>{"x", ""}));
    ASSERT_EQ(p._entries.size(), 1u);
    EXPECT_EQ(p._entries[0].enemy.Name(), "Enemy");
    EXPECT_EQ(p._entries[0].count, 2);
    EXPECT_EQ(p.Hidden(), 42);
}

TEST(FieldTypesTest, AbsentFieldsKeepTheirDefaultsAndNullEmptiesAReference) {
    SceneFixture f(OneProbe(R"({"_object": null, "_template": null, "_config": null})"), TestOptions());
    const Probe& p = f.Get<Probe>("P");
    EXPECT_FALSE(p._object);
    EXPECT_FALSE(p._template);
    EXPECT_FALSE(p._config);
    EXPECT_EQ(p._config.Id(), "");
    EXPECT_EQ(p._color, Color{});
    EXPECT_TRUE(p._points.empty());
    // Testing an empty reference is allowed, but reaching through it throws. The cast to void only
    // discards the value.
    EXPECT_THROW((void)p._config->spacing, MissingReferenceError);
}

TEST(FieldTypesTest, ColoursAcceptListsAndHexStrings) {
    struct Case {
        const char* json;
        Color expected;
    };
    // A list of three leaves alpha at 1, and hex digits may be in either case. Each hex pair is
    // divided by 255, so 80 is 128 / 255, about 0.502 and not 0.5, a difference that the tolerance
    // of 1e-6 would catch.
    const Case cases[] = {
        {"[1, 0, 0]", {1, 0, 0, 1}},
        {"[0, 0, 1, 0.5]", {0, 0, 1, 0.5f}},
        {R"("#FF8000")", {1, 128 / 255.0f, 0, 1}},
        {R"("#00ff0080")", {0, 1, 0, 128 / 255.0f}},
    };
    for (const Case& c : cases) {
        SceneFixture f(OneProbe(std::string(R"({"_color": )") + c.json + "}"), TestOptions());
        const Color got = f.Get<Probe>("P")._color;
        EXPECT_NEAR(got.r, c.expected.r, 1e-6) << c.json;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6) << c.json;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6) << c.json;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6) << c.json;
    }
}

TEST(FieldTypesTest, WholeNumbersWrittenWithAFractionPointAreIntegers) {
    // 3.0 has a fraction point but no fraction, so it fits an int. The number 1 picks
    // Kind::Runner.
    SceneFixture f(OneProbe(R"({"_int": 3.0, "_kind": 1})"), TestOptions());
    EXPECT_EQ(f.Get<Probe>("P")._int, 3);
    EXPECT_EQ(f.Get<Probe>("P")._kind, Kind::Runner);
}

TEST(FieldTypesTest, AssetsHoldRecordsTemplateAndAssetReferencesAndKnowTheirIds) {
    SceneFixture f(R"({"name": "T", "objects": []})", TestOptions());
    const ContentDatabase& content = f.Content();
    const auto* one = content.FindAsset<WaveConfig>("wave.one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->id, "wave.one");
    EXPECT_FLOAT_EQ(one->spacing, 2.5f);
    ASSERT_EQ(one->entries.size(), 2u);
    EXPECT_EQ(one->entries[0].enemy.Name(), "Enemy");
    EXPECT_EQ(one->entries[0].count, 3);
    EXPECT_EQ(one->entries[1].count, 1) << "a record's absent field keeps its default";
    EXPECT_FLOAT_EQ(one->entries[1].delay, 4.0f);
    EXPECT_EQ(one->next.Get(), content.FindAsset<WaveConfig>("wave.two")) << "assets refer to later assets";

    // The id exists but belongs to a WaveConfig, so asking for an OtherConfig gives null, just as
    // an unknown id does.
    EXPECT_EQ(content.FindAsset<OtherConfig>("wave.one"), nullptr) << "looking up by id checks the type";
    EXPECT_EQ(content.FindAsset<WaveConfig>("wave.none"), nullptr);
    EXPECT_EQ(content.FindAsset<OtherConfig>("other.one")->value, 7);
    EXPECT_EQ(content.FindAssetRef<WaveConfig>("wave.two").Id(), "wave.two");
    EXPECT_EQ(content.AssetId(one), "wave.one");

    const auto all = content.AllAssets<WaveConfig>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->id, "wave.one") << "file order";
    EXPECT_EQ(all[1]->id, "wave.two");
}

TEST(FieldTypesTest, PropertiesGoThroughTheSetterOnlyWhenWritten) {
    // Both objects carry a Dial, which counts the calls to its setter. A count of 0 on Unset shows
    // that an absent property is skipped, not set to some default.
    SceneFixture f(R"({"name": "T", "objects": [
        {"name": "Set", "components": [{"type": "Dial", "fields": {"value": 7.5}}]},
        {"name": "Unset", "components": [{"type": "Dial"}]}]})",
                   TestOptions());
    EXPECT_FLOAT_EQ(f.Get<Dial>("Set").Value(), 7.5f);
    EXPECT_EQ(f.Get<Dial>("Set").setterCalls, 1);
    EXPECT_EQ(f.Get<Dial>("Unset").setterCalls, 0);
}

TEST(FieldTypesTest, InheritedFieldsAreSetOnTheDerivedType) {
    SceneFixture f(R"({"name": "T", "objects": [
        {"name": "R", "components": [{"type": "Runner", "fields": {"_speed": 4, "_burst": 9}}]}]})",
                   TestOptions());
    EXPECT_FLOAT_EQ(f.Get<Runner>("R")._speed, 4.0f);
    EXPECT_FLOAT_EQ(f.Get<Runner>("R")._burst, 9.0f);
}

TEST(FieldTypesTest, RegistrationMistakesAreCaughtInCode) {
    ComponentRegistry components;
    // This must come first: the next two checks rely on both the type Probe and the name "Probe"
    // being taken.
    components.Register<Probe>("Probe");
    EXPECT_THROW(components.Register<Probe>("Probe2"), std::logic_error) << "one name per type";
    // The reverse case: a new type under a used name. The empty description leaves the name as the
    // only thing to object to.
    EXPECT_THROW(components.Register<Dial>("Probe", [](TypeBuilder<Dial>&) {}), std::logic_error);
    EXPECT_THROW(components.Register<Dial>("Dial",
                                           [](TypeBuilder<Dial>& t) {
                                               t.Property("value", &Dial::SetValue);
                                               t.Property("value", &Dial::SetValue);
                                           }),
                 std::logic_error)
        << "a field described twice";
    EXPECT_THROW(components.Register<testing::LogBook>("Log",
                                                       [](TypeBuilder<testing::LogBook>& t) {
                                                           t.Field("entries", &testing::LogBook::entries).Range(0, 1);
                                                       }),
                 std::logic_error)
        << "Range on a field that is no number";

    struct Holder {
        Ref<Transform> target;
    };
    AssetRegistry assets;
    EXPECT_THROW(assets.Register<Holder>("Holder", [](TypeBuilder<Holder>& t) { t.Field("target", &Holder::target); }),
                 std::logic_error)
        << "an asset lives in no scene, so it cannot hold object references";
}

} // namespace
} // namespace holdout
