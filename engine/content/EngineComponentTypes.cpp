/*
 * Tells the content loader which engine types exist, under which names, and how their values are
 * read and written. Two registries are filled, one for components and one for assets, and
 * ContentParser is given both, so these functions must run before any content is parsed. UI and
 * camera types are described here property by property, each as a content name, a getter and a
 * setter, with limits where a value has them. The remaining types are registered by name alone,
 * apart from the animator, which also gets a check that needs the finished registry.
 */
#include "engine/content/EngineComponentTypes.h"

#include "engine/animation/AimConstraint.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraFollow.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineEnumNames.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/ShapeRenderer.h"
#include "engine/visual/TrailRenderer.h"
#include "engine/visual/WorldBar.h"
#include "engine/visual/WorldLabel.h"

namespace holdout {

// The engine types expose their editor values through setters, so they are described from here.
void RegisterEngineComponents(ComponentRegistry& registry) {
    // The quoted strings are what content files use, and the member pointers tie them to the C++
    // side. Renaming a getter or setter therefore only changes this call, while changing a string
    // breaks content that already uses it.
    registry.Register<Camera>("Camera", [](TypeBuilder<Camera>& t) {
        // The limits keep clear of 0 and 180 degrees, where a perspective projection degenerates.
        t.Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView).Range(1.0, 179.0);
        t.Property("nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane).Min(0.0);
        t.Property("farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane).Min(0.0);
    });

    // None of these properties carries a limit, so as far as this description goes offsets and
    // sizes may be negative and anchors may lie outside 0 to 1.
    registry.Register<RectTransform>("RectTransform", [](TypeBuilder<RectTransform>& t) {
        t.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
        t.Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
        t.Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
        t.Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
        t.Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
    });

    registry.Register<Canvas>("Canvas", [](TypeBuilder<Canvas>& t) {
        t.Property("sortOrder", &Canvas::SortOrder, &Canvas::SetSortOrder);
        // An enum property depends on the EnumNames specialisation in EngineEnumNames.h, which has
        // to be visible here. EnumFromName turns a name into its position in that list, so
        // "ScaleWithScreenSize" gives value 1. The getter has the Get prefix because
        // Canvas::ScaleMode is already the enum type.
        t.Property("scaleMode", &Canvas::GetScaleMode, &Canvas::SetScaleMode);
        t.Property("referenceResolution", &Canvas::ReferenceResolution, &Canvas::SetReferenceResolution);
        t.Property("matchWidthOrHeight", &Canvas::MatchWidthOrHeight, &Canvas::SetMatchWidthOrHeight).Range(0.0, 1.0);
        t.Property("constantScale", &Canvas::ConstantScale, &Canvas::SetConstantScale).Min(0.0);
        t.Property("worldCamera", &Canvas::WorldCamera, &Canvas::SetWorldCamera);
    });

    registry.Register<CanvasGroup>("CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
        t.Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha).Range(0.0, 1.0);
        t.Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable);
        t.Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
        t.Property("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
    });

    registry.Register<Image>("Image", [](TypeBuilder<Image>& t) {
        t.Property("color", &Image::GetColor, &Image::SetColor);
        t.Property("picture", &Image::Picture, &Image::SetPicture);
        t.Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect);
        t.Property("raycastTarget", &Image::RaycastTarget, &Image::SetRaycastTarget);
        // The names follow value order, so "Radial360" is value 3. Reordering the enum without
        // reordering its names would silently give existing content a different fill.
        t.Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod);
        t.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount).Range(0.0, 1.0);
        // Bounded as a number rather than chosen by name as fillMethod is: 3 is the upper limit
        // and 4 lies outside it.
        t.Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin).Range(0.0, 3.0);
        t.Property("fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise);
    });

    registry.Register<Text>("Text", [](TypeBuilder<Text>& t) {
        // The getter cannot be called plain Text, since inside the class that name belongs to the
        // constructor.
        t.Property("text", &Text::GetText, &Text::SetText);
        t.Property("fontSize", &Text::FontSize, &Text::SetFontSize).Min(0.0);
        t.Property("color", &Text::GetColor, &Text::SetColor);
        // Nine names listed row by row from the top, so "MiddleCenter" is value 4. Matching is
        // exact, and "middleCenter" finds nothing.
        t.Property("alignment", &Text::Alignment, &Text::SetAlignment);
        t.Property("wrap", &Text::Wrap, &Text::SetWrap);
        t.Property("raycastTarget", &Text::RaycastTarget, &Text::SetRaycastTarget);
    });

    registry.Register<Button>("Button", [](TypeBuilder<Button>& t) {
        // Property names belong to the type being built, so this one does not clash with the
        // "interactable" of CanvasGroup.
        t.Property("interactable", &Button::Interactable, &Button::SetInteractable);
        t.Property("normalColor", &Button::NormalColor, &Button::SetNormalColor);
        t.Property("pressedColor", &Button::PressedColor, &Button::SetPressedColor);
        t.Property("disabledColor", &Button::DisabledColor, &Button::SetDisabledColor);
    });

    registry.Register<ScrollRect>("ScrollRect", [](TypeBuilder<ScrollRect>& t) {
        t.Property("content", &ScrollRect::Content, &ScrollRect::SetContent);
        t.Property("viewport", &ScrollRect::Viewport, &ScrollRect::SetViewport);
        t.Property("horizontal", &ScrollRect::Horizontal, &ScrollRect::SetHorizontal);
        t.Property("vertical", &ScrollRect::Vertical, &ScrollRect::SetVertical);
    });

    registry.Register<Joystick>("Joystick", [](TypeBuilder<Joystick>& t) {
        t.Property("handleRange", &Joystick::HandleRange, &Joystick::SetHandleRange).Min(0.0);
        t.Property("keyboardControl", &Joystick::KeyboardControl, &Joystick::SetKeyboardControl);
    });

    // An animator's clip events call operations of the behaviours beside it, which only the finished
    // registry knows; the check runs when content is built, long after every type has registered.
    registry.Register<Animator>("Animator", [&registry](TypeBuilder<Animator>& t) {
        // Describe receives only the builder and has no registry to hand, so the check is added to
        // the same builder afterwards.
        Animator::Describe(t);
        // This inner lambda outlives the call and keeps a reference to the registry, not a copy.
        // The registry must stay alive at the same address until content has been built.
        t.Check(
            [&registry](Animator& animator, BuildContext& context) { return animator.CheckEvents(registry, context); });
    });
    // Without a lambda, this call settles only the type and its content name; nothing about the
    // fields is stated here.
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<AimConstraint>("AimConstraint");

    registry.Register<NavSurface>("NavSurface");
    registry.Register<NavObstacle>("NavObstacle");
    registry.Register<NavAgent>("NavAgent");

    registry.Register<RigidBody>("RigidBody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");

    // How things look: read by the renderer, inert in a headless run.
    registry.Register<CameraFollow>("CameraFollow");
    // Registration does not depend on whether the run is headless, so content that places these
    // types names known components either way.
    registry.Register<RenderSettings>("RenderSettings");
    registry.Register<ShapeRenderer>("ShapeRenderer");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<WorldBar>("WorldBar");
    registry.Register<WorldLabel>("WorldLabel");
}

void RegisterEngineAssets(AssetRegistry& registry) {
    // An animator controller is registered as an asset, apart from the Animator component above,
    // so content declares it by id instead of placing it on an object.
    registry.Register<AnimatorController>("AnimatorController");
}

} // namespace holdout
