/*
 * Builds a parent and child emitter from JSON text, steps the engine at a fixed frame length and
 * reads back the particles. Each test makes its own Effect, whose constructor splices the emitter
 * fields into the content and adds the particle system, then triggers emission and advances time
 * with Step. Expected counts, ages and positions follow from the frame count, so the JSON fields
 * and step counts have to be changed together.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/engine/content/SceneFixture.h"

namespace holdout {
namespace {

// Step counts below turn into time through this value: 60 steps are one second, 15 a quarter.
constexpr float Frame = 1.0f / 60.0f;

// An effect "Sparks" at the origin facing +z with one child emitter "Embers", whose fields come from
// content, in an engine with a ParticleSystem.
class Effect : public testing::SceneFixture {
public:
    // Both arguments are pasted unescaped into the scene text, so each has to be a whole JSON
    // object; the default {} leaves the child's fields unset.
    explicit Effect(const std::string& sparks, const std::string& embers = "{}")
        : SceneFixture(R"({"name": "T", "objects": [{"name": "Sparks", "components": [
                          {"type": "ParticleEmitter", "fields": )" +
                           sparks + R"(}], "children": [{"name": "Embers", "position": [0, 1, 0], "components": [
                          {"type": "ParticleEmitter", "fields": )" +
                           embers + "}]}]}]}",
                       {.frameSeconds = Frame}) {
        GetEngine().AddSystem(std::make_unique<ParticleSystem>(), {FramePhase::Animation});
    }
    ParticleEmitter& Sparks() const { return Get<ParticleEmitter>("Sparks"); }
    ParticleEmitter& Embers() const { return Get<ParticleEmitter>("Sparks/Embers"); }
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(ParticleEmitterTest, ValuesComeFromContent) {
    Effect f(R"({"name": "Shoot", "lifetime": 2, "startSpeed": 3, "spreadAngle": 15, "gravityFactor": 0.5,
                "startColor": "#FF0000", "endColor": [0, 0, 1, 0], "startSize": 0.2, "endSize": 0.4,
                "space": "Local", "rate": 10, "burst": 4, "duration": 1.5, "maxParticles": 50})");
    const ParticleEmitter& e = f.Sparks();
    EXPECT_EQ(e.Name(), "Shoot");
    // The child's fields give no name, so it goes by the name of its object.
    EXPECT_EQ(f.Embers().Name(), "Embers");
    EXPECT_FLOAT_EQ(e.Lifetime(), 2.0f);
    EXPECT_FLOAT_EQ(e.StartSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(e.SpreadAngle(), 15.0f);
    EXPECT_FLOAT_EQ(e.GravityFactor(), 0.5f);
    EXPECT_EQ(e.StartColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(e.EndColor(), (Color{0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(e.EndSize(), 0.4f);
    EXPECT_EQ(e.Space(), ParticleSpace::Local);
    EXPECT_FLOAT_EQ(e.Rate(), 10.0f);
    EXPECT_EQ(e.Burst(), 4);
    EXPECT_FLOAT_EQ(e.Duration(), 1.5f);
    EXPECT_EQ(e.MaxParticles(), 50);
}

TEST(ParticleEmitterTest, EmitAddsThatManyUpToTheCap) {
    struct Case {
        int emit;
        int alive;
    };
    // Zero and negative requests add nothing, and 12 against the cap of 8 leaves 8.
    const Case cases[] = {{0, 0}, {-3, 0}, {1, 1}, {5, 5}, {12, 8}};
    for (const Case& c : cases) {
        Effect f(R"({"maxParticles": 8})");
        f.Sparks().Emit(c.emit, false);
        EXPECT_EQ(f.Sparks().ParticleCount(), c.alive) << c.emit;
        EXPECT_EQ(f.Embers().ParticleCount(), 0);
    }
}

TEST(ParticleEmitterTest, ChildEmittersEmitPlayAndStopWithTheirParent) {
    Effect f(R"({"rate": 60, "lifetime": 10})", R"({"rate": 30, "lifetime": 10})");
    f.Sparks().Emit(3);
    EXPECT_EQ(f.Sparks().ParticleCount(), 3);
    EXPECT_EQ(f.Embers().ParticleCount(), 3);
    // Emitted where each emitter is.
    ExpectNear(f.Embers().Particles()[0].position, {0, 1, 0}, 1e-5f, "child's particle");

    // Clear has to reach the child too: its three particles live for ten seconds and would make
    // its count below 33 instead of 30.
    f.Sparks().Clear();
    f.Sparks().Play();
    f.Step(60);
    // One second at 60 and at 30 a second; the margin of one absorbs rounding at the frame edges.
    EXPECT_NEAR(f.Sparks().ParticleCount(), 60, 1);
    EXPECT_NEAR(f.Embers().ParticleCount(), 30, 1);
    f.Sparks().Stop();
    f.Step(60);
    // Stopping ends emission but keeps the living: with a lifetime of ten seconds, none of the 60
    // is due to die yet.
    EXPECT_NEAR(f.Sparks().ParticleCount(), 60, 1);
    EXPECT_FALSE(f.Embers().IsPlaying());
}

TEST(ParticleEmitterTest, ParticlesDieAfterTheirLifetimeAndChangeOverIt) {
    Effect f(R"({"lifetime": 0.5, "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0], "startSize": 1,
                "endSize": 3})");
    f.Sparks().Emit(2, false);
    f.Step(15); // a quarter of a second: half their life
    ASSERT_EQ(f.Sparks().ParticleCount(), 2);
    const Particle& p = f.Sparks().Particles()[0];
    // Halfway from red to transparent blue the changing channels are 0.5, and the size is midway
    // between 1 and 3.
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.size, 2.0f, 1e-3f);
    // Frame 29 is at 0.483 s and frame 31 at 0.517 s, so the checks fall on either side of the 0.5
    // s lifetime and avoid frame 30, where rounding could decide.
    f.Step(14);
    EXPECT_EQ(f.Sparks().ParticleCount(), 2);
    f.Step(2);
    EXPECT_EQ(f.Sparks().ParticleCount(), 0);
}

TEST(ParticleEmitterTest, ParticlesLeaveAlongTheEmitterForwardAndFallWithGravity) {
    Effect f(R"({"lifetime": 5, "startSpeed": 2, "gravityFactor": 1})");
    f.Find("Sparks").GetTransform().SetPosition({1, 5, 0});
    f.Find("Sparks").GetTransform().SetEulerAngles({0, 90, 0}); // facing +x
    f.Sparks().Emit(1, false);
    f.Step(60);
    // One second: two units along x, and the fall of free flight (to within the frame step).
    const Vec3 expected{1 + 2, 5 - 0.5f * 9.81f, 0};
    // Adding up the fall frame by frame can differ from the exact 4.905 by about half of 9.81 /
    // 60, or 0.08, which the tolerance covers.
    ExpectNear(f.Sparks().Particles()[0].position, expected, 0.1f, "after one second");
}

TEST(ParticleEmitterTest, SpreadKeepsEveryDirectionInsideTheCone) {
    for (const float spread : {0.0f, 30.0f, 180.0f}) {
        Effect f(R"({"lifetime": 5, "spreadAngle": )" + std::to_string(spread) + "}");
        f.Sparks().Emit(200, false);
        float widest = 0.0f;
        for (const Particle& p : f.Sparks().Particles()) {
            const float cosine = glm::dot(glm::normalize(p.velocity), math::Forward);
            // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp.
            widest = std::max(widest, glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))));
        }
        EXPECT_LE(widest, spread + 0.01f);
        // At a spread of 30 degrees, at least one of the 200 particles has to be 24 degrees or
        // more off the axis.
        EXPECT_GE(widest, spread * 0.8f) << "the cone is used to its edge";
    }
}

// Emitted ahead at speed 1; after half a second the emitter moves and turns. A local particle goes
// with it, a world one stays where it was.
TEST(ParticleEmitterTest, LocalSpaceParticlesFollowTheirTransform) {
    struct Case {
        const char* space;
        Vec3 expected;
    };
    const Case cases[] = {
        {"World", {0, 0, 1}}, {"Local", {10 + 1, 0, 0}}, // one unit along the emitter's new forward, +x
    };
    for (const Case& c : cases) {
        Effect f(std::string(R"({"lifetime": 5, "startSpeed": 1, "space": ")") + c.space + "\"}");
        f.Sparks().Emit(1, false);
        f.Step(30);
        Transform& t = f.Find("Sparks").GetTransform();
        t.SetPosition({10, 0, 0});
        t.SetEulerAngles({0, 90, 0});
        f.Step(30);
        ExpectNear(f.Sparks().Particles()[0].position, c.expected, 1e-3f, c.space);
    }
}

TEST(ParticleEmitterTest, PausedEffectHoldsItsParticlesAndADisabledOneIsFrozen) {
    Effect f(R"({"lifetime": 1, "startSpeed": 1})");
    f.Sparks().Emit(1, false);
    f.Sparks().Pause();
    // Ninety frames outlast the one-second lifetime, so a particle that kept ageing would be gone.
    f.Step(90);
    ASSERT_EQ(f.Sparks().ParticleCount(), 1);
    EXPECT_FLOAT_EQ(f.Sparks().Particles()[0].age, 0.0f);
    f.Sparks().Play(); // resumes
    f.Sparks().SetEnabled(false);
    f.Step(90);
    EXPECT_EQ(f.Sparks().ParticleCount(), 1);
    f.Sparks().SetEnabled(true);
    // The age is still zero after both freezes, so the particle needs a full second, with one
    // frame to spare, to die.
    f.Step(61);
    EXPECT_EQ(f.Sparks().ParticleCount(), 0);
}

} // namespace
} // namespace holdout
