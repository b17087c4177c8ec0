#pragma once

#include <memory>

class btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;

namespace holdout {

// Contacts between capsules and boxes, exactly, in place of Bullet's general GJK search: every walking
// unit is a capsule on a box-shaped ground among box-shaped walls, and GJK was half of each step. The
// returned creators must outlive the dispatcher they are registered with.
class CapsuleBoxAlgorithm {
public:
    struct Creators {
        std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleFirst;
        std::unique_ptr<btCollisionAlgorithmCreateFunc> boxFirst;
        Creators();
        ~Creators();
        Creators(Creators&&) noexcept;
        Creators& operator=(Creators&&) noexcept;
    };
    static Creators Register(btCollisionDispatcher& dispatcher);
};

} // namespace holdout
