/*
 * Carries a scene's objects and behaviours from registration through waking and ticking to
 * deferred freeing. _objects owns the objects, _roots and the transforms' child lists hold
 * hierarchy order, and _behaviours holds tick order. A behaviour passes through
 * OnComponentAttached, Activate and RunPendingStarts before ForEachTicking calls it. Destroy
 * merely queues; ProcessDestroys sends the last callbacks, frees memory and closes gaps in
 * _behaviours, so it must not run inside a tick walk. Callbacks can change the scene, so state
 * flags are set before the call they announce.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace holdout {
namespace {

// Every callback into game code is guarded: one failing behaviour is logged and the frame goes on.
template <typename F> void Guarded(Behaviour& b, const char* what, F&& call) {
    // Callers set flags such as _awoken or _started before coming here and nothing rolls them
    // back, so a callback that throws counts as delivered and is not retried.
    try {
        call();
    } catch (...) {
        Log::Exception(fmt::format("{} of {} on '{}'", what, b.TypeName(), b.GetGameObject().Name()),
                       std::current_exception());
    }
}

// Pre-order walk, inactive objects included: A with children B (holding C) and D gives A, B, C, D.
// DestroyNow relies on this, since the reverse, D, C, B, A, puts children before parents.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        CollectSubtree(child->GetGameObject(), out);
    }
}

// Returns a copy, so a callback that adds components does not disturb the caller's loop. The
// pointers are raw; callers that wake or sleep behaviours wrap them in Ref first.
std::vector<Behaviour*> BehavioursOf(const GameObject& object) {
    std::vector<Behaviour*> out;
    for (const auto& c : object.Components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            out.push_back(b);
        }
    }
    return out;
}

} // namespace

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : _engine(&engine), _buildIndex(buildIndex), _name(std::move(name)) {}

// With _behaviours emptied first, UnregisterBehaviour finds no matching slot and does nothing
// while the objects are freed.
Scene::~Scene() {
    // Objects are normally gone through Unload; whatever is left is freed without callbacks.
    _unloading = true;
    _behaviours.clear();
    _roots.clear();
    _objects.clear();
}

GameObject& Scene::NewObject(std::string name, Transform* parent, bool constructing) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    // Must be set before Reparent below, whose OnActiveChanged would otherwise treat the object as
    // live.
    object._constructing = constructing;
    object._sceneIndex = _objects.size();
    _objects.push_back(std::move(owned));
    // Each object starts as a root, because Reparent expects a transform without a parent to be
    // listed in _roots and removes it from there.
    _roots.push_back(&object.GetTransform());
    if (parent) {
        Reparent(object.GetTransform(), parent);
    }
    std::vector<GameObject*> changed;
    // Reparent has already done this for a parented object; a root gets its first active flag
    // here. The list of changes is dropped, as a new object has no behaviours to tell.
    RefreshHierarchyFlags(object, changed);
    return object;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

GameObject& Scene::CreateUnderConstruction(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

void Scene::FinishConstruction(const std::vector<GameObject*>& builtRoots) {
    std::vector<GameObject*> all;
    for (GameObject* root : builtRoots) {
        CollectSubtree(*root, all);
    }
    // The flag is cleared on the whole set before anything wakes, so an Awake that enables or
    // reparents another built object finds it live rather than still silent.
    for (GameObject* object : all) {
        object->_constructing = false;
    }
    for (GameObject* object : all) {
        std::vector<GameObject*> changed;
        RefreshHierarchyFlags(*object, changed);
    }
    // Wake in hierarchy order; each behaviour's Awake and OnEnable run together, as objects load.
    std::vector<Ref<GameObject>> order(all.begin(), all.end());
    for (const Ref<GameObject>& ref : order) {
        GameObject* object = ref.Get();
        // Checked at each object's turn, since an earlier Awake may have deactivated it or asked
        // for its destruction. An inactive object is left for OnActiveChanged to wake later.
        if (!object || !object->ActiveInHierarchy() || object->_destroyRequested) {
            continue;
        }
        std::vector<Ref<Behaviour>> behaviours;
        for (Behaviour* b : BehavioursOf(*object)) {
            behaviours.emplace_back(b);
        }
        for (const Ref<Behaviour>& b : behaviours) {
            if (b && object->ActiveInHierarchy()) {
                Activate(*b);
            }
        }
    }
}

void Scene::OnComponentAttached(GameObject& owner, Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) {
        return;
    }
    // Registration happens even for silent or inactive owners, so tick order follows attachment
    // order, not the order of waking.
    b->_tickIndex = _behaviours.size();
    _behaviours.push_back(b);
    // The newest behaviour is last in tick order, so a current list only grows at its end.
    for (TickList& list : _tickLists) {
        if (!list.stale) {
            list.entries.push_back(b->_tickIndex);
        }
    }
    if (!owner._constructing && owner.ActiveInHierarchy() && !_unloading) {
        Activate(*b);
    }
}

// Safe to repeat: the flags let Awake run once and OnEnable once per enabled spell. A disabled
// behaviour on an active object still gets Awake, but no OnEnable.
void Scene::Activate(Behaviour& b) {
    Ref<Behaviour> alive(&b);
    if (!b._awoken) {
        b._awoken = true;
        _pendingStart.emplace_back(&b);
        Guarded(b, "Awake", [&] { b.Awake(); });
    }
    // Everything is tested again because Awake may have disabled the behaviour, deactivated its
    // object or caused it to be freed.
    if (alive && b._enabled && !b._enableNotified && b.GetGameObject().ActiveInHierarchy()) {
        b._enableNotified = true;
        Guarded(b, "OnEnable", [&] { b.OnEnable(); });
    }
}

void Scene::Deactivate(Behaviour& b) {
    b.StopAllRoutines();
    // OnDisable is sent only to balance an earlier OnEnable, so a behaviour that was never enabled
    // gets neither.
    if (b._enableNotified) {
        b._enableNotified = false;
        Guarded(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void Scene::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    if (b._enabled == enabled) {
        return;
    }
    b._enabled = enabled;
    // Before Awake only the stored flag matters; Activate reads it when the behaviour wakes.
    // Unlike Deactivate, this method does not call StopAllRoutines.
    if (b.GetGameObject()._constructing || !b._awoken) {
        return;
    }
    if (enabled && b.GetGameObject().ActiveInHierarchy() && !b._enableNotified) {
        b._enableNotified = true;
        Guarded(b, "OnEnable", [&] { b.OnEnable(); });
    } else if (!enabled && b._enableNotified) {
        b._enableNotified = false;
        Guarded(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

// Recomputes flags from the top down, so each child reads its parent's fresh value, and sends no
// callbacks. If a parent is switched off, a child with _activeSelf true is recorded as changed,
// while a child already off by itself is not.
void Scene::RefreshHierarchyFlags(GameObject& object, std::vector<GameObject*>& changed) {
    const Transform* parent = object.GetTransform().Parent();
    const bool parentActive = parent == nullptr || parent->GetGameObject()._activeInHierarchy;
    const bool now = object._activeSelf && parentActive;
    if (now != object._activeInHierarchy) {
        object._activeInHierarchy = now;
        changed.push_back(&object);
    }
    for (Transform* child : object.GetTransform().Children()) {
        RefreshHierarchyFlags(child->GetGameObject(), changed);
    }
}

void Scene::OnActiveChanged(GameObject& object) {
    std::vector<GameObject*> changedRaw;
    RefreshHierarchyFlags(object, changedRaw);
    // The flags are already right at this point; objects under construction get their callbacks
    // from FinishConstruction instead.
    if (object._constructing || _unloading) {
        return;
    }
    // Callbacks start only after the whole subtree has its new flags, so none of them sees a
    // half-updated tree.
    std::vector<Ref<GameObject>> changed(changedRaw.begin(), changedRaw.end());
    for (const Ref<GameObject>& ref : changed) {
        GameObject* go = ref.Get();
        if (!go || go->_constructing) {
            continue;
        }
        std::vector<Ref<Behaviour>> behaviours;
        for (Behaviour* b : BehavioursOf(*go)) {
            behaviours.emplace_back(b);
        }
        for (const Ref<Behaviour>& b : behaviours) {
            if (!b) {
                continue;
            }
            // A callback earlier in this walk may have flipped the object again; act on how it stands now.
            if (go->ActiveInHierarchy()) {
                Activate(*b);
            } else {
                Deactivate(*b);
            }
        }
    }
}

void Scene::Reparent(Transform& child, Transform* parent) {
    // Each scene frees its own objects; a child under another scene's object would outlive its parent.
    HOLDOUT_ASSERT(parent == nullptr || &parent->GetGameObject().GetScene() == this,
                   "an object was parented under an object of another scene");
    // A transform is listed either in its parent's _children or in _roots. It is removed from one
    // and appended at the end of the other, so reparenting under the same parent makes it the last
    // sibling.
    if (child._parent) {
        child.DetachFromParent();
    } else {
        _roots.erase(std::remove(_roots.begin(), _roots.end(), &child), _roots.end());
    }
    if (parent) {
        child._parent = parent;
        parent->_children.push_back(&child);
    } else {
        _roots.push_back(&child);
    }
    child.MarkWorldStale();
    // The new parent may differ in active state from the old one, so moving an object can wake it
    // or put it to sleep.
    OnActiveChanged(child.GetGameObject());
}

int Scene::RootIndex(const Transform& t) const {
    auto it = std::find(_roots.begin(), _roots.end(), &t);
    return it == _roots.end() ? -1 : static_cast<int>(it - _roots.begin());
}

// For "Canvas/Panel/Play" the slash is at 6, so the root name is "Canvas" and "Panel/Play" is
// searched below it. Roots may share a name: if the rest is not found under one, the next is
// tried.
GameObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Transform* root : _roots) {
        if (root->GetGameObject().Name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return &root->GetGameObject();
        }
        if (Transform* found = root->Find(path.substr(slash + 1))) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

// Collects every match to return the first in hierarchy order, so it costs as much as the full
// search; null when there is none.
GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> objects;
    for (Transform* root : _roots) {
        std::vector<GameObject*> subtree;
        CollectSubtree(root->GetGameObject(), subtree);
        for (GameObject* go : subtree) {
            if (go->ActiveInHierarchy() && go->CompareTag(tag) && !go->_destroyRequested) {
                objects.push_back(go);
            }
        }
    }
    return objects;
}

void Scene::Destroy(GameObject& object) {
    // Repeated requests queue the object once. Its children are not marked until DestroyNow runs.
    if (object._destroyRequested) {
        return;
    }
    object._destroyRequested = true;
    _destroyQueue.emplace_back(&object);
}

void Scene::Destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds <= 0.0) {
        Destroy(object);
        return;
    }
    // Due time is on the scaled game clock: a delay of 2.5 requested at 10.0 falls due at 12.5.
    // The object is not marked as destroyed meanwhile, so tag searches still find it.
    _delayedDestroys.push_back({_engine->GetTime().TimeSinceStart() + delaySeconds, Ref<GameObject>(&object)});
}

void Scene::Destroy(Component& component) {
    if (component._destroyRequested) {
        return;
    }
    component._destroyRequested = true;
    _componentDestroyQueue.emplace_back(&component);
}

void Scene::RunPendingStarts() {
    // Behaviours that are disabled stay pending and start on the first frame they are enabled.
    std::vector<Ref<Behaviour>> pending;
    // Swapping empties the member list, so behaviours woken by a Start land in the new list and
    // wait for the next call.
    pending.swap(_pendingStart);
    for (Ref<Behaviour>& ref : pending) {
        Behaviour* b = ref.Get();
        if (!b || b->_started) {
            continue;
        }
        if (!b->IsActiveAndEnabled() || b->_destroyRequested) {
            _pendingStart.push_back(std::move(ref));
            continue;
        }
        b->_started = true;
        Guarded(*b, "Start", [&] { b->Start(); });
    }
}

void Scene::RebuildTickList(Behaviour::TickPhase phase) {
    TickList& list = _tickLists[static_cast<size_t>(phase)];
    list.entries.clear();
    const unsigned char bit = Behaviour::TickBit(phase);
    // Ascending indexes keep the list in tick order, and later additions are appended with higher
    // ones.
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        if (const Behaviour* b = _behaviours[i]; b != nullptr && (b->_withoutTick & bit) == 0) {
            list.entries.push_back(i);
        }
    }
    list.stale = false;
}

template <typename F> void Scene::ForEachTicking(Behaviour::TickPhase phase, F&& call, const char* what) {
    TickList& list = _tickLists[static_cast<size_t>(phase)];
    if (list.stale) {
        RebuildTickList(phase);
    }
    const unsigned char bit = Behaviour::TickBit(phase);
    // Behaviours added during the walk are not started yet and so are skipped until next frame.
    const size_t count = list.entries.size();
    // Indexes are used instead of iterators because a callback may attach a behaviour, which can
    // reallocate both vectors.
    for (size_t i = 0; i < count; ++i) {
        HOLDOUT_ASSERT(list.entries[i] < _behaviours.size(), "a tick list outlived the compaction it missed");
        Behaviour* b = _behaviours[list.entries[i]];
        // _enableNotified stands for awake, enabled and active together, so one flag replaces
        // walking up the hierarchy.
        if (b && b->_started && b->_enableNotified && !b->_destroyRequested) {
            Guarded(*b, what, [&] { call(*b); });
            // The call reached the empty base body: this type never needs the call again.
            if ((b->_withoutTick & bit) != 0) {
                // Only marked, not erased, so positions stay put during this walk; the next one
                // rebuilds the list without the entry.
                list.stale = true;
            }
        }
    }
}

void Scene::FixedUpdate() {
    ForEachTicking(
        Behaviour::TickPhase::Fixed, [](Behaviour& b) { b.FixedUpdate(); }, "FixedUpdate");
}
void Scene::Update() {
    ForEachTicking(
        Behaviour::TickPhase::Frame, [](Behaviour& b) { b.Update(); }, "Update");
}
void Scene::LateUpdate() {
    ForEachTicking(
        Behaviour::TickPhase::Late, [](Behaviour& b) { b.LateUpdate(); }, "LateUpdate");
}

void Scene::ApplicationPause(bool paused) {
    // Goes over _behaviours directly, so it also reaches behaviours that have not started. Those
    // added by a callback lie past the saved count and are not told.
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_awoken && b->_enableNotified) {
            Guarded(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
        }
    }
}

void Scene::ProcessDestroys() {
    const double now = _engine->GetTime().TimeSinceStart();
    for (auto it = _delayedDestroys.begin(); it != _delayedDestroys.end();) {
        if (!it->object) {
            // The small tolerance absorbs rounding in the summed clock: with a due time of 12.5, a
            // clock at 12.49999995 already counts.
            it = _delayedDestroys.erase(it);
        } else if (now + 1e-7 >= it->at) {
            Destroy(*it->object);
            it = _delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; keep going until the queues are dry.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        std::vector<Ref<Component>> components;
        // Each queue is swapped out before its walk because callbacks may append to it; new
        // requests are picked up by the next pass of the outer loop.
        components.swap(_componentDestroyQueue);
        for (const Ref<Component>& c : components) {
            if (c) {
                DestroyComponentNow(*c);
            }
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(_destroyQueue);
        for (const Ref<GameObject>& o : objects) {
            if (o) {
                DestroyNow(*o);
            }
        }
    }
    CompactBehaviours();
}

void Scene::UnregisterBehaviour(Behaviour& b) {
    // The slot is nulled rather than erased, so other behaviours' _tickIndex and the tick list
    // entries stay valid until compaction. A second call finds null there and changes nothing.
    if (b._tickIndex < _behaviours.size() && _behaviours[b._tickIndex] == &b) {
        _behaviours[b._tickIndex] = nullptr;
        _behavioursDirty = true;
    }
}

void Scene::CompactBehaviours() {
    if (!_behavioursDirty) {
        return;
    }
    // Slots [A, null, C] become [A, C], and C's _tickIndex goes from 2 to 1. A tick list still
    // holding 2 would point past the end, which is why all lists go stale below.
    size_t out = 0;
    for (Behaviour* b : _behaviours) {
        if (b) {
            b->_tickIndex = out;
            _behaviours[out++] = b;
        }
    }
    _behaviours.resize(out);
    _behavioursDirty = false;
    for (TickList& list : _tickLists) {
        list.stale = true;
    }
}

void Scene::DestroyComponentNow(Component& component) {
    GameObject& owner = component.GetGameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        Deactivate(*b);
        if (b->_awoken) {
            Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
        UnregisterBehaviour(*b);
    }
    auto& list = owner._components;
    // Looked up after the callbacks, since they may have changed the owner's component list. The
    // component must not be used once erased.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        list.erase(it);
    }
}

void Scene::DestroyNow(GameObject& object) {
    std::vector<GameObject*> subtreeRaw;
    CollectSubtree(object, subtreeRaw);
    std::vector<Ref<GameObject>> subtree(subtreeRaw.begin(), subtreeRaw.end());
    // Marking the subtree up front turns any Destroy call on these objects from the callbacks
    // below into a no-op.
    for (const Ref<GameObject>& go : subtree) {
        if (go) {
            go->_destroyRequested = true;
        }
    }
    // Disable the whole tree first, then tell each behaviour it is going: OnDestroy may still look at
    // its siblings and children, which exist until everything has been told.
    for (const Ref<GameObject>& go : subtree) {
        if (!go) {
            continue;
        }
        for (Behaviour* b : BehavioursOf(*go)) {
            Deactivate(*b);
        }
    }
    for (const Ref<GameObject>& go : subtree) {
        if (!go) {
            continue;
        }
        for (Behaviour* b : BehavioursOf(*go)) {
            if (b->_awoken) {
                Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
            }
            UnregisterBehaviour(*b);
        }
    }
    // Unlinks the top object from whatever survives, so no living parent or root list keeps a
    // pointer to it.
    if (object.GetTransform().Parent()) {
        object.GetTransform().DetachFromParent();
    } else {
        _roots.erase(std::remove(_roots.begin(), _roots.end(), &object.GetTransform()), _roots.end());
    }
    // Free children before parents so no freed object is ever reached through a parent pointer.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = it->Get();
        if (!go) {
            continue;
        }
        // The children collected in the subtree are already freed, so these pointers must go
        // before the transform is destroyed.
        go->GetTransform()._children.clear();
        const size_t index = go->_sceneIndex;
        HOLDOUT_ASSERT(index < _objects.size() && _objects[index].get() == go,
                       "an object's slot in its scene does not hold it");
        std::unique_ptr<GameObject> owned = std::move(_objects[index]);
        // The last object fills the hole, so removal needs no shifting: taking slot 1 of 5 moves
        // the object in slot 4 to slot 1 and updates its _sceneIndex. _objects therefore does not
        // keep creation order.
        if (index + 1 != _objects.size()) {
            _objects[index] = std::move(_objects.back());
            _objects[index]->_sceneIndex = index;
        }
        _objects.pop_back();
        owned.reset();
    }
}

void Scene::Unload() {
    // Every object is destroyed with its callbacks, roots in order, so services see a tidy end.
    std::vector<Ref<GameObject>> roots;
    for (Transform* root : _roots) {
        roots.emplace_back(&root->GetGameObject());
    }
    for (const Ref<GameObject>& root : roots) {
        if (root) {
            Destroy(*root);
        }
    }
    _delayedDestroys.clear();
    ProcessDestroys();
    // Set only after ProcessDestroys, so IsLoaded is still true while the callbacks run. From here
    // on, OnComponentAttached and OnActiveChanged wake nothing.
    _unloading = true;
    // Anything created by OnDestroy during the unload goes silently.
    _behaviours.clear();
    for (TickList& list : _tickLists) {
        list.entries.clear();
        list.stale = true;
    }
    _pendingStart.clear();
    _roots.clear();
    _objects.clear();
}

} // namespace holdout
