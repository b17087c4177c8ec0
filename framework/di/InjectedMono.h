#pragma once

#include <type_traits>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectionTable.h"
#include "framework/signals/SignalBus.h"

namespace holdout {

class MonoDI;
class SceneProgression;

// Base of every game behaviour. On waking it hands itself to the scene's container, which fills its
// marked fields and subscribes its marked methods, then runs the start protocol:
//
//   OnSyncStart            read injected services, subscribe to signals
//   OnSyncAfterStart       fire signals, talk to peers: every behaviour present at load has run
//                          OnSyncStart by now
//   OnSyncLastCallRoutine  a routine started last (only if the object is active)
//
// Behaviours present when the scene loads run OnSyncStart all together once everything has woken;
// behaviours created later run all three steps inside the call that creates them.
//
// A subclass declares its markers with HOLDOUT_INJECTED and a static DescribeInjection:
//
//     class Hero : public InjectedMono {
//         HOLDOUT_INJECTED(Hero, InjectedMono)
//         static void DescribeInjection(InjectionTable<Hero>& t) {
//             t.In(&Hero::_waitSystem).Get(&Hero::_body).GetChild(&Hero::_guns).Find(&Hero::_joystick)
//              .Sub(&Hero::OnPause);
//         }
//         Ref<WaitSystem> _waitSystem;
//         ...
//     };
//
// A class without markers of its own may leave the macro out; it is then injected as its nearest base
// that has it. A class that declares DescribeInjection must declare the macro, or its table is never read.
class InjectedMono : public Behaviour {
public:
    using InjectionSelf = InjectedMono;
    using InjectionBase = void;

    // Runs OnSyncAfterStart, then starts OnSyncLastCallRoutine if the object is active in the hierarchy.
    void OnSyncStartInternal();

    // The marked fields and methods of this object's class (see HOLDOUT_INJECTED).
    virtual const InjectionPlan& GetInjectionPlan() const;
    // Lets a field typed with a class its table could only forward-declare receive this behaviour.
    virtual bool AssignExactSelf(const void* typeKey, void* refSlot);

    static void DescribeInjection(InjectionTable<InjectedMono>& table);
    template <typename Table> static void HoldoutDescribeOwnInjection(Table& table) { DescribeInjection(table); }

protected:
    // The wake step: injection, subscription and start scheduling. A subclass that needs Awake calls this first.
    void Awake() override;
    // The destroy step: removes the marked subscriptions.
    void OnDestroy() override;

    virtual void OnSyncStart() {}
    virtual void OnSyncAfterStart() {}
    // Waits one frame and ends unless overridden.
    virtual Routine OnSyncLastCallRoutine();

    Ref<SignalBus> _signalBus;
    Ref<SceneProgression> _sceneProgression;

private:
    friend class MonoDI;
};

} // namespace holdout

// Declares the injection table of `Self`, whose base is `Base` (an InjectedMono or one of its subclasses).
// Ends in private access, as a class body starts.
#define HOLDOUT_INJECTED(Self, Base)                                                                                   \
public:                                                                                                                \
    using InjectionSelf = Self;                                                                                        \
    using InjectionBase = Base;                                                                                        \
    const ::holdout::InjectionPlan& GetInjectionPlan() const override {                                                \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Self>,                                      \
                      "HOLDOUT_INJECTED must name the class it is written in");                                        \
        static_assert(std::is_base_of_v<Base, Self> && !std::is_same_v<Base, Self>,                                    \
                      "HOLDOUT_INJECTED(Self, Base): Base must be a base class of Self");                              \
        return ::holdout::InjectionPlanOf<Self>();                                                                     \
    }                                                                                                                  \
    bool AssignExactSelf(const void* typeKey, void* refSlot) override {                                                \
        return ::holdout::detail::AssignExactSelf<Self>(*this, typeKey, refSlot);                                      \
    }                                                                                                                  \
    template <typename HoldoutTable> static void HoldoutDescribeOwnInjection(HoldoutTable& table) {                    \
        if constexpr (requires { Self::DescribeInjection(table); }) {                                                  \
            Self::DescribeInjection(table);                                                                            \
        }                                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
private:
