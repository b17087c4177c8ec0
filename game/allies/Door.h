#pragma once

#include <string_view>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Animator;
class Collider;
class ConstructableObject;

// The gate of a fence: it opens for the hero and closes behind them, and while it is open a built
// gate lets the hero through its blocking collider. Zombies and everything else stay outside.
//
// Its contacts come from a trigger collider on the same object.
class Door : public InjectedMono {
    HOLDOUT_INJECTED(Door, InjectedMono)

public:
    static constexpr std::string_view OpenTrigger = "Open";
    static constexpr std::string_view CloseTrigger = "Close";
    // The hero's object carries this tag.
    static constexpr std::string_view HeroTag = "Player";

    static void DescribeInjection(InjectionTable<Door>& t);
    static void Describe(TypeBuilder<Door>& t);

    bool IsOpen() const { return _isOpen; }

    // Whether a collider is one the gate opens for: a solid (non-trigger) collider of the hero.
    static bool OpensFor(const Collider& other);

    // Editor values, for gates built in code.
    void SetAnimator(Ref<Animator> animator) { _animator = animator; }
    void SetBoxCollider(Ref<Collider> collider) { _boxCollider = collider; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void SetOpen(bool open);

    bool _isOpen = false;
    Ref<Animator> _animator;
    Ref<ConstructableObject> _constructable;
    Ref<Collider> _boxCollider;
};

} // namespace holdout
