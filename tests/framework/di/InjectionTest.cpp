/*
 * Checks how behaviours derived from InjectedMono get their fields filled from the table in
 * DescribeInjection. In takes a service from the container's registry by exact type, while Get,
 * GetChild and Find search the own object, its subtree and the scene for components, subclasses
 * included. A test builds its objects through LoadedScene, calls Load(), which wakes the tree and
 * injects, and then compares the fields with the components it added. Anything a field should hold
 * beforehand must therefore be set before Load(). The end of the code checks at compile time which
 * field and method types the table accepts.
 */
#include <algorithm>
#include <list>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/di/InjectedMono.h"
#include "framework/di/MonoDI.h"
#include "framework/di/SingleMono.h"
#include "tests/framework/di/DiFixture.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Service : public Behaviour {};
// Derives from Service so that a test can tell an exact type match from a match by base class.
class PremiumService : public Service {};
class IClock {
public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
// Can be reached as Clock or through IClock, which is not a behaviour itself; only a field of type
// Clock is matched by In.
class Clock : public Behaviour, public IClock {
public:
    int Now() const override { return 7; }
};
// A SingleMono is registered from any active object present at load, while a plain behaviour has
// to sit on the system object or below it.
class Radar : public SingleMono {
    HOLDOUT_INJECTED(Radar, SingleMono)
};

// Part and Antenna serve the component searches, where, unlike with In, a subclass counts as its
// base.
class Part : public Behaviour {};
class Antenna : public Part {};

// Fields are public so the tests can read them; game classes keep theirs private.
class ServiceUser : public InjectedMono {
    HOLDOUT_INJECTED(ServiceUser, InjectedMono)
    static void DescribeInjection(InjectionTable<ServiceUser>& t) {
        t.In(&ServiceUser::service)
            .In(&ServiceUser::premium)
            .In(&ServiceUser::rawService)
            .In(&ServiceUser::clockInterface)
            .In(&ServiceUser::clock)
            .In(&ServiceUser::radar)
            .In(&ServiceUser::bus);
    }

public:
    // Shows the inherited _signalBus, which is filled without a row in this table; the bus field
    // below gets the same object through In.
    SignalBus* Bus() const { return _signalBus.Get(); }
    bool HasSceneProgression() const { return static_cast<bool>(_sceneProgression); }

    Ref<Service> service;
    Ref<PremiumService> premium;
    // The raw pointers need their null defaults: In leaves a field untouched when it finds no
    // service, so without them a test would read an indeterminate value.
    Service* rawService = nullptr;
    IClock* clockInterface = nullptr;
    Ref<Clock> clock;
    Ref<Radar> radar;
    Ref<SignalBus> bus;
};

// The test framework builds a new fixture for each test, so engine, scene and registry are not
// shared between tests.
class InjectionTest : public ::testing::Test {
protected:
    testing::LoadedScene world;
};

TEST_F(InjectionTest, InMatchesTheExactRunTimeTypeOnly) {
    GameObject& system = world.System();
    auto& premium = system.AddComponent<PremiumService>();
    auto& clock = system.AddComponent<Clock>();
    auto& radar = world.Object("Radar").AddComponent<Radar>();
    auto& user = world.Object("Hero").AddComponent<ServiceUser>();
    world.Load();

    EXPECT_EQ(user.premium.Get(), &premium);
    EXPECT_EQ(user.clock.Get(), &clock);
    EXPECT_EQ(user.radar.Get(), &radar);
    // A base class or an interface of a registered service does not match it.
    EXPECT_FALSE(user.service);
    EXPECT_EQ(user.rawService, nullptr);
    EXPECT_EQ(user.clockInterface, nullptr);
}

TEST_F(InjectionTest, EveryBehaviourGetsTheContainersBusAndNoSceneProgressionWhereThereIsNone) {
    world.System();
    auto& user = world.Object("Hero").AddComponent<ServiceUser>();
    world.Load();

    EXPECT_EQ(user.Bus(), &world.Container().GetSignalBus());
    EXPECT_EQ(user.bus.Get(), &world.Container().GetSignalBus());
    EXPECT_FALSE(user.HasSceneProgression());
}

TEST_F(InjectionTest, OfTwoServicesOfOneTypeTheFirstInHierarchyOrderWins) {
    GameObject& system = world.System();
    GameObject& services = world.Object("Services", &system);
    GameObject& hidden = world.Object("Hidden", &system, false);
    auto& onHidden = hidden.AddComponent<Service>(); // inactive: not registered at all
    auto& first = system.AddComponent<Service>();
    auto& second = services.AddComponent<Service>();
    auto& third = system.AddComponent<Service>(); // same object as the first, added later
    auto& user = world.Object("Hero").AddComponent<ServiceUser>();
    world.Load();

    // The registry takes a parent before its children and the components of one object in the
    // order they were added. That gives first, third, then second, although the Services object
    // was created before any of these components.
    EXPECT_EQ(user.service.Get(), &first);
    EXPECT_EQ(user.rawService, &first);
    EXPECT_NE(user.service.Get(), &onHidden);
    EXPECT_NE(user.service.Get(), &second);
    EXPECT_NE(user.service.Get(), &third);
}

TEST_F(InjectionTest, AServiceThatIsNotRegisteredLeavesAnInFieldAsItWas) {
    world.System();
    auto& elsewhere = world.Object("Elsewhere").AddComponent<Service>(); // a plain behaviour off the system object
    auto& user = world.Object("Hero").AddComponent<ServiceUser>();
    auto& preset = world.Object("Preset").AddComponent<Clock>();
    // Set before Load(), since injection happens there. The preset Clock sits on a root of its own
    // and is not registered, so In finds nothing and the value stays.
    user.clock = &preset;
    world.Load();

    EXPECT_FALSE(user.service);
    EXPECT_NE(user.rawService, &elsewhere);
    EXPECT_EQ(user.clock.Get(), &preset);
}

TEST_F(InjectionTest, TheRegistryListsSystemBehavioursThenSingleMonosRootByRootThenTheBus) {
    GameObject& system = world.System();
    auto& a = system.AddComponent<Service>();
    GameObject& child = world.Object("Child", &system);
    auto& b = child.AddComponent<Clock>();
    world.Object("InactiveChild", &system, false).AddComponent<Service>();
    GameObject& first = world.Object("First");
    auto& r1 = first.AddComponent<Radar>();
    first.AddComponent<Service>(); // not a SingleMono: not registered
    world.Object("Inactive", nullptr, false).AddComponent<Radar>();
    GameObject& last = world.Object("Last");
    auto& r2 = world.Object("Deep", &last).AddComponent<Radar>();
    world.Object("Hero").AddComponent<ServiceUser>();
    world.Load();

    MonoDI& container = world.Container();
    std::vector<Object*> registry;
    for (const Ref<Object>& entry : container.Registry()) {
        registry.push_back(entry.Get());
    }
    // The system tree comes first: the container, which System() adds before anything else, then a
    // and the child's b. The SingleMonos of the other roots follow, r2 being found below its root,
    // and the bus closes the list. Inactive objects add nothing, and neither does the ServiceUser
    // on Hero, which is no SingleMono.
    EXPECT_THAT(registry, ElementsAre(&container, &a, &b, &r1, &r2, &container.GetSignalBus()));
}

TEST_F(InjectionTest, ASingleMonoUnderTheSystemObjectIsReportedAndStillRegistered) {
    testing::LogCapture log;
    GameObject& system = world.System();
    auto& misplaced = world.Object("Radar", &system).AddComponent<Radar>();
    auto& user = world.Object("Hero").AddComponent<ServiceUser>();
    world.Load();

    EXPECT_EQ(user.radar.Get(), &misplaced);
    EXPECT_EQ(log.CountErrors("Radar on 'Radar' is a SingleMono under the system object: a SingleMono must not be "
                              "put on the System template, use a plain behaviour there"),
              1);
    std::vector<Object*> registry;
    for (const Ref<Object>& entry : world.Container().Registry()) {
        registry.push_back(entry.Get());
    }
    // It is entered once as a behaviour of the system tree and once as a SingleMono. In still
    // finds a single match to use, as it takes the first.
    EXPECT_EQ(std::count(registry.begin(), registry.end(), &misplaced), 2);
}

TEST_F(InjectionTest, SingleMonosCreatedAfterTheRegistryWasBuiltAreNotRegistered) {
    world.System();
    world.Load();
    world.Frame();
    // Exists before the user does, so the empty field below comes from the registry being fixed at
    // load and not from the order of creation.
    world.Object("Radar").AddComponent<Radar>();
    auto& user = world.Object("Hero").AddComponent<ServiceUser>();

    EXPECT_FALSE(user.radar);
}

// Asks for the same component type with each kind of search, into single fields and arrays and
// through both Ref and raw pointers, so the tests can compare the reach of the searches.
class ComponentUser : public InjectedMono {
    HOLDOUT_INJECTED(ComponentUser, InjectedMono)
    static void DescribeInjection(InjectionTable<ComponentUser>& t) {
        t.Get(&ComponentUser::getOne)
            .Get(&ComponentUser::getAll)
            .Get(&ComponentUser::getAllRefs)
            .GetChild(&ComponentUser::childOne)
            .GetChild(&ComponentUser::childAll)
            .Find(&ComponentUser::findOne)
            .Find(&ComponentUser::findAll);
    }

public:
    Ref<Part> getOne;
    std::vector<Part*> getAll;
    std::vector<Ref<Part>> getAllRefs;
    Part* childOne = nullptr;
    std::vector<Part*> childAll;
    Ref<Part> findOne;
    std::vector<Part*> findAll;
};

TEST_F(InjectionTest, GetTakesComponentsOfTheOwnObjectOnly) {
    world.System();
    GameObject& hero = world.Object("Hero");
    auto& user = hero.AddComponent<ComponentUser>();
    auto& p1 = hero.AddComponent<Part>();
    auto& p2 = hero.AddComponent<Antenna>(); // a subclass is a Part too
    world.Object("Child", &hero).AddComponent<Part>();
    world.Load();

    EXPECT_EQ(user.getOne.Get(), &p1);
    // The order is that in which the components were added. The Part on the child object is left
    // out, as Get does not go down the hierarchy.
    EXPECT_THAT(user.getAll, ElementsAre(&p1, &p2));
    ASSERT_EQ(user.getAllRefs.size(), 2u);
    EXPECT_EQ(user.getAllRefs[1].Get(), &p2);
}

TEST_F(InjectionTest, GetOnAnObjectWithoutTheComponentGivesAnEmptyArrayAndAnEmptyField) {
    world.System();
    GameObject& hero = world.Object("Hero");
    auto& user = hero.AddComponent<ComponentUser>();
    auto& stale = world.Object("Elsewhere").AddComponent<Part>();
    // Old values show that Get overwrites: a search without a result empties the field and the
    // array, whereas In would leave them as they were.
    user.getOne = &stale;
    user.getAll = {&stale};
    world.Load();

    EXPECT_FALSE(user.getOne);
    EXPECT_THAT(user.getAll, IsEmpty());
    EXPECT_THAT(user.getAllRefs, IsEmpty());
}

TEST_F(InjectionTest, GetChildSingleSeesInactiveChildrenButTheArrayDoesNot) {
    world.System();
    GameObject& hero = world.Object("Hero");
    auto& user = hero.AddComponent<ComponentUser>();
    GameObject& hidden = world.Object("Hidden", &hero, false);
    auto& inHidden = hidden.AddComponent<Part>();
    GameObject& shown = world.Object("Shown", &hero);
    auto& inShown = shown.AddComponent<Part>();
    auto& deeper = world.Object("Deeper", &shown).AddComponent<Part>();
    world.Object("UnderHidden", &hidden).AddComponent<Part>();
    world.Load();

    EXPECT_EQ(user.childOne, &inHidden); // depth first, in child order, inactive included
    // An inactive object hides its whole subtree from the array, so UnderHidden is missing as
    // well, although it is not switched off itself.
    EXPECT_THAT(user.childAll, ElementsAre(&inShown, &deeper));
}

TEST_F(InjectionTest, GetChildLooksAtTheOwnObjectFirst) {
    world.System();
    GameObject& hero = world.Object("Hero");
    world.Object("Child", &hero).AddComponent<Part>();
    auto& own = hero.AddComponent<Part>();
    auto& user = hero.AddComponent<ComponentUser>();
    world.Load();

    // The child's Part was added earlier, so the own object wins by its place in the hierarchy and
    // not by age.
    EXPECT_EQ(user.childOne, &own);
    EXPECT_EQ(user.childAll.front(), &own);
}

TEST_F(InjectionTest, FindSearchesActiveObjectsOfTheSceneInHierarchyOrder) {
    world.System();
    world.Object("Off", nullptr, false).AddComponent<Part>();
    GameObject& first = world.Object("First");
    world.Object("OffChild", &first, false).AddComponent<Part>();
    auto& a = world.Object("A", &first).AddComponent<Part>();
    auto& user = world.Object("Hero").AddComponent<ComponentUser>();
    auto& b = world.Object("B").AddComponent<Antenna>();
    world.Load();

    // In hierarchy order Off and OffChild are skipped as inactive, First and Hero have no Part,
    // and A and B remain. B comes after Hero and is still found, because the whole tree is put
    // together before anything wakes.
    EXPECT_EQ(user.findOne.Get(), &a);
    EXPECT_THAT(user.findAll, ElementsAre(&a, &b));
}

// Rows for std::list fields compile and are refused only at run time. The last row is an ordinary
// one, to show that a refused row does not stop the rows after it.
class ListUser : public InjectedMono {
    HOLDOUT_INJECTED(ListUser, InjectedMono)
    static void DescribeInjection(InjectionTable<ListUser>& t) {
        t.Get(&ListUser::getList)
            .GetChild(&ListUser::childList)
            .Find(&ListUser::findList)
            .Get(&ListUser::afterTheLists);
    }

public:
    std::list<Part*> getList;
    std::list<Ref<Part>> childList;
    std::list<Part*> findList;
    Ref<Part> afterTheLists;
};

TEST_F(InjectionTest, ListFieldsAreRefusedWithAnErrorAndLeftAsTheyWere) {
    testing::LogCapture log;
    world.System();
    GameObject& hero = world.Object("Hero");
    auto& part = hero.AddComponent<Part>();
    auto& user = hero.AddComponent<ListUser>();
    // One null element serves as a mark: a size of 1 after Load() proves that the list was neither
    // cleared nor filled.
    user.getList = {nullptr};
    world.Load();

    EXPECT_EQ(log.CountErrors("No support for list"), 2);  // Get and Find
    EXPECT_EQ(log.CountErrors("Not support for list"), 1); // GetChild
    EXPECT_EQ(user.getList.size(), 1u);
    EXPECT_THAT(user.childList, IsEmpty());
    EXPECT_THAT(user.findList, IsEmpty());
    EXPECT_EQ(user.afterTheLists.Get(), &part);
}

// One field with several markers takes the first of In, Get, GetChild, Find.
class MarkedTwice : public InjectedMono {
    HOLDOUT_INJECTED(MarkedTwice, InjectedMono)
    static void DescribeInjection(InjectionTable<MarkedTwice>& t) {
        // The rows are written with the weaker marker first, and one is repeated, so that a table
        // which simply took the first or the last row would fail the test.
        t.Find(&MarkedTwice::findOrIn).In(&MarkedTwice::findOrIn);
        t.GetChild(&MarkedTwice::childOrGet).Get(&MarkedTwice::childOrGet);
        t.Find(&MarkedTwice::findOrChild).GetChild(&MarkedTwice::findOrChild).Find(&MarkedTwice::findOrChild);
    }

public:
    Ref<Service> findOrIn;
    Ref<Part> childOrGet;
    Ref<Part> findOrChild;
};

TEST_F(InjectionTest, MarkerPrecedenceIsInThenGetThenGetChildThenFind) {
    world.Object("Decoy").AddComponent<Service>();
    // Stands ahead of Hero in the hierarchy, so Find would return it for findOrChild; getting
    // childPart instead proves that GetChild was used. The Service on Decoy does the same for
    // findOrIn.
    auto& decoyPart = world.Object("DecoyPart").AddComponent<Part>();
    GameObject& system = world.System();
    auto& registered = system.AddComponent<Service>();
    GameObject& hero = world.Object("Hero");
    auto& user = hero.AddComponent<MarkedTwice>();
    auto& childPart = world.Object("Child", &hero).AddComponent<Part>();
    world.Load();

    EXPECT_EQ(user.findOrIn.Get(), &registered);
    EXPECT_FALSE(user.childOrGet); // Get looked at the own object only
    EXPECT_EQ(user.findOrChild.Get(), &childPart);
    EXPECT_NE(user.findOrChild.Get(), &decoyPart);
}

// Tables of base classes are read too; a class in between may declare nothing.
class BaseUser : public InjectedMono {
    HOLDOUT_INJECTED(BaseUser, InjectedMono)
    static void DescribeInjection(InjectionTable<BaseUser>& t) { t.In(&BaseUser::service); }

public:
    Ref<Service> service;
};
// Has neither the macro nor a table, so its service field can be filled only by reading on to the
// table of BaseUser.
class MiddleUser : public BaseUser {};
class LeafUser : public MiddleUser {
    HOLDOUT_INJECTED(LeafUser, MiddleUser)
    static void DescribeInjection(InjectionTable<LeafUser>& t) { t.Get(&LeafUser::part); }

public:
    // No table in this chain has a row for the bus, so a match here shows that the base class's
    // own field is filled for derived classes too.
    SignalBus* Bus() const { return _signalBus.Get(); }
    Ref<Part> part;
};

TEST_F(InjectionTest, FieldsOfEveryClassInTheChainAreInjected) {
    GameObject& system = world.System();
    auto& service = system.AddComponent<Service>();
    GameObject& hero = world.Object("Hero");
    auto& part = hero.AddComponent<Part>();
    auto& leaf = hero.AddComponent<LeafUser>();
    auto& middle = world.Object("Middle").AddComponent<MiddleUser>();
    world.Load();

    EXPECT_EQ(leaf.service.Get(), &service);
    EXPECT_EQ(leaf.part.Get(), &part);
    EXPECT_EQ(leaf.Bus(), &world.Container().GetSignalBus());
    EXPECT_EQ(middle.service.Get(), &service);
}

// A service type that the table can only forward-declare.
class ForwardOnly;
// ForwardOnly is still an incomplete type where this row is written; its definition follows below.
// InForward is the row for that case.
class ForwardUser : public InjectedMono {
    HOLDOUT_INJECTED(ForwardUser, InjectedMono)
    static void DescribeInjection(InjectionTable<ForwardUser>& t) { t.InForward(&ForwardUser::service); }

public:
    Ref<ForwardOnly> service;
};
class ForwardOnly : public InjectedMono {
    HOLDOUT_INJECTED(ForwardOnly, InjectedMono)
};
class ForwardOnlyVariant : public ForwardOnly {};

TEST_F(InjectionTest, AForwardDeclaredServiceIsStillMatchedByExactType) {
    GameObject& system = world.System();
    // Added before the exact type, so a lookup that accepted subclasses would reach it first and
    // the test would fail.
    auto& variant = system.AddComponent<ForwardOnlyVariant>();
    auto& exact = system.AddComponent<ForwardOnly>();
    auto& user = world.Object("Hero").AddComponent<ForwardUser>();
    world.Load();

    EXPECT_NE(static_cast<const void*>(user.service.Get()), static_cast<const void*>(&variant));
    EXPECT_EQ(user.service.Get(), &exact);
}

// What the table refuses at compile time.
struct NotAComponent {
    int x = 0;
};
// No object of this class is made. Its members only supply pointer types for the checks below, one
// for each kind of declaration to accept or refuse.
class Misdeclared : public InjectedMono {
public:
    int count = 0;
    Ref<Service> service;
    std::vector<Service*> services;
    NotAComponent* plain = nullptr;
    void OnTwoThings(int, int) {}
};
// The concept is true when the call would compile, and nothing is run. A refusal has to be part of
// the declaration of In, Get or Sub: an error raised inside the function body would not turn the
// concept false, but break the build.
template <typename F>
concept InAccepts = requires(InjectionTable<Misdeclared>& t, F field) {
    t.In(field);
};
template <typename F>
concept GetAccepts = requires(InjectionTable<Misdeclared>& t, F field) {
    t.Get(field);
};
template <typename F>
concept SubAccepts = requires(InjectionTable<Misdeclared>& t, F method) {
    t.Sub(method);
};
static_assert(InAccepts<decltype(&Misdeclared::service)>);
static_assert(!InAccepts<decltype(&Misdeclared::count)>);
// In fills a field with one service, so an array is refused here, while Get accepts the very same
// field in the next line.
static_assert(!InAccepts<decltype(&Misdeclared::services)>);
static_assert(GetAccepts<decltype(&Misdeclared::services)>);
static_assert(!GetAccepts<decltype(&Misdeclared::count)>);
// Being a pointer is not enough: the type pointed to must be one that can be a component, and
// NotAComponent is a plain struct.
static_assert(!GetAccepts<decltype(&Misdeclared::plain)>);
static_assert(!SubAccepts<decltype(&Misdeclared::OnTwoThings)>);
static_assert(!GetAccepts<decltype(&ServiceUser::bus)>); // a field of another class

} // namespace
} // namespace holdout
