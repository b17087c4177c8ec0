/*
 * Turns the frame's pointer state into presses, drags and clicks on canvas elements, and flattens
 * the shown canvases into one ordered node list that hit tests and drawing share. Step acts in the
 * Input phase and takes a single press, kept in _press, through BeginPress, MovePress and
 * EndPress. Collect rebuilds the list on each call, so a hit test sees the hierarchy as it is at
 * that moment; HitTest reads the list backwards, Walk forwards. Canvases, joysticks and pressed
 * elements are held through Ref and checked for null before use, because a click can run game code
 * that destroys them.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace holdout {

namespace {

// A disabled component counts as missing, so callers need only a null check.
template <typename T> T* EnabledOn(const GameObject& go) {
    T* behaviour = go.GetComponent<T>();
    return behaviour != nullptr && behaviour->Enabled() ? behaviour : nullptr;
}

// Where an object sits in the scene, root index first: sorting by it gives hierarchy order.
std::vector<int> HierarchyKey(const GameObject& object) {
    std::vector<int> key;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        key.push_back(t->GetSiblingIndex());
    }
    // The walk starts at the object, so index 2 under a root at 0 is collected as {2, 0} and
    // becomes {0, 2}. Vectors compare lexicographically and a parent's key is a prefix of its
    // children's, so parents sort first.
    std::reverse(key.begin(), key.end());
    return key;
}

// What a press on `hit` goes to: the nearest button or joystick at or above it, and the nearest scroll
// view for drags.
struct Handlers {
    Button* button = nullptr;
    Joystick* joystick = nullptr;
    ScrollRect* scroll = nullptr;
};

// One walk up from the hit object finds both the press handler and the scroll view. A null hit
// gives empty handlers, and a button wins over a joystick on the same object.
Handlers FindHandlers(const GameObject* hit) {
    Handlers handlers;
    bool pressTaken = false;
    for (const Transform* t = hit != nullptr ? &hit->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        // Once a press handler is found, ancestors must not replace it: the innermost one wins.
        if (!pressTaken) {
            handlers.button = EnabledOn<Button>(go);
            handlers.joystick = handlers.button == nullptr ? EnabledOn<Joystick>(go) : nullptr;
            pressTaken = handlers.button != nullptr || handlers.joystick != nullptr;
        }
        if (handlers.scroll == nullptr) {
            handlers.scroll = EnabledOn<ScrollRect>(go);
        }
        if (pressTaken && handlers.scroll != nullptr) {
            break;
        }
    }
    // A joystick keeps its drags to itself, even inside a scroll view.
    if (handlers.joystick != nullptr) {
        handlers.scroll = nullptr;
    }
    return handlers;
}

} // namespace

UiSystem::UiSystem(Engine& engine) : _engine(engine) {}

void UiSystem::OnSceneLoaded(Scene& scene) {
    // Registering skips duplicates, so a canvas or joystick that has already announced itself is
    // not listed twice.
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        RegisterCanvas(*canvas);
    }
    for (Joystick* joystick : scene.FindObjectsOfType<Joystick>()) {
        RegisterJoystick(*joystick);
    }
}

void UiSystem::OnSceneUnloading(Scene& /*scene*/) {
    // The press is dropped without a click or a PointerUp. _wasHeld stays as it is, so a pointer
    // held across the scene change is not taken for a new press.
    _press = {};
    _canvases.clear();
    _joysticks.clear();
    _overUiFrame = -1;
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
    // A canvas listed twice would be drawn and hit-tested twice.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        _canvases.emplace_back(canvas);
    }
}

void UiSystem::RegisterJoystick(Joystick& joystick) {
    // A duplicate would get the keyboard applied twice a frame.
    if (std::find(_joysticks.begin(), _joysticks.end(), &joystick) == _joysticks.end()) {
        _joysticks.emplace_back(joystick);
    }
}

void UiSystem::Step(FramePhase phase, float /*deltaTime*/) {
    if (phase != FramePhase::Input || !_engine.HasActiveScene()) {
        return;
    }
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    std::erase_if(_joysticks, [](const Ref<Joystick>& j) { return !j; });

    const Input& input = _engine.GetInput();
    const Vec2 position = input.PointerPosition();
    // Edges are read from the input's own flags and from the held state as last seen here, so a press fed
    // between two frames (after which the next frame's BeginFrame clears the edge) is still seen.
    const bool held = input.GetPointer();
    const bool wentDown = input.GetPointerDown() || (held && !_wasHeld);
    const bool wentUp = input.GetPointerUp() || (!held && _wasHeld);
    // Must follow both edge tests: stored earlier, it would equal held and hide the edges found by
    // comparing them.
    _wasHeld = held;
    // Answer "over the UI?" for the whole frame before any click can change what is under the pointer. A
    // frame without a press changes nothing here, so the answer is left to be worked out if anyone asks: a
    // hit test walks every shown canvas, and most frames nobody does.
    if (held || wentDown || wentUp) {
        _overUiAtInput = OverUi(position);
        _overUiFrame = _engine.GetTime().FrameCount();
    }
    if (wentDown && wentUp) {
        // With both edges in one frame, the final held state tells which came last.
        if (held) {
            // Released and pressed again within one frame: finish the old press first.
            EndPress(position);
            BeginPress(position);
        } else {
            // A tap shorter than a frame.
            BeginPress(position);
            EndPress(position);
        }
    } else if (wentDown) {
        BeginPress(position);
    } else if (wentUp) {
        EndPress(position);
    } else if (held) {
        MovePress(position);
    }

    for (const Ref<Joystick>& joystick : _joysticks) {
        // The list was pruned before the press was handled, and a click may have destroyed a
        // joystick since, so the reference is checked again.
        if (Joystick* j = joystick.Get(); j != nullptr && j->IsActiveAndEnabled()) {
            j->ApplyKeyboard(input);
        }
    }
}

void UiSystem::BeginPress(Vec2 position) {
    // Only one press exists at a time; an unfinished one ends here without a click.
    CancelPress();
    _press.active = true;
    _press.start = position;
    _press.last = position;
    const Handlers handlers = FindHandlers(HitTest(position));
    // An unusable button still ended the search in FindHandlers, so the press does not pass to a
    // button further up. Its scroll view can still be dragged.
    if (handlers.button != nullptr && handlers.button->IsEffectivelyInteractable()) {
        _press.button = handlers.button;
        handlers.button->_pressed = true;
    }
    if (handlers.joystick != nullptr) {
        _press.joystick = handlers.joystick;
        handlers.joystick->PointerDown(position);
    }
    // Kept even when a button took the press; MovePress decides later whether it turns into a
    // drag.
    _press.scroll = handlers.scroll;
}

void UiSystem::MovePress(Vec2 position) {
    if (!_press.active) {
        return;
    }
    if (Joystick* joystick = _press.joystick.Get()) {
        joystick->Drag(position);
    }
    if (ScrollRect* scroll = _press.scroll.Get(); scroll != nullptr && scroll->IsActiveAndEnabled()) {
        // With the threshold at 10, moving from (100, 100) to (100, 108) is 8 pixels and leaves
        // the button pressed; reaching (100, 112) is 12 and starts the drag.
        if (!_press.dragging && glm::length(position - _press.start) >= _dragThreshold) {
            // The finger is scrolling the list, not tapping the entry it started on.
            _press.dragging = true;
            if (Button* button = _press.button.Get()) {
                button->_pressed = false;
            }
            // Forgetting the button means this press can no longer click, even if the pointer
            // returns to it.
            _press.button.Reset();
            // The first scroll covers the whole distance from the start, 12 pixels in that
            // example, so the content catches up with the pointer. Later moves add only the step
            // since the last position.
            scroll->ScrollBy(position - _press.start);
        } else if (_press.dragging) {
            scroll->ScrollBy(position - _press.last);
        }
    }
    if (Button* button = _press.button.Get()) {
        // Sliding off only clears the pressed look. The button stays in _press, so sliding back
        // restores it.
        button->_pressed = button->IsEffectivelyInteractable() && IsOverButton(position, *button);
    }
    // Updated last because the scroll step above is measured from the old value. CancelPress also
    // hands it to the joystick.
    _press.last = position;
}

void UiSystem::EndPress(Vec2 position) {
    if (!_press.active) {
        return;
    }
    // Handles the release position as a move first, so a jump past the threshold in the final
    // frame scrolls instead of clicking.
    MovePress(position);
    // _press is emptied before any callback runs, so code called from Click finds no press in
    // progress; the rest works on the local copy.
    Press press = std::exchange(_press, {});
    if (Joystick* joystick = press.joystick.Get()) {
        joystick->PointerUp(position);
    }
    if (Button* button = press.button.Get()) {
        button->_pressed = false;
        if (button->IsEffectivelyInteractable() && IsOverButton(position, *button)) {
            // Nothing touches the button after this call, as its handler may destroy it.
            button->Click();
        }
    }
}

// Ends the press without a click. The joystick is released at the last known position, and with no
// press under way the references are empty and nothing happens.
void UiSystem::CancelPress() {
    Press press = std::exchange(_press, {});
    if (Joystick* joystick = press.joystick.Get()) {
        joystick->PointerUp(press.last);
    }
    if (Button* button = press.button.Get()) {
        button->_pressed = false;
    }
}

// Repeats the full hit test and handler search rather than checking the button's rect. A hit on
// the button's label therefore counts, while a panel covering the button does not.
bool UiSystem::IsOverButton(Vec2 position, const Button& button) const {
    return FindHandlers(HitTest(position)).button == &button;
}

std::vector<Canvas*> UiSystem::ShownCanvases() const {
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (canvas != nullptr && canvas->IsShown() && !canvas->GetGameObject().IsDestroyRequested()) {
            // The key is built once per canvas here instead of in every comparison of the sort.
            entries.push_back({canvas, HierarchyKey(canvas->GetGameObject())});
        }
    }
    // Bottom layer first. Canvases with order 0 and key {2}, order 5 and key {1}, order 0 and key
    // {0} come out as {0}, {2}, {1}.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->SortOrder() != b.canvas->SortOrder()) {
            return a.canvas->SortOrder() < b.canvas->SortOrder();
        }
        return a.key < b.key;
    });
    std::vector<Canvas*> canvases;
    canvases.reserve(entries.size());
    for (const Entry& e : entries) {
        canvases.push_back(e.canvas);
    }
    return canvases;
}

std::vector<UiSystem::Node> UiSystem::Collect() const {
    std::vector<Node> nodes;
    for (Canvas* canvas : ShownCanvases()) {
        CollectCanvas(*canvas, nodes);
    }
    return nodes;
}

// Appends the canvas's nodes to `out`. Each stack frame carries what a child inherits from its
// parent: coordinate space, clip and group state.
void UiSystem::CollectCanvas(Canvas& canvas, std::vector<Node>& out) const {
    struct Frame {
        GameObject* object;
        RectTransform::Space space;
        std::optional<Rect> clip;
        CanvasGroup::State group;
    };
    GameObject& root = canvas.GetGameObject();
    const Transform* parent = root.GetTransform().Parent();
    // The walk starts at the canvas object, so groups above it have to be gathered beforehand.
    // Those on the canvas object itself are applied in the loop.
    const CanvasGroup::State above =
        parent != nullptr ? CanvasGroup::Effective(parent->GetGameObject()) : CanvasGroup::State{};
    const float scale = canvas.ScaleFactor();

    // Depth first, parents before children, children in order: the draw order.
    std::vector<Frame> stack{{&root, RectTransform::CanvasSpace(canvas), std::nullopt, above}};
    while (!stack.empty()) {
        Frame frame = stack.back();
        stack.pop_back();
        GameObject& go = *frame.object;
        // Children are pushed only at the end of the loop body, so a continue here drops the whole
        // subtree.
        if (!go.ActiveInHierarchy() || go.IsDestroyRequested()) {
            continue;
        }
        // A canvas inside this one is a layer of its own.
        if (&go != &root && go.GetComponent<Canvas>() != nullptr) {
            continue;
        }
        if (&go != &root) {
            // An object without a RectTransform passes its parent's space on unchanged.
            if (const auto* rect = go.GetComponent<RectTransform>()) {
                frame.space = rect->ChildOf(frame.space);
            }
        }
        // Applied before the node is recorded, so a group affects its own object as well as the
        // children.
        for (const CanvasGroup* group : go.GetComponents<CanvasGroup>()) {
            frame.group = group->Apply(frame.group);
        }
        // Uses the inherited clip: a scroll view is not cut by its own viewport, only by those
        // above it.
        out.push_back({&go, frame.space.ScreenRect(), frame.clip, frame.group, scale, canvas.SortOrder()});

        std::optional<Rect> childClip = frame.clip;
        if (const auto* scroll = EnabledOn<ScrollRect>(go)) {
            const Rect viewport = scroll->ViewportRect();
            // Nested scroll views show only their overlap: an outer viewport spanning y 0..100 and
            // an inner one spanning 50..200 leave 50..100.
            childClip = childClip ? Rect::Intersect(*childClip, viewport) : viewport;
        }
        const auto& children = go.GetTransform().Children();
        // The stack pops the last entry first, so children go on in reverse. For A then B, B is
        // pushed before A, and A with all its descendants is recorded before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back({&(*it)->GetGameObject(), frame.space, childClip, frame.group});
        }
    }
}

// A node refused here does not block the pointer; HitTest goes on to what lies beneath it.
bool UiSystem::TakesPointer(const Node& node) {
    if (node.group.alpha <= 0.0f || !node.group.blocksRaycasts) {
        return false;
    }
    const GameObject& go = *node.object;
    const auto* image = go.GetComponent<Image>();
    const auto* text = go.GetComponent<Text>();
    return (image != nullptr && image->RaycastTarget()) || (text != nullptr && text->RaycastTarget()) ||
           EnabledOn<Button>(go) != nullptr || EnabledOn<Joystick>(go) != nullptr ||
           EnabledOn<ScrollRect>(go) != nullptr;
}

GameObject* UiSystem::HitTest(Vec2 screen) const {
    const std::vector<Node> nodes = Collect();
    // The last node drawn is the topmost, so the first match from the end wins. The clip test
    // keeps entries scrolled out of view from being hit.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (it->rect.Contains(screen) && (!it->clip || it->clip->Contains(screen)) && TakesPointer(*it)) {
            return it->object;
        }
    }
    return nullptr;
}

bool UiSystem::OverUi(Vec2 screen) const {
    const GameObject* hit = HitTest(screen);
    // Only the hit object itself is checked for a joystick; a child of the joystick that takes the
    // pointer counts as UI.
    return hit != nullptr && EnabledOn<Joystick>(*hit) == nullptr;
}

bool UiSystem::IsPointerOverUI() const {
    // The stored answer counts only inside the frame it was made in. When it is absent or false, a
    // fresh hit test decides.
    const bool sameFrame = _engine.InFrame() && _overUiFrame == _engine.GetTime().FrameCount();
    return (sameFrame && _overUiAtInput) || OverUi(_engine.GetInput().PointerPosition());
}

bool UiSystem::IsPointerOver(const GameObject& object) const {
    const GameObject* hit = HitTest(_engine.GetInput().PointerPosition());
    return hit != nullptr && (hit == &object || hit->GetTransform().IsChildOf(object.GetTransform()));
}

bool UiSystem::PressButton(std::string_view path) {
    if (!_engine.HasActiveScene()) {
        return false;
    }
    GameObject* go = _engine.GetActiveScene().Find(path);
    Button* button = go != nullptr ? go->GetComponent<Button>() : nullptr;
    if (button == nullptr || !button->IsEffectivelyInteractable()) {
        return false;
    }
    // Clicks directly, with no hit test and no change to _press, so a button covered by another
    // element is clicked too.
    button->Click();
    return true;
}

std::optional<std::string> UiSystem::ReadLabel(std::string_view path) const {
    if (!_engine.HasActiveScene()) {
        return std::nullopt;
    }
    const GameObject* go = _engine.GetActiveScene().Find(path);
    if (go == nullptr || !go->ActiveInHierarchy()) {
        return std::nullopt;
    }
    const auto* text = go->GetComponent<Text>();
    // A label with empty text gives an empty string, distinct from the nullopt for a missing or
    // hidden one.
    return text != nullptr ? std::optional<std::string>(text->GetText()) : std::nullopt;
}

void UiSystem::Walk(const std::function<void(const UiDrawItem&)>& visit) const {
    // The list is complete before the first visit, and each item passed on is a temporary that
    // lasts only for that call.
    for (const Node& node : Collect()) {
        if (node.group.alpha <= 0.0f) {
            continue;
        }
        // Skips elements scrolled fully out of view.
        if (node.clip && Rect::Intersect(*node.clip, node.rect).IsEmpty()) {
            continue;
        }
        const GameObject& go = *node.object;
        UiDrawItem item;
        item.image = go.GetComponent<Image>();
        item.text = go.GetComponent<Text>();
        item.button = EnabledOn<Button>(go);
        item.joystick = EnabledOn<Joystick>(go);
        // Plain containers and bare scroll views have nothing to draw.
        if (item.image == nullptr && item.text == nullptr && item.button == nullptr && item.joystick == nullptr) {
            continue;
        }
        item.object = &go;
        item.rect = node.rect;
        item.clip = node.clip;
        item.alpha = node.group.alpha;
        item.scale = node.scale;
        item.sortOrder = node.sortOrder;
        visit(item);
    }
}

} // namespace holdout
