#pragma once

#include <btBulletDynamicsCommon.h>

namespace holdout {

// Bullet's world with one stage made cheaper, same results. Included only by this folder's .cpp files.
class BulletWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet predicts each body's whole pose here (a rotation from its matrix and back) only to learn how
    // far it moves, and sweeps the few that move further than their threshold. How far depends on the
    // velocity alone, so bodies clearly below their threshold are passed over; the rest, the near ones
    // included, go through Bullet's own code, which decides as it always does.
    void createPredictiveContacts(btScalar timeStep) override;
};

} // namespace holdout
