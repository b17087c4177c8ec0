/*
 * Wraps a Detour crowd that walks agents over a tiled navigation mesh. An agent is an index given
 * out by Add, and that index also selects its entries in _tails, the cached path lengths, and
 * _avoids, its wish for obstacle avoidance. A target set through RequestTarget is worked on by
 * later Update calls, which steer and move the agents; the getters read what the last update or
 * direct placement left. Update also counts itself, and that count paces the shortcut search and
 * ages the cached lengths.
 */
#include "engine/nav/AgentCrowd.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/TiledNavMesh.h"

namespace holdout {
namespace {

constexpr int MaxStraightPath = 256;
// Updates a measured stretch of path beyond the steering corners is trusted for.
constexpr long long TailLifetime = 30;

Vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

// Sampling patterns of the velocity search, from the cheapest up; None switches the search off.
unsigned char AvoidanceSlot(ObstacleAvoidance quality) {
    // The result is a slot number filled by the constructor from _tuning.avoidance. None also gets
    // slot 2, but ToParams leaves the avoidance flag off for it, so the slot goes unused.
    switch (quality) {
    case ObstacleAvoidance::Low:
        return 0;
    case ObstacleAvoidance::Medium:
        return 1;
    default:
        return 2;
    }
}

// Both ranges scale with the radius but have a floor for small agents. With a radius of 0.5, 8
// radii and a minimum of 2 the range is 4; with a radius of 0.1 it is the minimum, 2.
dtCrowdAgentParams ToParams(const CrowdAgentSetup& setup, const CrowdTuning& tuning) {
    dtCrowdAgentParams params{};
    params.radius = setup.radius;
    params.height = setup.height;
    params.maxAcceleration = setup.acceleration;
    params.maxSpeed = setup.maxSpeed;
    // Neighbours and walls within a few body widths matter for steering; farther ones only cost time.
    params.collisionQueryRange = std::max(setup.radius * tuning.neighbourRadii, tuning.neighbourRangeMin);
    params.pathOptimizationRange =
        std::max(setup.radius * tuning.pathOptimizationRadii, tuning.pathOptimizationRangeMin);
    params.separationWeight = tuning.separationWeight;
    // Only the starting flags: Update rewrites the OPTIMIZE_VIS and OBSTACLE_AVOIDANCE bits of
    // each active agent before every crowd step.
    params.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (setup.avoidance != ObstacleAvoidance::None) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    params.obstacleAvoidanceType = AvoidanceSlot(setup.avoidance);
    // Filter 0 is the one the constructor overwrites with the mesh's own filter.
    params.queryFilterType = 0;
    return params;
}

} // namespace

// The crowd comes from dtAllocCrowd, so it has to go back through Detour's matching free function
// rather than delete.
void AgentCrowd::FreeCrowd::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

// Keeps a pointer to the mesh, which must therefore outlive the crowd.
AgentCrowd::AgentCrowd(TiledNavMesh& mesh, int maxAgents, float maxAgentRadius, const CrowdTuning& tuning)
    : _mesh(&mesh), _tuning(tuning), _crowd(dtAllocCrowd()) {
    // Update divides by this value, so zero or less is raised to 1, which means every agent looks
    // on every update.
    _tuning.shortcutStagger = std::max(_tuning.shortcutStagger, 1);
    // The methods below count on this having succeeded.
    _valid = _crowd && _crowd->init(maxAgents, maxAgentRadius, &mesh.Mesh());
    _tails.resize(static_cast<size_t>(maxAgents));
    _avoids.resize(static_cast<size_t>(maxAgents));
    if (!_valid) {
        return;
    }
    *_crowd->getEditableFilter(0) = mesh.Filter();
    dtObstacleAvoidanceParams params{};
    // Starts from the values init put in slot 0, so whatever is not set here keeps Detour's
    // default. Copying them first also means that overwriting slot 0 in the loop does not affect
    // the later slots.
    std::memcpy(&params, _crowd->getObstacleAvoidanceParams(0), sizeof(params));
    params.velBias = _tuning.avoidanceVelocityBias;
    for (size_t i = 0; i < _tuning.avoidance.size(); ++i) {
        const CrowdTuning::AvoidancePattern& pattern = _tuning.avoidance[i];
        params.adaptiveDivs = static_cast<unsigned char>(pattern.divisions);
        params.adaptiveRings = static_cast<unsigned char>(pattern.rings);
        params.adaptiveDepth = static_cast<unsigned char>(pattern.depth);
        _crowd->setObstacleAvoidanceParams(static_cast<int>(i), &params);
    }
}

AgentCrowd::~AgentCrowd() = default;

// Returns a negative index when no slot is free. An index alone does not mean the agent stands on
// the mesh: if Detour finds no polygon near the position, the agent is added in the invalid state
// and OnMesh is false.
int AgentCrowd::Add(const Vec3& position, const CrowdAgentSetup& setup) {
    const dtCrowdAgentParams params = ToParams(setup, _tuning);
    const float pos[3] = {position.x, position.y, position.z};
    const int index = _crowd->addAgent(pos, &params);
    if (index >= 0) {
        // Slots are reused, so a length measured for the previous agent must be forgotten.
        _tails[static_cast<size_t>(index)].length = -1.0f;
        _avoids[static_cast<size_t>(index)] = setup.avoidance != ObstacleAvoidance::None;
    }
    return index;
}

void AgentCrowd::Remove(int index) {
    _crowd->removeAgent(index);
}

// Replaces all parameters but keeps the agent's place and target. _avoids has to follow, because
// Update takes the avoidance flag from there and not from the parameters.
void AgentCrowd::Configure(int index, const CrowdAgentSetup& setup) {
    const dtCrowdAgentParams params = ToParams(setup, _tuning);
    _crowd->updateAgentParameters(index, &params);
    _avoids[static_cast<size_t>(index)] = setup.avoidance != ObstacleAvoidance::None;
}

// Only records the request; the path is found during later updates, and Pending tells when that is
// over. The cached tail belonged to the old target and is dropped.
bool AgentCrowd::RequestTarget(int index, std::uint32_t ref, const Vec3& target) {
    _tails[static_cast<size_t>(index)].length = -1.0f;
    const float pos[3] = {target.x, target.y, target.z};
    return _crowd->requestMoveTarget(index, ref, pos);
}

void AgentCrowd::ResetTarget(int index) {
    _crowd->resetMoveTarget(index);
}

// Clears the current velocity and both the wanted ones. The target stays, so the next Update may
// set the agent moving again.
void AgentCrowd::Halt(int index) {
    dtCrowdAgent* agent = _crowd->getEditableAgent(index);
    dtVset(agent->vel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->dvel, 0.0f, 0.0f, 0.0f);
}

// Moves along the mesh surface, so a point behind a wall ends at the wall. That is why the
// position is read back from the corridor instead of being taken from the argument.
void AgentCrowd::Slide(int index, const Vec3& point) {
    dtCrowdAgent* agent = _crowd->getEditableAgent(index);
    if (agent->state != DT_CROWDAGENT_STATE_WALKING) {
        return;
    }
    const float pos[3] = {point.x, point.y, point.z};
    agent->corridor.movePosition(pos, &_mesh->Query(), &_mesh->Filter());
    dtVcopy(agent->npos, agent->corridor.getPos());
    // The wall segments were gathered around the old position; the reset makes the crowd gather
    // them again.
    agent->boundary.reset();
}

// Sets the agent down without searching the mesh, so ref must be the polygon that holds the point.
// The corridor shrinks to that polygon, while the requested target is left untouched.
void AgentCrowd::Place(int index, std::uint32_t ref, const Vec3& point) {
    dtCrowdAgent* agent = _crowd->getEditableAgent(index);
    const float pos[3] = {point.x, point.y, point.z};
    // What addAgent does for a new agent, for one already in the crowd.
    agent->corridor.reset(ref, pos);
    agent->boundary.reset();
    agent->partial = false;
    agent->topologyOptTime = 0.0f;
    agent->targetReplanTime = 0.0f;
    agent->nneis = 0;
    agent->ncorners = 0;
    agent->desiredSpeed = 0.0f;
    dtVcopy(agent->npos, pos);
    Halt(index);
    // A ref of 0 means no polygon, and the invalid state then makes OnMesh return false.
    agent->state = ref != 0 ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
}

bool AgentCrowd::OnMesh(int index) const {
    const dtCrowdAgent* agent = _crowd->getAgent(index);
    return agent != nullptr && agent->active && agent->state != DT_CROWDAGENT_STATE_INVALID;
}

bool AgentCrowd::Pending(int index) const {
    const dtCrowdAgent* agent = _crowd->getAgent(index);
    return agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 AgentCrowd::Position(int index) const {
    return ToVec(_crowd->getAgent(index)->npos);
}

Vec3 AgentCrowd::Velocity(int index) const {
    return ToVec(_crowd->getAgent(index)->vel);
}

// Walking distance to the target. Once the steering corners alone add up to more than enough, that
// sum is returned as it is: it says "farther than enough", not how far.
float AgentCrowd::RemainingDistance(int index, float enough) const {
    const dtCrowdAgent* agent = _crowd->getAgent(index);
    const Vec3 position = ToVec(agent->npos);
    const Vec3 target = ToVec(agent->targetPos);
    // While a request is still in the REQUESTING state the corridor leads to the earlier target,
    // so the straight line to the new one is used instead.
    const bool followingCorridor = agent->targetState == DT_CROWDAGENT_TARGET_VALID ||
                                   agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                                   agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    if (agent->state != DT_CROWDAGENT_STATE_WALKING || !followingCorridor) {
        return glm::distance(position, target);
    }
    const Vec3 corridorEnd = ToVec(agent->corridor.getTarget());
    // The corridor may stop short of the target, for instance while the full path is awaited; this
    // straight piece makes up the difference.
    const float gap = glm::distance(corridorEnd, target);
    // The steering corners are the start of the path, and near the end all of it.
    const int corners = agent->ncorners;
    float cornerLength = 0.0f;
    Vec3 from = position;
    for (int i = 0; i < corners; ++i) {
        const Vec3 corner = ToVec(&agent->cornerVerts[static_cast<std::ptrdiff_t>(i) * 3]);
        cornerLength += glm::distance(from, corner);
        from = corner;
    }
    // The last corner is the corridor's end. From (0,0,0) over corners (3,0,0) and (3,0,4) the sum
    // is 3 + 4 = 7, and the remaining distance to the corridor end is zero.
    if (corners == 0 || (agent->cornerFlags[corners - 1] & DT_STRAIGHTPATH_END) != 0) {
        return cornerLength + glm::distance(from, corridorEnd) + gap;
    }
    if (cornerLength > enough) {
        return cornerLength;
    }
    // Beyond the last corner the path depends only on that corner and the rest of the corridor, so its
    // length is measured once and reused while they stay the same: zombies ask every frame.
    PathTail& tail = _tails[static_cast<size_t>(index)];
    const std::uint32_t lastPoly = agent->corridor.getLastPoly();
    // The exact float comparisons are meant: these are stored copies, equal as long as nothing
    // changed. A tail measured at update 100 serves up to update 129.
    if (tail.length >= 0.0f && tail.corner == from && tail.lastPoly == lastPoly && tail.end == corridorEnd &&
        tail.targetState == agent->targetState && _updates - tail.measuredAt < TailLifetime) {
        return cornerLength + tail.length + gap;
    }
    std::array<float, std::size_t{MaxStraightPath} * 3> points{};
    int count = 0;
    const float start[3] = {position.x, position.y, position.z};
    // Measured from the agent and not from the last corner, because the corridor's first polygon
    // is the agent's. On failure the tail is left alone and a straight line stands in.
    if (dtStatusFailed(_mesh->Query().findStraightPath(start, agent->corridor.getTarget(), agent->corridor.getPath(),
                                                       agent->corridor.getPathCount(), points.data(), nullptr, nullptr,
                                                       &count, MaxStraightPath)) ||
        count == 0) {
        return glm::distance(position, corridorEnd) + gap;
    }
    float length = 0.0f;
    // Stays at -1 until the path passes the last steering corner, then adds up what follows. With
    // points (0,0,0), (3,0,0), (3,0,4), (8,0,4) and the corner at (3,0,4), length becomes 12 and
    // this 5. If the corner never appears, -1 is stored and the next call measures again.
    float afterCorner = -1.0f;
    Vec3 previous = position;
    for (int i = 0; i < count; ++i) {
        const Vec3 point = ToVec(&points[static_cast<size_t>(i) * 3]);
        const float step = glm::distance(previous, point);
        length += step;
        if (afterCorner >= 0.0f) {
            afterCorner += step;
        } else if (point == from) {
            afterCorner = 0.0f;
        }
        previous = point;
    }
    // Normally zero. If the path filled all MaxStraightPath points, the rest is taken as a
    // straight line.
    const float toEnd = glm::distance(previous, corridorEnd);
    tail = {
        from, lastPoly, corridorEnd, agent->targetState, _updates, afterCorner >= 0.0f ? afterCorner + toEnd : -1.0f};
    return length + toEnd + gap;
}

// getAgentCount is the number of slots, free ones included, hence the test of each.
int AgentCrowd::ActiveCount() const {
    int count = 0;
    for (int i = 0; i < _crowd->getAgentCount(); ++i) {
        if (_crowd->getAgent(i)->active) {
            ++count;
        }
    }
    return count;
}

void AgentCrowd::Update(float deltaTime) {
    // Looking for shortcuts along the path is a ray cast each; a share of the crowd per update finds them
    // soon enough and leaves room for a stage's worth of walkers.
    for (int i = 0; i < _crowd->getAgentCount(); ++i) {
        dtCrowdAgent* agent = _crowd->getEditableAgent(i);
        if (agent->active) {
            // With a stagger of 4, agent 5 looks at updates 3, 7 and 11, so neighbouring indexes
            // take different turns.
            const bool look = (i + _updates) % _tuning.shortcutStagger == 0;
            // A walker held at a standstill that has already come to rest wants no velocity: the search
            // would try its samples round a zero speed and come back with the zero the crowd gives it
            // without searching. Whatever this update does to its target, what it wants stays zero.
            const bool atRest = agent->params.maxSpeed == 0.0f && agent->desiredSpeed == 0.0f &&
                                agent->dvel[0] == 0.0f && agent->dvel[1] == 0.0f && agent->dvel[2] == 0.0f &&
                                agent->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
            // _avoids holds the lasting wish, since the flag itself is cleared while the agent
            // rests and could not tell whether to switch avoidance on again.
            const bool avoid = _avoids[static_cast<size_t>(i)] != 0 && !atRest;
            agent->params.updateFlags = static_cast<unsigned char>(
                (agent->params.updateFlags & ~(DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE)) |
                (look ? DT_CROWD_OPTIMIZE_VIS : 0) | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0));
        }
    }
    _crowd->update(deltaTime, nullptr);
    ++_updates;
}

} // namespace holdout
