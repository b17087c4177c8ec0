/*
 * Checks that cached world matrices never go stale. Two identical chains of transforms get the
 * same changes, but one has all its matrices read beforehand so that outdated values would be in
 * place; both must then give the same results. Each kind of change, from setting a position to
 * reparenting, runs in an engine of its own, so none builds on another.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace holdout {
namespace {

// A root, a child and a grandchild, each a little moved, turned and scaled, and a second root to
// reparent onto.
struct Chain {
    // Pointers into the scene, not owned; they are valid as long as the engine that holds the
    // scene.
    Transform* root;
    Transform* child;
    Transform* grandchild;
    Transform* other;
};

// Can be called more than once on a scene, because the chain is followed by pointer and the
// repeated object names are never looked up. The root's turn and scale make a child's world
// position differ from its local one, so a missed update of an ancestor shows up in the result.
Chain BuildChain(Scene& scene) {
    Chain c{};
    c.root = &scene.CreateGameObject("Root").GetTransform();
    c.child = &scene.CreateGameObject("Child", c.root).GetTransform();
    c.grandchild = &scene.CreateGameObject("Grandchild", c.child).GetTransform();
    c.other = &scene.CreateGameObject("Other").GetTransform();
    c.root->SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
    c.root->SetLocalEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
    c.root->SetLocalScale(Vec3(2.0f));
    c.child->SetLocalPosition(Vec3(0.5f, 0.0f, -1.0f));
    c.child->SetLocalEulerAngles(Vec3(10.0f, 0.0f, 5.0f));
    c.grandchild->SetLocalPosition(Vec3(0.0f, 1.0f, 0.25f));
    c.other->SetLocalPosition(Vec3(-4.0f, 0.0f, 7.0f));
    c.other->SetLocalEulerAngles(Vec3(0.0f, -70.0f, 0.0f));
    return c;
}

// Called for its side effect: reading is what makes a transform keep its world matrix. The values
// themselves are discarded.
void ReadAll(const Chain& c) {
    for (const Transform* t : {c.root, c.child, c.grandchild, c.other}) {
        (void)t->Position();
        (void)t->LocalToWorldMatrix();
    }
}

// A change to apply to either chain, with the name that a failure message shows.
struct Move {
    std::string name;
    std::function<void(Chain&)> apply;
};

// World matrices are kept between reads: a chain whose matrices were read before every change must
// end where an identical chain that was never read ends, bit for bit, whatever moved it.
TEST(TransformTest, KeptWorldMatricesFollowEveryChangeOfTheObjectOrItsAncestors) {
    const std::vector<Move> moves{
        {"root local position", [](Chain& c) { c.root->SetLocalPosition(Vec3(3.0f, -1.0f, 2.0f)); }},
        {"root world position", [](Chain& c) { c.root->SetPosition(Vec3(-2.0f, 0.5f, 4.0f)); }},
        {"root world rotation", [](Chain& c) { c.root->SetRotation(math::FromEuler(Vec3(0.0f, 80.0f, 10.0f))); }},
        {"root local rotation", [](Chain& c) { c.root->SetLocalRotation(math::FromEuler(Vec3(5.0f, 0.0f, 0.0f))); }},
        {"root euler angles", [](Chain& c) { c.root->SetLocalEulerAngles(Vec3(0.0f, 0.0f, 45.0f)); }},
        {"root scale", [](Chain& c) { c.root->SetLocalScale(Vec3(0.5f, 1.0f, 3.0f)); }},
        {"root translate", [](Chain& c) { c.root->Translate(Vec3(0.1f, 0.2f, 0.3f)); }},
        {"root look at", [](Chain& c) { c.root->LookAt(Vec3(10.0f, 0.0f, -3.0f)); }},
        {"middle local position", [](Chain& c) { c.child->SetLocalPosition(Vec3(2.0f, 2.0f, 2.0f)); }},
        {"middle world position", [](Chain& c) { c.child->SetPosition(Vec3(0.0f, 5.0f, 0.0f)); }},
        {"middle reparented, world kept", [](Chain& c) { c.child->SetParent(c.other, true); }},
        {"middle reparented, local kept", [](Chain& c) { c.child->SetParent(c.other, false); }},
        {"middle made a root", [](Chain& c) { c.child->SetParent(nullptr, false); }},
        {"leaf moved up to the root", [](Chain& c) { c.grandchild->SetParent(c.root, false); }},
        {"root put under the leaf, local kept", [](Chain& c) { c.other->SetParent(c.grandchild, false); }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        Engine engine;
        Scene& scene = engine.LoadEmptyScene();
        Chain read = BuildChain(scene);
        // This chain is first read by the comparisons at the end of the first round, so until then
        // it has no kept matrix that could be out of date.
        Chain fresh = BuildChain(scene);
        // Twice: a change right after every matrix was kept, then again after a move of the other root
        // (which the chain may now hang under).
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ReadAll(read);
            move.apply(read);
            move.apply(fresh);
            // Reads from the root down before comparing, so a parent's matrix is already refreshed
            // when its descendants are asked for theirs.
            ReadAll(read);
            // Exact equality is fair here because both chains go through the same operations in
            // the same order, so rounding is the same too.
            EXPECT_EQ(read.root->LocalToWorldMatrix(), fresh.root->LocalToWorldMatrix());
            EXPECT_EQ(read.child->LocalToWorldMatrix(), fresh.child->LocalToWorldMatrix());
            EXPECT_EQ(read.grandchild->LocalToWorldMatrix(), fresh.grandchild->LocalToWorldMatrix());
            EXPECT_EQ(read.other->LocalToWorldMatrix(), fresh.other->LocalToWorldMatrix());
            EXPECT_EQ(read.grandchild->Position(), fresh.grandchild->Position());
            // Goes from world to local space, so it also covers whatever is derived from the
            // matrix in that direction.
            EXPECT_EQ(read.child->InverseTransformPoint(Vec3(1.0f)), fresh.child->InverseTransformPoint(Vec3(1.0f)));
            // Moves the other root in both chains after their matrices were read, taking its local
            // x from -4 to -3 in the first round. Where the middle transform was reparented onto
            // it, the next round fails unless that shift reaches the middle and the leaf.
            read.other->SetLocalPosition(read.other->LocalPosition() + Vec3(1.0f, 0.0f, 0.0f));
            fresh.other->SetLocalPosition(fresh.other->LocalPosition() + Vec3(1.0f, 0.0f, 0.0f));
        }
    }
}

} // namespace
} // namespace holdout
