/*
 * Checks the signal bus from the outside: listeners on game objects subscribe, records are fired,
 * and a shared journal of strings shows who heard what and in which order. Delivery is expected to
 * finish inside Fire, to follow subscription order, and to survive handlers that throw, fire again
 * or change the subscriptions. Where a subscriber is destroyed, the engine takes a step before the
 * next fire. Static assertions at the end cover the handlers and records that the bus must refuse
 * at compile time.
 */
#include "framework/signals/SignalBus.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The nested Signal alias sets this apart from NotARecord below, which the bus must refuse.
struct Ping {
    using Signal = ISignal;
    int value = 0;
};

struct Pong {
    using Signal = ISignal;
    int value = 0;
};

using Journal = std::vector<std::string>;

// Writes "<name>:<value>" for every record it hears; `react` lets a test act from inside a handler.
class Listener : public Behaviour {
public:
    // The journal is kept by address, so it must outlive every delivery to this listener.
    Listener(Journal& journal, std::string name) : _journal(&journal), _name(std::move(name)) {}

    void OnPing(Ping ping) {
        // The entry is written before react runs. A handler that throws has therefore already left
        // its mark, and the entries of a nested fire come after it.
        _journal->push_back(_name + ":" + std::to_string(ping.value));
        if (react) {
            react(ping);
        }
    }
    void OnPingByReference(const Ping& ping) { _journal->push_back(_name + ".ref:" + std::to_string(ping.value)); }
    void OnPong(Pong pong) { _journal->push_back(_name + ".pong:" + std::to_string(pong.value)); }

    // Gets the handler's own copy by mutable reference, so a test can alter it and check that
    // nobody else notices.
    std::function<void(Ping&)> react;

private:
    Journal* _journal;
    std::string _name;
};

// Has no handlers of its own; it serves as a target of the wrong class and as the type of an empty
// reference.
class Bystander : public Behaviour {};

class SignalBusTest : public ::testing::Test {
protected:
    Listener& MakeListener(const std::string& name) {
        return scene.CreateGameObject(name).AddComponent<Listener>(journal, name);
    }

    Engine engine;
    // Members are initialised in declaration order, so the engine has to stand above the scene
    // taken from it.
    Scene& scene = engine.LoadEmptyScene();
    SignalBus bus;
    Journal journal;
};

// b is created after a but subscribes first, which separates subscription order from creation
// order. a sets its copy to 99, yet b's by-reference handler, called later, still sees 1, and so
// does the sender.
TEST_F(SignalBusTest, DeliversInSubscriptionOrderAndEachSubscriberGetsItsOwnCopy) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    a.react = [](Ping& ping) { ping.value = 99; };
    bus.Sub(b, &Listener::OnPing).Sub(a, &Listener::OnPing).Sub(b, &Listener::OnPingByReference);

    Ping sent{.value = 1};
    bus.Fire(sent);

    EXPECT_THAT(journal, ElementsAre("b:1", "a:1", "b.ref:1"));
    EXPECT_EQ(sent.value, 1);
}

// Subscriptions are not merged. The deduced form and the one naming the record both add an entry
// for the same pair.
TEST_F(SignalBusTest, TheSamePairSubscribedTwiceIsCalledTwice) {
    Listener& a = MakeListener("a");
    bus.Sub(a, &Listener::OnPing).Sub<Ping>(a, &Listener::OnPing);

    bus.Fire(Ping{.value = 3});

    EXPECT_THAT(journal, ElementsAre("a:3", "a:3"));
}

// Destroying a whole object silences its method and its callback, and destroying just the
// component is enough to silence that one. Being inactive or disabled does not stop delivery.
TEST_F(SignalBusTest, SkipsDestroyedSubscribersAndStillCallsDeactivatedAndDisabledOnes) {
    Listener& gone = MakeListener("gone");
    Listener& componentGone = MakeListener("componentGone");
    Listener& inactive = MakeListener("inactive");
    Listener& disabled = MakeListener("disabled");
    bus.Sub(gone, &Listener::OnPing)
        .Sub(componentGone, &Listener::OnPing)
        .Sub(inactive, &Listener::OnPing)
        .Sub(disabled, &Listener::OnPing)
        .Sub<Ping>(gone, [&](Ping) { journal.push_back("gone's callback"); });
    scene.Destroy(gone.GetGameObject());
    scene.Destroy(componentGone);
    inactive.GetGameObject().SetActive(false);
    disabled.SetEnabled(false);
    // One frame passes before the fire, so this covers subscribers that are gone after a step, not
    // the moment between Destroy and that step.
    engine.Step(1.0f / 60.0f);

    bus.Fire(Ping{.value = 5});

    EXPECT_THAT(journal, ElementsAre("inactive:5", "disabled:5"));
    // Dead entries are skipped, not pruned: they go with the bus.
    EXPECT_EQ(bus.SubscriptionCount<Ping>(), 5u);
}

TEST_F(SignalBusTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"standard exception", [] { throw std::runtime_error("wave table is empty"); }, "wave table is empty"},
        {"stale reference", [] { Ref<Bystander>().Checked(); }, "reference to a destroyed or missing object"},
        {"anything else", [] { throw 42; }, "non-standard exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::LogCapture log;
        // A fresh bus and journal for each case keep the listeners of earlier cases, which stay in
        // the scene, out of the result.
        SignalBus local;
        Journal heard;
        auto& first = scene.CreateGameObject("first").AddComponent<Listener>(heard, "first");
        auto& last = scene.CreateGameObject("last").AddComponent<Listener>(heard, "last");
        first.react = [&](Ping&) { c.fail(); };
        local.Sub(first, &Listener::OnPing).Sub(last, &Listener::OnPing);

        SignalBus& returned = local.Fire(Ping{.value = 1});

        // Fire still returns the bus after a handler has thrown, so calls can go on being chained.
        EXPECT_EQ(&returned, &local);
        EXPECT_THAT(heard, ElementsAre("first:1", "last:1"));
        EXPECT_THAT(log.Text(), HasSubstr("error: Signal Ping handler of Listener on 'first': "));
        EXPECT_THAT(log.Text(), HasSubstr(c.logged));
        EXPECT_THAT(log.Text(), HasSubstr("  at ")); // the stack trace follows the message
    }
}

// The match is on record type, object and method together. Both OnPing entries of a go, while b's
// entry, a's other methods and a's callback, which has no method to match, all stay.
TEST_F(SignalBusTest, UnSubRemovesEveryEntryOfThePairForThatTypeOnly) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    bus.Sub(a, &Listener::OnPing)
        .Sub(b, &Listener::OnPing)
        .Sub(a, &Listener::OnPing)
        .Sub(a, &Listener::OnPingByReference)
        .Sub(a, &Listener::OnPong)
        .Sub<Ping>(a, [&](Ping) { journal.push_back("a's callback"); });

    bus.UnSub(a, &Listener::OnPing);
    bus.Fire(Ping{.value = 1}).Fire(Pong{.value = 2});

    EXPECT_THAT(journal, ElementsAre("b:1", "a.ref:1", "a's callback", "a.pong:2"));
}

TEST_F(SignalBusTest, UntypedUnSubMatchesTheTypedSubscription) {
    Listener& a = MakeListener("a");
    bus.Sub(a, &Listener::OnPing).Sub(a, &Listener::OnPong);

    // SignalType and SignalMethod carry at run time what the typed call takes from its template
    // arguments, so this must find an entry added through the typed Sub.
    bus.UnSub(SignalType::Of<Pong>(), a, SignalMethod::Of(&Listener::OnPong));
    // The method is not subscribed under Ping, so nothing goes there.
    bus.UnSub(SignalType::Of<Ping>(), a, SignalMethod::Of(&Listener::OnPingByReference));
    bus.Fire(Ping{.value = 1}).Fire(Pong{.value = 2});

    EXPECT_THAT(journal, ElementsAre("a:1"));
}

TEST_F(SignalBusTest, ClearDropsEverySubscriptionAndTheBusCanBeUsedAgain) {
    Listener& a = MakeListener("a");
    bus.Sub(a, &Listener::OnPing).Sub(a, &Listener::OnPong);

    bus.Clear().Fire(Ping{.value = 1}).Fire(Pong{.value = 2});
    EXPECT_THAT(journal, IsEmpty());

    // Dispose drops the subscriptions just as Clear does, and the bus accepts new ones after
    // either.
    bus.Sub(a, &Listener::OnPing).Dispose().Fire(Ping{.value = 3});
    EXPECT_THAT(journal, IsEmpty());

    bus.Sub(a, &Listener::OnPing).Fire(Ping{.value = 4});
    EXPECT_THAT(journal, ElementsAre("a:4"));
}

// An unknown type is no error: the chain goes on and the count reads 0.
TEST_F(SignalBusTest, FiringATypeNobodyHeardOfDoesNothing) {
    EXPECT_EQ(&bus.Fire(Pong{.value = 1}), &bus);
    EXPECT_EQ(bus.SubscriptionCount<Pong>(), 0u);
}

TEST_F(SignalBusTest, NestedFiresRunToTheirEndBeforeTheOuterDeliveryGoesOn) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Listener& c = MakeListener("c");
    a.react = [&](Ping& ping) {
        // Only the outer record triggers the nested fires; without this test, record 2 would fire
        // again without end.
        if (ping.value == 1) {
            bus.Fire(Ping{.value = 2}).Fire(Pong{.value = 7});
        }
    };
    bus.Sub(a, &Listener::OnPing).Sub(b, &Listener::OnPing).Sub(c, &Listener::OnPong);

    bus.Fire(Ping{.value = 1});

    // a hears 1 and fires 2, which reaches a and b, then the Pong, which reaches c. Only then does
    // the outer record move on to b.
    EXPECT_THAT(journal, ElementsAre("a:1", "a:2", "b:2", "c.pong:7", "b:1"));
}

// Changes to a type's subscriptions made while that type is being delivered.
TEST_F(SignalBusTest, ChangingSubscriptionsDuringDeliveryKeepsTheWalkIntact) {
    struct Case {
        const char* name;
        // Runs inside the first subscriber's handler, on the first delivery only.
        std::function<void(SignalBus& b, Listener& first, Listener& second, Listener& third, Listener& extra)> during;
        // What is heard for record 1, during which the change happens, and below it for record 2,
        // once the change has settled.
        std::vector<std::string> firstFire;
        std::vector<std::string> secondFire;
    };
    const std::vector<Case> cases = {
        {"a newcomer hears the next record, not the one under way",
         [](SignalBus& b, Listener&, Listener&, Listener&, Listener& extra) { b.Sub(extra, &Listener::OnPing); },
         {"first:1", "second:1", "third:1"},
         {"first:2", "second:2", "third:2", "extra:2"}},
        {"many newcomers at once (the list must grow under the walk)",
         [](SignalBus& b, Listener&, Listener&, Listener&, Listener& extra) {
             // Enough additions to make a list reallocate if they went straight into the one being
             // walked.
             for (int i = 0; i < 100; ++i) {
                 b.Sub(extra, &Listener::OnPingByReference);
             }
             b.UnSub(extra, &Listener::OnPingByReference); // and they can be taken back before they join
             b.Sub(extra, &Listener::OnPing);
         },
         {"first:1", "second:1", "third:1"},
         {"first:2", "second:2", "third:2", "extra:2"}},
        {"a subscriber removed ahead of the walk is not called",
         [](SignalBus& b, Listener&, Listener& second, Listener&, Listener&) { b.UnSub(second, &Listener::OnPing); },
         {"first:1", "third:1"},
         {"first:2", "third:2"}},
        {"a subscriber removing itself",
         [](SignalBus& b, Listener& first, Listener&, Listener&, Listener&) { b.UnSub(first, &Listener::OnPing); },
         {"first:1", "second:1", "third:1"},
         {"second:2", "third:2"}},
        {"clearing the bus",
         [](SignalBus& b, Listener&, Listener&, Listener&, Listener&) { b.Clear(); },
         {"first:1"},
         {}},
        {"clearing, then subscribing again",
         [](SignalBus& b, Listener&, Listener&, Listener& third, Listener&) {
             // third was still waiting for record 1, but Clear drops that entry. Its new one
             // counts as a newcomer, so third first hears record 2.
             b.Clear().Sub(third, &Listener::OnPing);
         },
         {"first:1"},
         {"third:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignalBus local;
        Journal heard;
        auto make = [&](const std::string& name) -> Listener& {
            return scene.CreateGameObject(name).AddComponent<Listener>(heard, name);
        };
        Listener& first = make("first");
        Listener& second = make("second");
        Listener& third = make("third");
        Listener& extra = make("extra");
        bool done = false;
        first.react = [&](Ping&) {
            if (!done) {
                // Set before the change is made, so record 2 is delivered without repeating it.
                done = true;
                c.during(local, first, second, third, extra);
            }
        };
        local.Sub(first, &Listener::OnPing).Sub(second, &Listener::OnPing).Sub(third, &Listener::OnPing);

        local.Fire(Ping{.value = 1});
        EXPECT_EQ(heard, c.firstFire);
        heard.clear();
        local.Fire(Ping{.value = 2});
        EXPECT_EQ(heard, c.secondFire);
    }
}

TEST_F(SignalBusTest, ACallbackMayClearTheBusWhileItRuns) {
    Listener& a = MakeListener("a");
    std::string captured = "still here";
    // The string is captured by value and so lives inside the stored callback, the very thing that
    // Clear removes.
    bus.Sub<Ping>(a, [&, captured](Ping) {
        bus.Clear();
        journal.push_back(captured); // the callback's own state must outlive the Clear
    });

    bus.Fire(Ping{});

    EXPECT_THAT(journal, ElementsAre("still here"));
}

// The callback sets its copy to 50, and the method subscribed after it still gets 1. The callback
// never touches its target, yet it is bound to the target's life: once that is destroyed, record 2
// reaches neither entry.
TEST_F(SignalBusTest, ACallbackReceivesItsOwnCopyAndIsSkippedOnceItsTargetIsGone) {
    Listener& target = MakeListener("target");
    bus.Sub<Ping>(target,
                  [&](Ping ping) {
                      journal.push_back("callback:" + std::to_string(ping.value));
                      ping.value = 50;
                  })
        .Sub(target, &Listener::OnPing);

    bus.Fire(Ping{.value = 1});
    scene.Destroy(target.GetGameObject());
    engine.Step(1.0f / 60.0f);
    bus.Fire(Ping{.value = 2});

    EXPECT_THAT(journal, ElementsAre("callback:1", "target:1"));
}

// The untyped form can only check at run time. The first call pairs a Ping handler with Pong; the
// second has the right record but an object of another class. Each must be logged and leave no
// entry behind.
TEST_F(SignalBusTest, TheUntypedSubRefusesAHandlerOfAnotherTypeOrClass) {
    testing::LogCapture log;
    Listener& a = MakeListener("a");
    auto& stranger = scene.CreateGameObject("stranger").AddComponent<Bystander>();

    bus.Sub(SignalType::Of<Pong>(), a, SignalMethod::Of(&Listener::OnPing));
    bus.Sub(SignalType::Of<Ping>(), stranger, SignalMethod::Of(&Listener::OnPing));
    bus.Fire(Ping{}).Fire(Pong{});

    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(bus.SubscriptionCount<Ping>() + bus.SubscriptionCount<Pong>(), 0u);
    EXPECT_THAT(log.Text(), HasSubstr("A handler of Ping cannot be subscribed to Pong"));
    EXPECT_THAT(log.Text(), HasSubstr("is a method of another class"));
}

TEST_F(SignalBusTest, RecordTypesGetDistinctStableIds) {
    EXPECT_NE(SignalTypeId<Ping>(), SignalTypeId<Pong>());
    EXPECT_EQ(SignalTypeId<Ping>(), SignalTypeId<Ping>());
    // The name comes without its namespace, which is also how it appears in the log lines.
    EXPECT_EQ(SignalType::Of<Ping>().Name(), "Ping");
}

// What the bus refuses at compile time.
struct NotARecord {
    // The same field as in Ping, so the missing Signal alias is the one difference the bus can
    // refuse it for.
    int value = 0;
};
// Each method but Fine breaks one rule: a handler takes exactly one record, by value or const
// reference, and returns nothing.
class Misfit : public Behaviour {
public:
    void TwoRecords(Ping, Pong) {}
    void NoRecord() {}
    void PlainValue(NotARecord) {}
    void MutableReference(Ping&) {}
    int ReturnsSomething(Ping) { return 0; }
    void Fine(Ping) {}
};
static_assert(SignalHandlerMethod<decltype(&Misfit::Fine)>);
static_assert(SignalHandlerMethod<decltype(&Listener::OnPingByReference)>);
static_assert(!SignalHandlerMethod<decltype(&Misfit::TwoRecords)>);
static_assert(!SignalHandlerMethod<decltype(&Misfit::NoRecord)>);
static_assert(!SignalHandlerMethod<decltype(&Misfit::PlainValue)>);
static_assert(!SignalHandlerMethod<decltype(&Misfit::MutableReference)>);
static_assert(!SignalHandlerMethod<decltype(&Misfit::ReturnsSomething)>);
// Turns a Sub call that would not compile into false, so a refusal can be asserted without
// breaking the build.
template <typename Target, typename Method>
concept CanSub = requires(SignalBus& bus, Target& target, Method method) {
    bus.Sub(target, method);
};
template <typename Record, typename Target, typename Method>
concept CanSubAs = requires(SignalBus& bus, Target& target, Method method) {
    bus.template Sub<Record>(target, method);
};
template <typename Record>
concept CanFire = requires(SignalBus& bus, Record record) {
    bus.Fire(record);
};
// A method can only be subscribed for an object of its class, under its own record type.
static_assert(CanSub<Misfit, decltype(&Misfit::Fine)>);
// Naming the record is allowed when it matches the method's own; the same call under Pong is
// refused below.
static_assert(CanSubAs<Ping, Misfit, decltype(&Misfit::Fine)>);
static_assert(!CanSub<Bystander, decltype(&Misfit::Fine)>);
static_assert(!CanSub<Misfit, decltype(&Misfit::TwoRecords)>);
static_assert(!CanSubAs<Pong, Misfit, decltype(&Misfit::Fine)>);
static_assert(CanFire<Ping>);
static_assert(!CanFire<NotARecord>);

} // namespace
} // namespace holdout
