/*
 * Checks the arithmetic of ShapePose without a window or a renderer: which pose a state name
 * stands for, and where the matrices for a pose put a part or a body. An engine is there only to
 * own the scene and its clock; it is never stepped, so time stands still while a test compares
 * values.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ShapePose.h"
#include "engine/visual/ShapeRenderer.h"

namespace holdout {
namespace {

// Case doesn't matter and a word may sit inside a longer name, as in walk_forward. An empty name
// is Still, an unknown one such as Dance falls back to Idle, and Death wins over Attack when a
// name holds both.
TEST(RenderShapePose, StateNamesMapToPoses) {
    const std::vector<std::pair<std::string, PoseKind>> cases{
        {"", PoseKind::Still},           {"Idle", PoseKind::Idle},           {"Run", PoseKind::Run},
        {"walk_forward", PoseKind::Run}, {"Attack", PoseKind::Attack},       {"ZombieStrike", PoseKind::Attack},
        {"Death", PoseKind::Death},      {"die", PoseKind::Death},           {"GetHit", PoseKind::Hurt},
        {"Dance", PoseKind::Idle},       {"AttackThenDie", PoseKind::Death},
    };
    for (const auto& [name, pose] : cases) {
        EXPECT_EQ(ShapePose::Classify(name), pose) << name;
    }
}

class RenderShapePoseParts : public ::testing::Test {
protected:
    ShapeRenderer& Part(ShapeMotion motion, Vec3 offset, Vec3 size) {
        auto& shape = scene.CreateGameObject("Part").AddComponent<ShapeRenderer>();
        shape.SetMotion(motion);
        shape.SetOffset(offset);
        shape.SetSize(size);
        return shape;
    }
    // The fourth component of 1 lets the matrix's translation act on the origin, so the result is
    // where the part's middle ends up.
    static Vec3 Centre(const Mat4& m) { return Vec3(m * Vec4(0.0f, 0.0f, 0.0f, 1.0f)); }

    Engine engine;
    // Must stay below engine, since members are initialised in the order they are declared.
    Scene& scene = engine.LoadEmptyScene();
};

TEST_F(RenderShapePoseParts, ArmsSwingOppositeWhileRunningAndStrikeTogether) {
    const ShapeRenderer& left = Part(ShapeMotion::LeftArm, {-0.4f, 1.2f, 0.0f}, {0.2f, 0.7f, 0.2f});
    const ShapeRenderer& right = Part(ShapeMotion::RightArm, {0.4f, 1.2f, 0.0f}, {0.2f, 0.7f, 0.2f});
    // A quarter into a stride one hand is ahead (+z) and the other behind.
    const float leftZ = Centre(ShapePose::PartMatrix(left, PoseKind::Run, 0.25f, 0.0)).z;
    const float rightZ = Centre(ShapePose::PartMatrix(right, PoseKind::Run, 0.25f, 0.0)).z;
    // Rules out a swing so small that rounding could decide the signs. The product below is
    // negative only when the hands are on opposite sides.
    EXPECT_GT(std::abs(leftZ), 0.1f);
    EXPECT_LT(leftZ * rightZ, 0.0f);
    // Halfway through a strike both arms are raised in front, above the shoulder's hanging position.
    for (const ShapeRenderer* arm : {&left, &right}) {
        const Vec3 c = Centre(ShapePose::PartMatrix(*arm, PoseKind::Attack, 0.5f, 0.0));
        EXPECT_GT(c.z, 0.2f);
        EXPECT_GT(c.y, 1.2f);
    }
    // Standing still leaves every part where content put it.
    EXPECT_EQ(Centre(ShapePose::PartMatrix(left, PoseKind::Still, 0.5f, 0.0)), left.Offset());
}

TEST_F(RenderShapePoseParts, ADeathLaysTheBodyDownAndAHitFlashes) {
    const Vec3 head{0.0f, 1.7f, 0.0f};
    const Vec3 standing = Vec3(ShapePose::BodyMatrix(PoseKind::Death, 0.0f) * Vec4(head, 1.0f));
    const Vec3 lying = Vec3(ShapePose::BodyMatrix(PoseKind::Death, 1.0f) * Vec4(head, 1.0f));
    EXPECT_NEAR(standing.y, head.y, 1e-5f);
    EXPECT_LT(lying.y, 0.2f);
    EXPECT_GT(std::abs(lying.z), 1.5f);
    EXPECT_EQ(ShapePose::BodyMatrix(PoseKind::Run, 0.7f), Mat4(1.0f));

    EXPECT_GT(ShapePose::FlashFor(PoseKind::Hurt, 0.0f, 0.0f), 0.5f);
    EXPECT_EQ(ShapePose::FlashFor(PoseKind::Hurt, 1.0f, 0.0f), 0.0f);
    ShapeRenderer& body = Part(ShapeMotion::Body, {0, 1, 0}, {1, 1, 1});
    const double now = engine.GetTime().UnscaledTimeSinceStart();
    EXPECT_EQ(body.FlashAmount(now), 0.0f);
    body.Flash(0.2f);
    EXPECT_FLOAT_EQ(body.FlashAmount(now), 1.0f);
    // The flash was started for 0.2 seconds, so 0.25 later it is over.
    EXPECT_EQ(body.FlashAmount(now + 0.25), 0.0f);
}

} // namespace
} // namespace holdout
