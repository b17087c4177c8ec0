#pragma once

// The order of one engine frame. Engine::Step follows it exactly and tests/engine/core/FrameOrderTest
// checks it; anything that changes the order changes this file first.
//
//  1. Input        every input source feeds the Input state (on top of anything fed since the last
//                  frame), then the
//                  systems in phase Input route it (the UI's pointer events, the joystick)
//  2. Starts       Start of behaviours that woke since the last frame and are active and enabled
//  3. Fixed ticks  game time is accumulated; for each whole fixed step (0.02 s):
//                    a. Start of behaviours woken during the previous tick
//                    b. FixedUpdate of every started, active and enabled behaviour
//                    c. physics step                     (systems in phase Physics)
//                    d. contact callbacks                (systems in phase Contacts)
//                    e. routines waiting for a fixed tick
//  4. Starts       again, for behaviours woken by fixed ticks
//  5. Update       every started, active and enabled behaviour
//  6. Routines     time, frame and predicate waits that are over
//  7. Navigation   crowd agents move                    (systems in phase Navigation)
//  8. Animation    state machines advance, clip events  (systems in phase Animation)
//  9. Tweens       (systems in phase Tweens)
// 10. LateUpdate   every started, active and enabled behaviour
// 11. Destroys     deferred and delayed destroys, OnDisable then OnDestroy
// 12. Scene change a requested scene load replaces the active scene
// 13. Render       (systems in phase Render; none in headless mode)
// 14. Input edges  cleared (Input::BeginFrame), so the next frame sees only its own presses

namespace holdout {

enum class FramePhase { Input, Physics, Contacts, Navigation, Animation, Tweens, Render };

inline constexpr int FramePhaseCount = 7;

} // namespace holdout
