#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/utils/Follow.h"

namespace holdout {
namespace {

class MovesInUpdate : public Behaviour {
public:
    void Update() override { GetTransform().SetPosition(GetTransform().Position() + Vec3{1.0f, 0.0f, 0.0f}); }
};

TEST(FollowTest, KeepsTheOffsetItHadWhenItWoke) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    GameObject& hero = scene.CreateGameObject("Hero");
    hero.GetTransform().SetPosition({2.0f, 0.0f, 3.0f});
    hero.AddComponent<MovesInUpdate>();

    GameObject& rig = scene.CreateGameObject("CameraRig");
    rig.SetActive(false); // content sets the target before the rig wakes
    rig.GetTransform().SetPosition({2.0f, 10.0f, -5.0f});
    auto& follow = rig.AddComponent<Follow>();
    follow.SetTarget(&hero.GetTransform());
    rig.SetActive(true);
    EXPECT_EQ(follow.threshold, (Vec3{0.0f, 10.0f, -8.0f}));

    for (int i = 0; i < 3; ++i) {
        engine.Step(0.1f);
        // Same frame as the target's move, not one behind.
        EXPECT_EQ(rig.GetTransform().Position(), hero.GetTransform().Position() + follow.threshold);
    }

    scene.Destroy(hero);
    engine.Step(0.1f); // the hero goes at the end of this frame
    const Vec3 last = rig.GetTransform().Position();
    engine.Step(0.1f);
    EXPECT_EQ(rig.GetTransform().Position(), last);
}

} // namespace
} // namespace holdout
