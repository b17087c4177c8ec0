#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/visual/ShapeRenderer.h"

namespace holdout {

// What an animation state looks like on a body made of shapes. Poses are procedural: the state's name
// says which kind it is, and its phase how far into it the body is.
enum class PoseKind { Still, Idle, Run, Attack, Hurt, Death };

class ShapePose {
public:
    // Case-insensitive keywords of the state name: "death"/"die"/"dead" fall, "attack"/"strike"/"shoot"/
    // "throw"/"punch" strike, "run"/"walk"/"move"/"chase" run, "hurt"/"hit"/"damage" flinch, anything else
    // (including "idle") breathes. No animator at all stands still.
    static PoseKind Classify(std::string_view stateName);

    // The shape's own placement inside its object for a pose: its offset and rotation from content, with
    // the part's swing or bob applied about its joint (shoulders and hips at the top of a limb, the neck
    // at the bottom of a head). `phase` is 0..1 through the state; `seconds` drives Spin.
    static Mat4 PartMatrix(const ShapeRenderer& shape, PoseKind pose, float phase, double seconds);

    // What the whole object does: a death tips it over backwards about its feet, sinking a little once
    // it lies down. Identity for every other pose.
    static Mat4 BodyMatrix(PoseKind pose, float phase);

    // Blend towards white of a flinch or a flash: the stronger of the two.
    static float FlashFor(PoseKind pose, float phase, float shapeFlash);
};

} // namespace holdout
