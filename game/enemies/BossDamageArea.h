#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Transform;
class WaitSystem;

// A boss's warning circle on the ground. Its inner disc fills out from the centre over a second, the
// circle holds for half a second and then shrinks away over a second and is gone. It only warns: the
// damage comes from the attack's own effect.
class BossDamageArea : public InjectedMono {
    HOLDOUT_INJECTED(BossDamageArea, InjectedMono)

public:
    // The design fixes the warning: it fills in 1 s, holds 0.5 s, then shrinks away in 1 s.
    static constexpr float FillSeconds = 1.0f;
    static constexpr float HoldSeconds = 0.5f;
    static constexpr float ShrinkSeconds = 1.0f;

    static void DescribeInjection(InjectionTable<BossDamageArea>& t);
    static void Describe(TypeBuilder<BossDamageArea>& t);

    void FillImage();

private:
    void Shrink();

    // The inner disc that fills; a transform, since the circle is drawn by shapes.
    Ref<Transform> _fillImage;
    Ref<WaitSystem> _waitSystem;
};

} // namespace holdout
