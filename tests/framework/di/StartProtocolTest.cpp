/*
 * Puts Stepper components through scene load, frames, activation and destruction, and checks the
 * exact order of the steps they go through. Every Stepper of a test appends to the one Journal
 * owned by the fixture, so the order of its lines is the order of calls across objects. A typical
 * test fills the scene, calls Load to wake it and Frame to run the start pass, then compares the
 * journal. Clearing the journal in between limits the next comparison to what happened since.
 * Hooks have to be set before the step they act in is reached.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/routine/Wait.h"
#include "framework/di/InjectedMono.h"
#include "framework/di/MonoDI.h"
#include "tests/framework/di/DiFixture.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Stepper marks two handlers for Ping and one for Pong, so one fired Ping leaves two lines per
// subscribed Stepper and one Pong leaves one.
struct Ping {
    using Signal = ISignal;
    int value = 0;
};
struct Pong {
    using Signal = ISignal;
    int value = 0;
};

// Writes "<name>.<step>" for each protocol step; hooks let a test act from inside a step.
class Stepper : public InjectedMono {
    HOLDOUT_INJECTED(Stepper, InjectedMono)
    static void DescribeInjection(InjectionTable<Stepper>& t) {
        // Handlers of the same signal are called in the order given here, so moving OnPingSecond
        // ahead of OnPingFirst would break the journals that expect "first" before "second".
        t.Sub(&Stepper::OnPingFirst).Sub(&Stepper::OnPong).Sub(&Stepper::OnPingSecond);
    }

public:
    Stepper(Journal& journal, std::string name) : _journal(&journal), _name(std::move(name)) {}

    std::function<void(Stepper&)> onSyncStart;
    std::function<void(Stepper&)> onSyncAfterStart;

    // Dereferences the injected bus, so call it only where Injected() holds; a Stepper woken in a
    // scene without a container has none.
    SignalBus& Bus() { return *_signalBus; }
    bool Injected() const { return static_cast<bool>(_signalBus); }
    void Note(const std::string& what) { _journal->push_back(_name + "." + what); }

protected:
    void Awake() override {
        // Noted ahead of the base Awake, so this line comes first even when the start steps follow
        // at once for an object made during play.
        Note("woke");
        InjectedMono::Awake();
    }
    void OnSyncStart() override {
        Note("OnSyncStart");
        // Most tests leave the hook empty, and calling an empty std::function would throw
        // std::bad_function_call.
        if (onSyncStart) {
            onSyncStart(*this);
        }
    }
    void OnSyncAfterStart() override {
        Note("OnSyncAfterStart");
        if (onSyncAfterStart) {
            onSyncAfterStart(*this);
        }
    }
    Routine OnSyncLastCallRoutine() override {
        // This line is written when the routine is started, the one after co_await only if it is
        // still alive in the next frame. A missing "LastCall resumed" therefore tells a stopped
        // routine from one that never began.
        Note("LastCall");
        co_await Wait::NextFrame();
        Note("LastCall resumed");
    }

private:
    void OnPingFirst(Ping ping) { Note("first:" + std::to_string(ping.value)); }
    void OnPingSecond(const Ping& ping) { Note("second:" + std::to_string(ping.value)); }
    void OnPong(Pong pong) { Note("pong:" + std::to_string(pong.value)); }

    Journal* _journal;
    std::string _name;
};

class StartProtocolTest : public ::testing::Test {
protected:
    // During play the new Stepper has already been through its steps when this returns, so a hook
    // set on the result would come too late. Tests with hooks add their Steppers before Load.
    Stepper& Add(GameObject& object, const std::string& name) { return object.AddComponent<Stepper>(journal, name); }
    // Matches the whole step name after the dot: "LastCall" picks "other.LastCall" but not
    // "other.LastCall resumed". Names keep their journal order.
    Journal Steps(const std::string& step) const {
        Journal out;
        for (const std::string& line : journal) {
            if (line.ends_with("." + step)) {
                out.push_back(line);
            }
        }
        return out;
    }

    testing::LoadedScene world;
    Journal journal;
};

// Load only wakes the behaviours; the start steps wait for the first frame. There, OnSyncStart
// runs for all three before the first OnSyncAfterStart, while each LastCall directly follows its
// own behaviour's OnSyncAfterStart.
TEST_F(StartProtocolTest, BehavioursPresentAtLoadStartTogetherOnceEverythingHasWoken) {
    Stepper& early = Add(world.Object("Early"), "early"); // a root ahead of the system object wakes first
    world.System();
    GameObject& parent = world.Object("Parent");
    Add(parent, "parent");
    Add(world.Object("Child", &parent), "child");
    world.Load();

    EXPECT_THAT(journal, ElementsAre("early.woke", "parent.woke", "child.woke"));
    // It woke before the container's object did and still has its bus once Load returns.
    EXPECT_TRUE(early.Injected());

    journal.clear();
    world.Frame();
    EXPECT_THAT(journal, ElementsAre("early.OnSyncStart", "parent.OnSyncStart", "child.OnSyncStart",
                                     "early.OnSyncAfterStart", "early.LastCall", "parent.OnSyncAfterStart",
                                     "parent.LastCall", "child.OnSyncAfterStart", "child.LastCall"));
    EXPECT_TRUE(world.Container().WasStart());

    journal.clear();
    world.Frame();
    EXPECT_THAT(journal, ElementsAre("early.LastCall resumed", "parent.LastCall resumed", "child.LastCall resumed"));
}

TEST_F(StartProtocolTest, ABehaviourCreatedDuringPlayRunsAllStepsBeforeTheCreatingCallReturns) {
    world.System();
    world.Load();
    world.Frame();

    // The start pass for the loaded scene is over after the frame above, so no further Frame is
    // needed for these four lines.
    Stepper& late = Add(world.Object("Late"), "late");
    EXPECT_THAT(journal, ElementsAre("late.woke", "late.OnSyncStart", "late.OnSyncAfterStart", "late.LastCall"));

    journal.clear();
    late.Bus().Fire(Ping{.value = 1});
    EXPECT_THAT(journal, ElementsAre("late.first:1", "late.second:1"));
}

// Unlike at load, there is no shared OnSyncStart phase here: root has run all its steps before
// part even wakes, so root cannot count on part's subscriptions in OnSyncAfterStart.
TEST_F(StartProtocolTest, ATemplateBuiltDuringPlayStartsEachBehaviourAsItWakes) {
    world.System();
    world.Load();
    world.Frame();

    GameObject& root = world.scene.CreateUnderConstruction("Template", nullptr);
    Add(root, "root");
    Add(world.scene.CreateUnderConstruction("Part", &root.GetTransform()), "part");
    world.scene.FinishConstruction({&root});

    EXPECT_THAT(journal, ElementsAre("root.woke", "root.OnSyncStart", "root.OnSyncAfterStart", "root.LastCall",
                                     "part.woke", "part.OnSyncStart", "part.OnSyncAfterStart", "part.LastCall"));
}

TEST_F(StartProtocolTest, DeactivatingItselfInOnSyncStartSkipsOnlyTheLastCallRoutine) {
    world.System();
    Stepper& shy = Add(world.Object("Shy"), "shy");
    // The pass still gives the inactive object its OnSyncAfterStart; only the routine is not
    // started on it.
    shy.onSyncStart = [](Stepper& self) { self.GetGameObject().SetActive(false); };
    Add(world.Object("Other"), "other");
    world.Load();
    world.Frame();
    world.Frame();

    EXPECT_THAT(Steps("OnSyncAfterStart"), ElementsAre("shy.OnSyncAfterStart", "other.OnSyncAfterStart"));
    EXPECT_THAT(Steps("LastCall"), ElementsAre("other.LastCall"));
}

TEST_F(StartProtocolTest, AnObjectLoadedInactiveStartsWhenFirstActivatedAndOnlyOnce) {
    world.System();
    GameObject& sleeper = world.Object("Sleeper", nullptr, false);
    Add(sleeper, "sleeper");
    world.Load();
    world.Frame();
    EXPECT_THAT(journal, IsEmpty());

    // Waking and all start steps happen inside this call, and LastCall is left waiting at its
    // co_await.
    sleeper.SetActive(true);
    EXPECT_THAT(journal,
                ElementsAre("sleeper.woke", "sleeper.OnSyncStart", "sleeper.OnSyncAfterStart", "sleeper.LastCall"));

    journal.clear();
    sleeper.SetActive(false);
    sleeper.SetActive(true);
    world.Frame();
    EXPECT_THAT(journal, IsEmpty()); // the routine was stopped with the deactivation; nothing repeats
}

TEST_F(StartProtocolTest, SignalsFiredFromOnSyncAfterStartReachEveryoneWhoSubscribedInOnSyncStart) {
    world.System();
    Stepper& talker = Add(world.Object("Talker"), "talker");
    // Talker comes first in the pass, so it fires before listener has run its own
    // OnSyncAfterStart. Listener still hears it, because every OnSyncStart was finished by then.
    talker.onSyncAfterStart = [](Stepper& self) { self.Bus().Fire(Pong{.value = 3}); };
    Stepper& listener = Add(world.Object("Listener"), "listener");
    listener.onSyncStart = [&](Stepper& self) {
        self.Bus().Sub<Pong>(self,
                             [&](Pong pong) { journal.push_back("listener.code:" + std::to_string(pong.value)); });
    };
    world.Load();
    world.Frame();

    EXPECT_THAT(Steps("pong:3"), ElementsAre("talker.pong:3", "listener.pong:3"));
    EXPECT_THAT(Steps("code:3"), ElementsAre("listener.code:3"));
}

TEST_F(StartProtocolTest, MarkedMethodsAreSubscribedOnceInDeclarationOrderAndRemovedOnDestroy) {
    world.System();
    GameObject& object = world.Object("Hero");
    Stepper& hero = Add(object, "hero");
    Stepper& other = Add(world.Object("Other"), "other");
    world.Load();
    world.Frame();
    SignalBus& bus = world.Container().GetSignalBus();
    bus.Sub<Ping>(hero, [&](Ping) { journal.push_back("hero.code"); });
    // Two marked Ping handlers on each of the two Steppers make 4, and the lambda added from code
    // makes 5.
    EXPECT_EQ(bus.SubscriptionCount<Ping>(), 5u);

    journal.clear();
    bus.Fire(Ping{.value = 1});
    // Calls follow the order of subscription, not of owner: hero.code comes last although hero's
    // marked handlers come first.
    EXPECT_THAT(journal, ElementsAre("hero.first:1", "hero.second:1", "other.first:1", "other.second:1", "hero.code"));

    world.scene.Destroy(object);
    // The destruction has taken effect once this frame is over, and the journal is cleared after
    // it so that only the next signals count.
    world.Frame();
    journal.clear();
    bus.Fire(Ping{.value = 2}).Fire(Pong{.value = 2});
    EXPECT_THAT(journal, ElementsAre("other.first:2", "other.second:2", "other.pong:2"));
    // The code subscription stays behind, skipped; only the marked ones were removed.
    EXPECT_EQ(bus.SubscriptionCount<Ping>(), 3u);
    // The one left is other's OnPong; hero's went with its object.
    EXPECT_EQ(bus.SubscriptionCount<Pong>(), 1u);
    (void)other;
}

TEST_F(StartProtocolTest, ABehaviourWokenDuringTheStartPassIsStartedRightAfterIt) {
    world.System();
    Stepper& maker = Add(world.Object("Maker"), "maker");
    maker.onSyncAfterStart = [&](Stepper&) { Add(world.scene.CreateGameObject("Made"), "made"); };
    Add(world.Object("Other"), "other");
    world.Load();
    world.Frame();

    // Made wakes inside maker's hook, hence before maker.LastCall, but its start steps wait until
    // the running pass has also dealt with other. All of it happens within the single frame.
    EXPECT_THAT(journal, ElementsAre("maker.woke", "other.woke", "maker.OnSyncStart", "other.OnSyncStart",
                                     "maker.OnSyncAfterStart", "made.woke", "maker.LastCall", "other.OnSyncAfterStart",
                                     "other.LastCall", "made.OnSyncStart", "made.OnSyncAfterStart", "made.LastCall"));
}

TEST_F(StartProtocolTest, AFailingStepIsLoggedAndTheProtocolGoesOn) {
    testing::LogCapture log;
    world.System();
    Stepper& broken = Add(world.Object("Broken"), "broken");
    broken.onSyncStart = [](Stepper&) { throw std::runtime_error("no wave table"); };
    Add(world.Object("Fine"), "fine");
    world.Load();
    world.Frame();

    // The message names the step, the type, the object and the text of the exception, which is
    // what makes a failing step traceable.
    EXPECT_THAT(log.Text(), HasSubstr("OnSyncStart of Stepper on 'Broken': no wave table"));
    EXPECT_THAT(Steps("OnSyncAfterStart"), ElementsAre("broken.OnSyncAfterStart", "fine.OnSyncAfterStart"));
}

TEST_F(StartProtocolTest, EachSceneHasItsOwnContainer) {
    // Subscribers on both sides of the system object: unloading tears them down before and after it.
    Add(world.Object("Before"), "before");
    world.System();
    Add(world.Object("After"), "after");
    world.Load();
    world.Frame();
    journal.clear();
    MonoDI* first = MonoDI::Instance(world.scene);
    ASSERT_NE(first, nullptr);
    // Loading the next scene destroys the container and leaves the raw pointer dangling, so its
    // end is checked through the Ref.
    Ref<MonoDI> firstRef(first);

    Scene& next = world.engine.LoadEmptyScene(1, "Next");
    EXPECT_FALSE(firstRef); // the old container went with its scene
    EXPECT_EQ(MonoDI::Instance(next), nullptr);

    // A scene without a container: behaviours wake uninjected and can be destroyed harmlessly.
    GameObject& lonely = next.CreateGameObject("Lonely");
    EXPECT_FALSE(lonely.AddComponent<Stepper>(journal, "lonely").Injected());
    next.Destroy(lonely);
    world.engine.Step(1.0f / 60.0f);
    // The journal was cleared before the scene change, so this also shows that the LastCall
    // routines of before and after, still waiting for their next frame, did not resume.
    EXPECT_THAT(journal, ElementsAre("lonely.woke"));

    next.CreateGameObject("System").AddComponent<MonoDI>();
    MonoDI* second = MonoDI::Instance(next);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(next.CreateGameObject("Hero").AddComponent<Stepper>(journal, "hero").Injected());
}

TEST_F(StartProtocolTest, TwoEnginesKeepTheirContainersApart) {
    world.System();
    world.Load();
    testing::LoadedScene other;
    other.System();
    other.Load();

    // Both engines are alive at once, so a container kept per process instead of per scene would
    // make these two equal.
    EXPECT_NE(MonoDI::Instance(world.scene), MonoDI::Instance(other.scene));
    EXPECT_EQ(&MonoDI::Instance(other.scene)->GetScene(), &other.scene);
}

} // namespace
} // namespace holdout
