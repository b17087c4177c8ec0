/*
 * Pins down when the engine calls a behaviour's callbacks and when objects, components and handles
 * to them go away. Each test builds a small scene in code, steps the engine by hand and compares
 * what the behaviours wrote to a log with the exact sequence expected. The log is shared by
 * reference with the behaviours that write to it, so it must be declared before the engine. Tests
 * often clear it after a setup phase, so that only the calls under test remain. The small
 * behaviours defined between the tests each provoke one situation, such as spawning, throwing or
 * switching themselves off during a callback.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/CallLog.h"
#include "tests/support/ExpectLogErrors.h"

namespace holdout {
namespace {

using testing::Only;
using testing::Recorder;
using Log = std::vector<std::string>;
// The expected logs depend on this length: a test's first frame has no FixedUpdate and its second
// has one. Changing it shifts where FixedUpdate appears, and also the frame count in the delayed
// destroy test.
constexpr float Frame = 1.0f / 60.0f;

TEST(LifecycleTest, ObjectsBuiltTogetherAllWakeBeforeAnyStartsAndStartPrecedesFirstUpdate) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    // Objects made this way stay asleep until FinishConstruction, so components can be added to
    // all of them first. CreateGameObject would let each component wake as soon as it is added.
    auto& a = scene.CreateUnderConstruction("A", nullptr);
    auto& b = scene.CreateUnderConstruction("B", &a.GetTransform());
    a.AddComponent<Recorder>(log, "a");
    b.AddComponent<Recorder>(log, "b");
    EXPECT_TRUE(log.empty()) << "nothing wakes while under construction";
    // Only the root is passed; b is reached as its child. Each object gets Awake and OnEnable
    // together before the next one wakes, so a's OnEnable runs before b's Awake.
    scene.FinishConstruction({&a});
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    log.clear();
    engine.Step(Frame);
    // The callbacks run in phases across the whole scene: all Starts, then all Updates, then all
    // LateUpdates, not object by object.
    EXPECT_EQ(log, (Log{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(LifecycleTest, InactiveObjectWakesOnFirstActivationOnlyAndDeactivationDisables) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& parent = scene.CreateGameObject("Parent");
    // Switched off before the child exists, so the child's component is added under an inactive
    // parent and does not wake in AddComponent.
    parent.SetActive(false);
    auto& child = scene.CreateGameObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>(log, "c");
    EXPECT_FALSE(child.ActiveInHierarchy());
    engine.Step(Frame);
    EXPECT_TRUE(log.empty()) << "an object under an inactive parent neither wakes nor ticks";

    parent.SetActive(true);
    // Both calls come from within SetActive, before any further frame is stepped.
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"})) << "Awake runs once only";
}

TEST(LifecycleTest, DisabledBehaviourWakesButStartsAndTicksOnlyOnceEnabled) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    // Construction keeps the recorder asleep until SetEnabled(false) has been applied. On a live
    // object AddComponent would already have called OnEnable.
    auto& go = scene.CreateUnderConstruction("Go", nullptr);
    auto& r = go.AddComponent<Recorder>(log, "r");
    r.SetEnabled(false);
    scene.FinishConstruction({&go});
    engine.Step(Frame);
    // Awake depends on the object being active, not on the behaviour being enabled. Start is held
    // back as well and is not made up for until the behaviour is enabled.
    EXPECT_EQ(log, (Log{"r.Awake"}));
    r.SetEnabled(true);
    engine.Step(Frame);
    // OnEnable comes from SetEnabled itself and the rest from the second frame, where Start
    // precedes even FixedUpdate.
    EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST(LifecycleTest, ComponentAddedDuringPlayWakesInsideTheCallAndStartsNextFrame) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& go = scene.CreateGameObject("Go");
    go.AddComponent<Recorder>(log, "r");
    // Checked before any Step: the component is awake and enabled by the time AddComponent
    // returns.
    EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable"}));
    engine.Step(Frame);
    EXPECT_EQ(Only(log, ".Start").size(), 1u);
}

TEST(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadEmptyAfterwards) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& parent = scene.CreateGameObject("Parent");
    auto& child = scene.CreateGameObject("Child", &parent.GetTransform());
    parent.AddComponent<Recorder>(log, "p");
    auto& childRecorder = child.AddComponent<Recorder>(log, "c");
    // Handles of three kinds, to an object, a component and a transform, the last two on the
    // child. All of them must notice a destruction that is requested only for the parent.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(childRecorder);
    Ref<Transform> childTransform(child.GetTransform());
    engine.Step(Frame);
    log.clear();

    scene.Destroy(parent);
    // The second request must not queue the object again, which would show up below as a repeated
    // OnDestroy.
    scene.Destroy(parent); // twice is harmless
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    // A destroy requested between frames is carried out at the end of the next one, so the object
    // still lives through that whole frame.
    engine.Step(Frame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childTransform);
    // Parent before child, and once each. The two filters are compared separately, so this does
    // not fix how OnDisable and OnDestroy interleave.
    EXPECT_EQ(Only(log, "OnDestroy"), (Log{"p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(Only(log, "OnDisable"), (Log{"p.OnDisable", "c.OnDisable"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // Going through an emptied handle throws instead of reaching freed memory. The cast to void
    // only discards the unused result.
    EXPECT_THROW((void)childRef->GetTransform(), MissingReferenceError);
}

// Has no engine base class, so a handle to it can't learn from the interface type alone that the
// object behind it has gone.
struct ITarget {
    virtual ~ITarget() = default;
    virtual int Value() const = 0;
};
struct TargetBehaviour : Behaviour, ITarget {
    int Value() const override { return 7; }
};

TEST(LifecycleTest, AHandleToAnInterfaceEmptiesWithTheObjectThatImplementsIt) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& go = scene.CreateGameObject("Target");
    // The cast picks the ITarget part of the behaviour, whose address may differ from that of the
    // Behaviour part. The handle must still follow the lifetime of the whole component.
    Ref<ITarget> target(static_cast<ITarget*>(&go.AddComponent<TargetBehaviour>()));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Value(), 7);
    scene.Destroy(go);
    engine.Step(Frame);
    EXPECT_FALSE(target);
    EXPECT_THROW((void)target->Value(), MissingReferenceError);
}

TEST(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& go = scene.CreateGameObject("Shell");
    Ref<GameObject> ref(go);
    scene.Destroy(go, 0.5);
    // 29 frames make about 0.483 s, just short of the 0.5 s delay. The thirtieth reaches it, and
    // the object is gone when that frame ends.
    for (int i = 0; i < 29; ++i) {
        engine.Step(Frame);
    }
    EXPECT_TRUE(ref);
    engine.Step(Frame);
    EXPECT_FALSE(ref);
}

// Creates one object in its first Update, while the scene is in the middle of ticking. The flag is
// set before the object is made, so later frames don't spawn another.
class Spawner : public Behaviour {
public:
    void Update() override {
        if (!_spawned) {
            _spawned = true;
            auto& go = GetScene().CreateGameObject("Spawned");
            go.AddComponent<Recorder>(*log, "s");
        }
    }
    // Must be set before the first Step, since Update dereferences it without a check.
    std::vector<std::string>* log = nullptr;
    bool _spawned = false;
};

TEST(LifecycleTest, BehaviourCreatedInUpdateIsNotTickedUntilItHasStarted) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& go = scene.CreateGameObject("Spawner");
    // Setting the log after AddComponent is early enough: the spawner wakes inside that call but
    // reads the pointer only in Update.
    go.AddComponent<Spawner>().log = &log;
    engine.Step(Frame);
    // The new behaviour wakes at once but gets no LateUpdate in the frame that made it, although
    // that phase comes after the Update that spawned it.
    EXPECT_EQ(log, (Log{"s.Awake", "s.OnEnable"}));
    log.clear();
    engine.Step(Frame);
    // The next frame gives it Start first and then the full set of ticks.
    EXPECT_EQ(log, (Log{"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST(LifecycleTest, AThrowingCallbackIsContainedAndTheOthersStillRun) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    // Created before the recorder, so its Update runs first and the exception is thrown while the
    // recorder's is still to come.
    scene.CreateGameObject("Bad").AddComponent<Thrower>();
    scene.CreateGameObject("Good").AddComponent<Recorder>(log, "g");
    // The error names the callback, the type, the object and the exception's text, so changing any
    // of these in the engine's message breaks this test.
    testing::ExpectLogErrors expect{"Update of Thrower on 'Bad': boom"};
    engine.Step(Frame);
    // The leading dot keeps out FixedUpdate and LateUpdate, whose names also end in "Update".
    EXPECT_EQ(Only(log, ".Update"), (Log{"g.Update"}));
}

TEST(LifecycleTest, ApplicationPauseReachesActiveBehaviours) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    scene.CreateGameObject("A").AddComponent<Recorder>(log, "a");
    auto& hidden = scene.CreateGameObject("B");
    hidden.AddComponent<Recorder>(log, "b");
    // Switched off only after its recorder has woken, so it is the inactive state that keeps the
    // pause calls away, not a missing Awake. The clear below removes the entries made by this
    // setup.
    hidden.SetActive(false);
    log.clear();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(log, (Log{"a.Pause", "a.Resume"}));
}

// Plain components without callbacks, used only to be searched for. OtherMarker is not added to
// any object, so looking it up must give null.
struct Marker : Component {};
struct OtherMarker : Component {};

TEST(LifecycleTest, ComponentLookupsFollowTheInactiveRules) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& root = scene.CreateGameObject("Root");
    auto& inactive = scene.CreateGameObject("Inactive", &root.GetTransform());
    auto& active = scene.CreateGameObject("Active", &root.GetTransform());
    inactive.AddComponent<Marker>();
    // Two on the same object, so that the array lookups can be told apart from counting objects:
    // the active child counts 2, and the inactive one brings the total to 3.
    active.AddComponent<Marker>();
    active.AddComponent<Marker>();
    inactive.SetActive(false);

    // A plain GetComponent looks at the object itself and does not go down to its children.
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), inactive.GetComponent<Marker>())
        << "single lookup includes inactive children, depth first in child order";
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u) << "arrays exclude inactive children";
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 3u);
    EXPECT_EQ(active.GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(active.GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 2u) << "scene search sees active objects only";
    // Lookup by path finds inactive objects too, unlike the search by type just above.
    EXPECT_EQ(scene.Find("Root/Inactive"), &inactive);
    EXPECT_EQ(scene.Find("Root/Missing"), nullptr);
}

TEST(LifecycleTest, TagsAndLayers) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& a = scene.CreateGameObject("A");
    a.SetTag("Enemy");
    a.SetLayer(8);
    auto& b = scene.CreateGameObject("B");
    b.SetTag("Enemy");
    // Has the same tag as the first object but is inactive, so the tag search must leave it out.
    b.SetActive(false);
    EXPECT_TRUE(a.CompareTag("Enemy"));
    EXPECT_EQ(a.Layer(), 8);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{&a}));
    EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
}

// Calls SetActive(false) while the engine is still inside the SetActive(true) that triggered
// OnEnable.
class SelfDeactivator : public Behaviour {
public:
    void OnEnable() override { GetGameObject().SetActive(false); }
};

TEST(LifecycleTest, DeactivatingItselfDuringActivationLeavesAConsistentState) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    auto& go = scene.CreateGameObject("Go");
    go.SetActive(false);
    // Added before the recorder, so that the object can go inactive while a component after it is
    // still waiting for its turn. Both are added while the object is off, so nothing wakes until
    // it is switched on.
    go.AddComponent<SelfDeactivator>();
    go.AddComponent<Recorder>(log, "r");
    go.SetActive(true);
    // The nested call wins: the object stays inactive once the outer SetActive(true) has returned.
    EXPECT_FALSE(go.ActiveInHierarchy());
    engine.Step(Frame);
    EXPECT_TRUE(Only(log, ".Update").empty());
}

// Types that leave some per-frame callbacks out: the scene stops visiting them there, which must not
// change who is called, or in what order, as behaviours come and go.
class UpdateOnly : public Behaviour {
public:
    // Keeps a pointer to the caller's log, which must outlive the behaviour. The label tells apart
    // several instances that write to one log.
    UpdateOnly(Log& log, std::string label) : _log(&log), _label(std::move(label)) {}
    void Update() override { _log->push_back(_label + ".Update"); }

private:
    Log* _log;
    std::string _label;
};
class LateOnly : public Behaviour {
public:
    LateOnly(Log& log, std::string label) : _log(&log), _label(std::move(label)) {}
    void LateUpdate() override { _log->push_back(_label + ".LateUpdate"); }

private:
    Log* _log;
    std::string _label;
};

TEST(LifecycleTest, TicksKeepTheirOrderWhenSomeTypesLackACallbackAndBehavioursComeAndGo) {
    Log log; // outlives the engine, whose shutdown still reports OnDestroy
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    // Made first, so its later removal shifts the position of every behaviour after it. It has no
    // Update, so it must be missing from that list while still leading the LateUpdate one.
    auto& d = scene.CreateGameObject("D");
    d.AddComponent<LateOnly>(log, "d");
    scene.CreateGameObject("A").AddComponent<Recorder>(log, "a");
    scene.CreateGameObject("B").AddComponent<UpdateOnly>(log, "b");
    scene.CreateGameObject("C").AddComponent<Recorder>(log, "c");
    engine.Step(Frame);
    engine.Step(Frame); // every type has been through each callback once
    log.clear();
    engine.Step(Frame);
    // UpdateOnly sits between two recorders, so a mistake in skipping types would lose or reorder
    // a neighbour.
    EXPECT_EQ(Only(log, ".Update"), (Log{"a.Update", "b.Update", "c.Update"}));
    EXPECT_EQ(Only(log, ".LateUpdate"), (Log{"d.LateUpdate", "a.LateUpdate", "c.LateUpdate"}));

    scene.Destroy(d); // the first one: every one after it moves up
    // The destroyed object is still there during this frame, so the log is cleared and the order
    // is compared on the one after it.
    engine.Step(Frame);
    log.clear();
    engine.Step(Frame);
    EXPECT_EQ(Only(log, ".Update"), (Log{"a.Update", "b.Update", "c.Update"}));
    EXPECT_EQ(Only(log, ".LateUpdate"), (Log{"a.LateUpdate", "c.LateUpdate"}));

    // Two behaviours of different types on one object: both get Update, in the order they were
    // added, but only the recorder f gets LateUpdate.
    auto& e = scene.CreateGameObject("E");
    e.AddComponent<UpdateOnly>(log, "e");
    e.AddComponent<Recorder>(log, "f");
    scene.CreateGameObject("G").AddComponent<LateOnly>(log, "g");
    // Lets the newcomers have their Start and first ticks before the frame that is compared.
    engine.Step(Frame);
    log.clear();
    engine.Step(Frame);
    EXPECT_EQ(Only(log, ".Update"), (Log{"a.Update", "b.Update", "c.Update", "e.Update", "f.Update"}));
    EXPECT_EQ(Only(log, ".LateUpdate"), (Log{"a.LateUpdate", "c.LateUpdate", "f.LateUpdate", "g.LateUpdate"}));

    e.SetActive(false);
    // A whole frame passes with the object off, so the scene has had to tick without its
    // behaviours before they return.
    engine.Step(Frame);
    e.SetActive(true);
    log.clear();
    engine.Step(Frame);
    // Both behaviours tick in the first frame after their return and keep their place after c,
    // with neither of them missing or visited twice.
    EXPECT_EQ(Only(log, ".Update"), (Log{"a.Update", "b.Update", "c.Update", "e.Update", "f.Update"}))
        << "an object switched off and on again is visited as before";
}

} // namespace
} // namespace holdout
