#include "engine/physics/BulletWorld.h"

namespace holdout {
namespace {

// Below this share of its threshold a body's move is far enough from the line that rounding cannot put
// it across.
constexpr btScalar ClearlyBelow = btScalar(0.99);
// Bullet measures the move as (origin + move) - origin, which rounds at the origin's size: a few units in
// the last place, well inside this share of the coordinates.
constexpr btScalar OriginRounding = btScalar(1e-6);

} // namespace

void BulletWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (continuous && threshold != btScalar(0) && body->isActive() && !body->isStaticOrKinematicObject()) {
            // The predicted origin is the origin plus velocity times the step, whatever the spin.
            const btVector3 move = body->getLinearVelocity() * timeStep;
            const btVector3 slack =
                (body->getWorldTransform().getOrigin().absolute() + move.absolute()) * OriginRounding;
            // (|move| + |slack|)^2 is at most twice the sum of the squares.
            if (!(btScalar(2) * (move.length2() + slack.length2()) < ClearlyBelow * threshold)) {
                createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
                continue;
            }
        }
        body->setHitFraction(btScalar(1));
    }
}

} // namespace holdout
