#include "game/allies/Door.h"

#include "engine/animation/Animator.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/allies/ConstructableObject.h"

namespace holdout {

void Door::DescribeInjection(InjectionTable<Door>& t) {
    t.Get(&Door::_constructable);
}

void Door::Describe(TypeBuilder<Door>& t) {
    t.Field("_animator", &Door::_animator);
    t.Field("_boxCollider", &Door::_boxCollider);
}

bool Door::OpensFor(const Collider& other) {
    // The hero is known by its object's tag until the hero's own class is there to look for.
    return !other.IsTrigger() && other.GetGameObject().CompareTag(HeroTag);
}

void Door::OnTriggerEnter(Collider& other) {
    if (OpensFor(other)) {
        SetOpen(true);
    }
}

void Door::OnTriggerExit(Collider& other) {
    if (OpensFor(other)) {
        SetOpen(false);
    }
}

void Door::SetOpen(bool open) {
    _isOpen = open;
    if (Animator* animator = _animator.Get()) {
        animator->SetTrigger(open ? OpenTrigger : CloseTrigger);
    }
    // An unbuilt gate has its collider off already, and building it later keeps it off while open.
    const ConstructableObject* constructable = _constructable.Get();
    Collider* gateway = _boxCollider.Get();
    if (constructable != nullptr && constructable->Constructed() && gateway != nullptr) {
        gateway->SetEnabled(!open);
    }
}

} // namespace holdout
