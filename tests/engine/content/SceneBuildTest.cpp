/*
 * Builds scenes and templates from JSON texts held in memory and checks the live objects that come
 * out: their hierarchy, poses, references and the moment each behaviour wakes. Most tests hand a
 * scene to a SceneFixture and look objects up by path, while the last two drive ContentDatabase
 * and Engine directly to cover loading by index and validation. Order of calls is observed through
 * Probe components that write to a LogBook, which the scene under test has to contain and link
 * through the "_log" field. Such a log starts filling during the build, so entries are already
 * there before the first Step.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/engine/content/ContentTestTypes.h"
#include "tests/engine/content/SceneFixture.h"
#include "tests/support/ExpectLogErrors.h"

namespace holdout {
namespace {

using testing::LogBook;
using testing::Probe;
using testing::SceneFixture;
using testing::SceneFixtureOptions;
using Log = std::vector<std::string>;

// Bundles the test component and asset types with the given template texts. Members not named here
// keep their defaults, so these fixtures have no asset files and step at 1/60 s.
SceneFixtureOptions With(std::vector<std::string> templates = {}) {
    return {.components = testing::RegisterTestComponents,
            .assets = testing::RegisterTestAssets,
            .templates = std::move(templates)};
}

// Passes only if x, y and z each differ by less than 1e-4. Poses go through quaternions and parent
// transforms, so a turned axis may come out as something like 0.99999994 and an exact comparison
// would fail.
bool Near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Probes that note what they saw into the log book on "log", which is itself built from the file.
TEST(SceneBuildTest, AwakeSeesEveryReferenceSetEvenToObjectsLaterInTheFile) {
    // The id "last" is used for two fields of different kinds: "_object" receives the object and
    // "_probe" the Probe on it, which is why First reports "Last+Last". Both it and the log are
    // declared further down, so the entries come out right only if references are resolved before
    // the first Awake.
    SceneFixture f(R"({"name": "T", "objects": [
        {"id": "first", "name": "First", "components": [
            {"type": "Probe", "fields": {"_log": "log", "_object": "last", "_probe": "last"}}]},
        {"id": "log", "name": "Log", "components": [{"type": "LogBook"}]},
        {"id": "last", "name": "Last", "components": [{"type": "Probe", "fields": {"_log": "log", "_object": "first"}}]}
    ]})",
                   With());
    // A reference to the live vector, not a copy, so what later frames add shows up without
    // fetching it again. It is good only while the "Log" object exists.
    const Log& log = f.Get<LogBook>("Log").entries;
    EXPECT_EQ(log, (Log{"First.Awake(Last+Last)", "First.OnEnable", "Last.Awake(First)", "Last.OnEnable"}))
        << "everything wakes in file order once every field is set";
    // One frame adds a Start for each of the two probes, 4 + 2 = 6 entries, with index 4 the first
    // one after the waking entries.
    f.Step(1);
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(log[4], "First.Start");
}

TEST(SceneBuildTest, HierarchyPoseTagLayerAndNamesComeFromTheFile) {
    SceneFixture f(R"({"name": "Stage", "objects": [
        {"name": "Hero", "tag": "Player", "layer": 8, "position": [1, 0, 2], "rotation": [0, 90, 0],
         "scale": [2, 2, 2], "children": [{"name": "Gun", "position": [0, 1, 0]}]},
        {"name": "House"}
    ]})",
                   With());
    EXPECT_EQ(f.GetScene().Name(), "Stage");
    ASSERT_EQ(f.GetScene().Roots().size(), 2u);
    EXPECT_EQ(f.GetScene().Roots()[1]->GetGameObject().Name(), "House") << "roots keep file order";
    GameObject& hero = f.Find("Hero");
    EXPECT_EQ(hero.Tag(), "Player");
    EXPECT_EQ(hero.Layer(), 8);
    // The file gives House no tag, so this pins the default.
    EXPECT_EQ(f.Find("House").Tag(), "Untagged");
    GameObject& gun = f.Find("Hero/Gun");
    EXPECT_EQ(gun.GetTransform().Parent(), &hero.GetTransform());
    // The gun's local (0, 1, 0) is doubled by the hero's scale to (0, 2, 0), is left alone by a
    // turn about y, and is then moved by (1, 0, 2), giving (1, 2, 2).
    EXPECT_TRUE(Near(gun.GetTransform().Position(), {1, 2, 2})) << "child poses are local to the parent";
    // A turn of 90 degrees about y carries forward onto +X, which fixes both the unit and the
    // direction of angles in content files.
    EXPECT_TRUE(Near(hero.GetTransform().Forward(), {1, 0, 0}));
}

TEST(SceneBuildTest, InactiveObjectsAndDisabledBehavioursWaitUntilSwitchedOn) {
    SceneFixture f(R"({"name": "T", "objects": [
        {"id": "log", "name": "Log", "components": [{"type": "LogBook"}]},
        {"name": "Sleeper", "active": false, "children": [
            {"name": "Child", "components": [{"type": "Probe", "fields": {"_log": "log"}}]}]},
        {"name": "Off", "components": [{"type": "Probe", "enabled": false, "fields": {"_log": "log"}}]}
    ]})",
                   With());
    const Log& log = f.Get<LogBook>("Log").entries;
    // Child has no entry although it is neither inactive nor disabled itself: the inactive Sleeper
    // above it holds back even Awake.
    EXPECT_EQ(log, (Log{"Off.Awake(-)"})) << "a disabled behaviour wakes but is not enabled";
    EXPECT_FALSE(f.Get<Probe>("Off").Enabled());
    // Two further frames add nothing, so a disabled behaviour does not get its Start just because
    // time passes.
    f.Step(2);
    EXPECT_EQ(log.size(), 1u);

    // Waking happens inside SetActive; the expectation below is checked without a step in between.
    f.Find("Sleeper").SetActive(true);
    EXPECT_EQ(log, (Log{"Off.Awake(-)", "Child.Awake(-)", "Child.OnEnable"}));
    f.Get<Probe>("Off").SetEnabled(true);
    f.Step(1);
    // Child was enabled before Off, yet Off starts first because it woke first, back when the
    // scene was built. Start order therefore can't be derived from the order of the OnEnable
    // entries.
    EXPECT_EQ(log,
              (Log{"Off.Awake(-)", "Child.Awake(-)", "Child.OnEnable", "Off.OnEnable", "Off.Start", "Child.Start"}))
        << "starts follow the order of waking";
}

// The root has an id but no name, so a copy has to take its name from the template. Its Probe
// refers to the root itself and to a child declared after it, which lets the test tell whether
// each copy is wired to its own objects.
const char* const Turret = R"({"name": "Turret", "object": {
    "id": "root", "tag": "Defence", "components": [{"type": "Probe", "fields": {"_transform": "barrel", "_object": "root"}}],
    "children": [{"id": "barrel", "name": "Barrel", "position": [0, 1, 0]}]}})";

TEST(SceneBuildTest, InstantiatingAtAPoseUnderAParentWakesTheCopyBeforeReturning) {
    SceneFixture f(R"({"name": "T", "objects": [{"name": "Base", "position": [10, 0, 0], "rotation": [0, 90, 0]}]})",
                   With({Turret}));
    Transform& base = f.Find("Base").GetTransform();
    const Quat facingBack = math::FromEuler({0, 180, 0});
    // The base is moved and turned so that world and local pose differ: the world offset (0, 0, 5)
    // from it becomes about (-5, 0, 0) in its space. A pose wrongly taken as local would land
    // somewhere else.
    GameObject& one = f.Instantiate("Turret", {10, 0, 5}, facingBack, &base);
    // glm's Quat constructor takes w first, so this is the identity rotation. The second copy
    // exists to show that two instances do not share references.
    GameObject& two = f.Instantiate("Turret", {0, 0, 0}, Quat(1, 0, 0, 0));

    EXPECT_EQ(one.Name(), "Turret") << "a template's root is named after it";
    EXPECT_EQ(one.Tag(), "Defence");
    EXPECT_EQ(one.GetTransform().Parent(), &base);
    EXPECT_TRUE(Near(one.GetTransform().Position(), {10, 0, 5})) << "the pose given is the world pose";
    EXPECT_TRUE(Near(one.GetTransform().Forward(), facingBack * math::Forward));
    EXPECT_TRUE(Near(one.GetTransform().LocalPosition(), base.InverseTransformPoint({10, 0, 5})));

    // Held across the Step below, so the same component is seen before and after its Start.
    const Probe& p1 = *one.GetComponent<Probe>();
    const Probe& p2 = *two.GetComponent<Probe>();
    EXPECT_TRUE(p1.HasAwoken() && p1.Enabled()) << "woken inside Instantiate";
    EXPECT_EQ(p1._object.Get(), &one) << "references inside a template point into the same copy";
    EXPECT_EQ(p1._transform.Get(), one.GetTransform().Find("Barrel"));
    EXPECT_EQ(p2._transform.Get(), two.GetTransform().Find("Barrel"));
    EXPECT_NE(p1._transform.Get(), p2._transform.Get());
    // Instantiate wakes and enables the copy but leaves Start to the next frame.
    EXPECT_FALSE(p1.HasStarted());
    f.Step(1);
    EXPECT_TRUE(p1.HasStarted());
}

// Without a pose argument the template's own position (1, 0, 0) is used as a local one, so under a
// holder at (0, 5, 0) the copy stands at (1, 5, 0).
TEST(SceneBuildTest, InstantiatingWithoutAPoseKeepsTheTemplatesLocalPose) {
    SceneFixture f(R"({"name": "T", "objects": [{"name": "Holder", "position": [0, 5, 0]}]})",
                   With({R"({"name": "Crate", "object": {"position": [1, 0, 0], "scale": [2, 2, 2]}})"}));
    const TemplateRef crate = f.Content().FindTemplate("Crate");
    GameObject& copy = crate.Instantiate(f.GetScene(), &f.Find("Holder").GetTransform());
    EXPECT_TRUE(Near(copy.GetTransform().Position(), {1, 5, 0}));
    EXPECT_TRUE(Near(copy.GetTransform().LocalScale(), {2, 2, 2}));
    // An unknown name yields a ref that tests false instead of throwing; the error comes when an
    // empty ref is instantiated, as the next line checks.
    EXPECT_FALSE(f.Content().FindTemplate("Nothing"));
    EXPECT_THROW(f.Content().Instantiate(f.GetScene(), TemplateRef()), MissingReferenceError);
}

TEST(SceneBuildTest, TemplateInstancesInFilesTakeOverridesAndCanBeReferredToById) {
    // The root here carries its own name, which wins over the template's name: an instance without
    // a name override is called "GunRoot", not "Gun".
    const char* gun =
        R"({"name": "Gun", "object": {"name": "GunRoot", "components": [{"type": "Probe", "fields": {"_int": 1}}]}})";
    // Nests two instances of Gun inside another template. Only the first has an id, and the Probe
    // on the root uses it to reach a component that comes from the other template.
    const char* hero = R"({"name": "Hero", "object": {"children": [
        {"id": "leftGun", "template": "Gun", "name": "Left", "position": [-1, 0, 0]},
        {"template": "Gun", "position": [1, 0, 0], "active": false}],
        "components": [{"type": "Probe", "fields": {"_probe": "leftGun"}}]}})";
    SceneFixture f(R"({"name": "T", "objects": [
        {"id": "hero", "template": "Hero", "position": [0, 0, 3], "tag": "Player"},
        {"name": "Watcher", "components": [{"type": "Probe", "fields": {"_object": "hero", "_probe": "hero"}}]}
    ]})",
                   With({gun, hero}));
    GameObject& heroObject = f.Find("Hero");
    EXPECT_EQ(heroObject.Tag(), "Player");
    EXPECT_TRUE(Near(heroObject.GetTransform().Position(), {0, 0, 3}));
    GameObject& left = f.Find("Hero/Left");
    // The override (-1, 0, 0) is local to the hero, whose own override puts it at (0, 0, 3), hence
    // (-1, 0, 3).
    EXPECT_TRUE(Near(left.GetTransform().Position(), {-1, 0, 3}));
    GameObject& right = f.Find("Hero/GunRoot");
    EXPECT_FALSE(right.ActiveSelf());
    // The "active" override is applied before anything wakes, so this gun's Probe has not even had
    // Awake, though the template itself is active.
    EXPECT_FALSE(right.GetComponent<Probe>()->HasAwoken());
    EXPECT_EQ(heroObject.GetComponent<Probe>()->_probe.Get(), left.GetComponent<Probe>());

    const Probe& watcher = f.Get<Probe>("Watcher");
    EXPECT_EQ(watcher._object.Get(), &heroObject) << "an instance's id names its root";
    EXPECT_EQ(watcher._probe.Get(), heroObject.GetComponent<Probe>());
}

TEST(SceneBuildTest, TheEngineLoadsScenesByBuildIndexThroughTheDatabase) {
    ComponentRegistry components;
    AssetRegistry assets;
    testing::RegisterTestComponents(components);
    ContentFiles files;
    // A scene's place in this list is its build index: Menu becomes 0 and Stage 1.
    files.scenes.push_back({"content/scenes/Menu.json", R"({"name": "Menu", "objects": [{"name": "Title"}]})", false});
    files.scenes.push_back({"content/scenes/Stage.json", R"({"name": "Stage", "objects": [{"name": "Hero"}]})", false});
    // Declared before the engine, which uses it as its scene source, so it is destroyed after the
    // engine.
    ContentDatabase content;
    ASSERT_TRUE(content.LoadFromMemory(files, components, assets).empty());
    EXPECT_EQ(content.SceneCount(), 2);
    EXPECT_EQ(content.SceneName(1), "Stage");
    EXPECT_EQ(content.FindScene("Stage"), 1);
    EXPECT_EQ(content.FindScene("Credits"), -1);

    Engine engine;
    // The source has to be set before the first LoadScene, which finds the scene through it.
    engine.SetSceneSource(content);
    engine.LoadScene(0);
    EXPECT_NE(engine.GetActiveScene().Find("Title"), nullptr);
    engine.LoadScene(1);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(engine.GetActiveScene().Name(), "Stage");
    EXPECT_NE(engine.GetActiveScene().Find("Hero"), nullptr);
    // Loading the second scene replaces the first, so nothing of Menu can still be found.
    EXPECT_EQ(engine.GetActiveScene().Find("Title"), nullptr);
}

TEST(SceneBuildTest, CheckingContentWakesNothing) {
    // A load validates by building every scene and template; none of it may run game code.
    ComponentRegistry components;
    AssetRegistry assets;
    testing::RegisterTestComponents(components);
    ContentDatabase content;
    // Every object here lacks a name, so the entries further down start with "GameObject", the
    // default. The template has a Probe as well, so that validation has one to build outside any
    // scene.
    const auto errors = content.LoadFromMemory(
        testing::MemoryContent(R"({"name": "T", "objects": [
            {"id": "log", "components": [{"type": "LogBook"}]},
            {"components": [{"type": "Probe", "fields": {"_log": "log"}}]}]})",
                               {R"({"name": "P", "object": {"components": [{"type": "Probe"}]}})"}),
        components, assets);
    ASSERT_TRUE(errors.empty()) << FormatContentErrors(errors);

    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    ASSERT_TRUE(content.Build(scene, 0));
    // The real build must yield a single LogBook; one left over from validation would make this 2.
    const auto books = scene.FindObjectsOfType<LogBook>();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->entries, (Log{"GameObject.Awake(-)", "GameObject.OnEnable"}))
        << "only the real build wakes, and only once";
    // Put in place before the call whose error it expects. The content has one scene, so index 5
    // is out of range: Build reports that in the log and returns false instead of throwing.
    testing::ExpectLogErrors expect{"No scene with build index 5 in the content"};
    EXPECT_FALSE(content.Build(scene, 5));
}

} // namespace
} // namespace holdout
