/*
 * Keeps one scene's navmesh, the crowd walking on it and the objects in the scene in step with one
 * another. Component changes only mark the mesh stale or note a wish; the next step, or a query
 * that needs the mesh, does the building. A step cuts obstacles, refreshes tiles, copies outside
 * moves into the crowd, advances it and writes positions back to the objects. Agents hold a
 * pointer to this world and an index into its crowd, so both have to be reset whenever the world
 * or the crowd goes away.
 */
#include "engine/nav/NavigationWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/AgentCrowd.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace holdout {
namespace {

// Tiles rebuilt per step when obstacles change; one tile takes a fraction of a millisecond.
constexpr int MaxTileRebuildsPerStep = 32;
// A transform moved by less than this since the agent put it there was not moved at all.
constexpr float PushTolerance = 1e-3f;
// Facing only follows a velocity this fast, so avoidance jitter at a standstill does not spin anyone.
constexpr float TurnSpeedThreshold = 0.1f;

float HorizontalDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Zero looks along +z and 90 along +x, hence x before z in atan2.
float YawDegrees(const Vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

CrowdAgentSetup SetupOf(const NavAgent& agent, float height, float maxSpeed) {
    return {agent.Radius(), height, maxSpeed, agent.Acceleration(), agent.GetObstacleAvoidance()};
}

} // namespace

NavigationWorld::NavigationWorld(NavigationSettings settings) : _settings(settings) {}

NavigationWorld::~NavigationWorld() {
    // Clears the pointer each listed agent holds to this world before it is gone.
    Drop();
}

// ---- Scene lifetime ----------------------------------------------------------------------------------

void NavigationWorld::OnSceneLoaded(Scene& scene) {
    Drop();
    _scene = &scene;
    // Has to follow Drop, which clears the flag. The build itself waits for the first step or
    // query.
    _needsBuild = true;
    AdoptLiveComponents();
}

void NavigationWorld::OnSceneUnloading(Scene& scene) {
    // The unloading of some other scene must not tear down the current mesh.
    if (&scene == _scene) {
        Drop();
        _scene = nullptr;
    }
}

void NavigationWorld::Drop() {
    for (NavAgent* agent : _agents) {
        agent->_world = nullptr;
        agent->_crowdIndex = -1;
        agent->_placed = false;
    }
    _agents.clear();
    _carves.clear();
    // The crowd was built on a reference to the mesh, so it goes first.
    _crowd.reset();
    _mesh.reset();
    _needsBuild = false;
}

// A world added to an engine whose scene is already running finds what woke before it.
void NavigationWorld::AdoptLiveComponents() {
    for (NavAgent* agent : _scene->FindObjectsOfType<NavAgent>()) {
        if (agent->HasAwoken() && agent->IsActiveAndEnabled()) {
            AddAgent(*agent);
        }
    }
    for (NavObstacle* obstacle : _scene->FindObjectsOfType<NavObstacle>()) {
        if (obstacle->HasAwoken() && obstacle->IsActiveAndEnabled() && obstacle->Carve()) {
            SetCarving(*obstacle, true);
        }
    }
}

void NavigationWorld::StaticGeometryChanged(Scene& scene) {
    if (&scene == _scene) {
        // Only a flag, so a hundred surfaces waking in one frame cost one build.
        _needsBuild = true;
    }
}

bool NavigationWorld::EnsureNavMesh() {
    if (_scene == nullptr) {
        return false;
    }
    // Build clears the flag even when it fails, so a scene without ground, or with a failed bake,
    // is not baked again every step; it waits for the next geometry change.
    if (_needsBuild) {
        Build();
    }
    return _mesh != nullptr;
}

void NavigationWorld::Build() {
    _needsBuild = false;
    const auto started = std::chrono::steady_clock::now();
    NavGeometry geometry;
    for (NavSurface* surface : _scene->FindObjectsOfType<NavSurface>()) {
        if (surface->Enabled()) {
            geometry.AddGround(surface->WorldCorners());
        }
    }
    for (NavObstacle* obstacle : _scene->FindObjectsOfType<NavObstacle>()) {
        if (obstacle->Enabled() && !obstacle->Carve()) {
            // The agent height is the clearance: a box whose underside is at 3 blocks ground from
            // 1.2 up when walkers are 1.8 tall.
            geometry.AddBlocker(obstacle->WorldCorners(), _settings.agentHeight);
        }
    }
    for (NavAgent* agent : _agents) {
        // Indexes into the old crowd mean nothing in the new one; -1 makes the agent join again,
        // below or from SyncAgent.
        agent->_crowdIndex = -1;
    }
    for (CarveEntry& entry : _carves) {
        entry.ref = 0; // cut again into the new mesh below
    }
    _crowd.reset();
    _mesh.reset();
    if (!geometry.HasGround()) {
        return; // a menu or a loading scene: nobody walks there
    }
    std::string error;
    _mesh = TiledNavMesh::Build(geometry, _settings, error);
    if (!_mesh) {
        Log::Error("Navigation: no navmesh for scene '{}': {}", _scene->Name(), error);
        return;
    }
    CrowdTuning tuning;
    tuning.neighbourRadii = _settings.crowdNeighbourRadii;
    tuning.neighbourRangeMin = _settings.crowdNeighbourRangeMin;
    tuning.pathOptimizationRadii = _settings.crowdPathOptimizationRadii;
    tuning.pathOptimizationRangeMin = _settings.crowdPathOptimizationRangeMin;
    tuning.separationWeight = _settings.crowdSeparationWeight;
    tuning.shortcutStagger = _settings.crowdShortcutStagger;
    tuning.avoidance = {
        {{_settings.crowdAvoidanceLowDivisions, _settings.crowdAvoidanceLowRings, _settings.crowdAvoidanceLowDepth},
         {_settings.crowdAvoidanceMediumDivisions, _settings.crowdAvoidanceMediumRings,
          _settings.crowdAvoidanceMediumDepth},
         {_settings.crowdAvoidanceHighDivisions, _settings.crowdAvoidanceHighRings,
          _settings.crowdAvoidanceHighDepth}}};
    tuning.avoidanceVelocityBias = _settings.crowdAvoidanceVelocityBias;
    _crowd = std::make_unique<AgentCrowd>(*_mesh, _settings.maxAgents, _settings.crowdMaxAgentRadius, tuning);
    if (!_crowd->Valid()) {
        Log::Error("Navigation: the crowd of {} agents could not be set up", _settings.maxAgents);
        _crowd.reset();
        // The mesh goes too, because the rest of the code takes a mesh to mean that there is a
        // crowd as well.
        _mesh.reset();
        return;
    }
    // Carving obstacles are in place before anyone plans a path.
    ReconcileObstacles();
    // Unlike a step, which does one limited batch, this runs until no tile is left to rebuild, so
    // the first paths are planned on a finished mesh.
    while (!_mesh->UpToDate()) {
        _mesh->Update(MaxTileRebuildsPerStep);
    }
    for (NavAgent* agent : _agents) {
        JoinCrowd(*agent);
    }
    // Reached only by builds that succeeded; the early returns above leave the count and the time
    // as they were.
    ++_buildCount;
    _lastBuildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Info("Navigation: {} polygons for scene '{}' in {:.1f} ms", _mesh->PolygonCount(), _scene->Name(),
              _lastBuildMilliseconds);
}

// ---- The step ----------------------------------------------------------------------------------------

void NavigationWorld::Step(FramePhase phase, float deltaTime) {
    if (phase != FramePhase::Navigation || _scene == nullptr) {
        return;
    }
    // Also the stamp for cached remaining distances: raising it makes those of the last step
    // stale.
    ++_stepCount;
    if (!EnsureNavMesh()) {
        return;
    }
    // Comes before the tile update, so that obstacle changes asked for here can be worked on in
    // the same step.
    ReconcileObstacles();
    if (_mesh->Update(MaxTileRebuildsPerStep)) {
        ReplanAll();
    }
    // Nothing below calls back into game code, so the list cannot change under the loops.
    for (NavAgent* agent : _agents) {
        SyncAgent(*agent);
    }
    // With no time passing the crowd stands still, but objects are still synced and placed.
    if (deltaTime > 0.0f) {
        _crowd->Update(deltaTime);
    }
    for (NavAgent* agent : _agents) {
        MoveObject(*agent, deltaTime);
    }
}

// Carries changes from the object to the crowd: where code or physics has put it, and the speed
// and avoidance it should have now. MoveObject carries the result the other way.
void NavigationWorld::SyncAgent(NavAgent& agent) {
    if (agent._crowdIndex < 0 && !JoinCrowd(agent)) {
        return;
    }
    const int index = agent._crowdIndex;
    const Vec3 offset(0.0f, agent._baseOffset, 0.0f);
    const Vec3 now = agent.GetTransform().Position();
    if (!_crowd->OnMesh(index)) {
        // Retried each step with the short reach, so an agent that starts off the mesh is picked
        // up once ground is near. Its destination has had no path until now, so it is requested
        // here.
        if (PlaceOnMesh(agent, now - offset, PlacementExtents()) && agent._hasDestination) {
            RequestPath(agent);
        }
        return;
    }
    // Needs _placed, since before the first placement there is no position to compare with. Height
    // is ignored: a purely vertical move is overwritten by MoveObject.
    if (agent._placed && HorizontalDistance(now, agent._lastPlaced) > PushTolerance) {
        const Vec3 ground = now - offset;
        // A shove slides along the mesh; a jump of several body widths is a teleport by code.
        const float teleport = std::max(2.0f, agent._radius * 4.0f);
        // With a radius of 0.4 the limit is max(2, 1.6) = 2, so a shove of 1.5 slides and a jump
        // of 3 is placed afresh; a radius of 1 raises the limit to 4.
        if (HorizontalDistance(ground, _crowd->Position(index)) <= teleport) {
            _crowd->Slide(index, ground);
        } else if (PlaceOnMesh(agent, ground, SnapExtents()) && agent._hasDestination) {
            RequestPath(agent);
        }
        // The walker is somewhere else now, so a distance cached earlier in this step no longer
        // holds.
        agent._remainingStep = -1;
    }
    // On the last stretch walls stop counting as things to steer round: the mesh already keeps the walker
    // off them, and a goal against a wall (a fence, a house) would otherwise be circled and never reached.
    bool arrived = false;
    bool finalApproach = false;
    if (agent._hasDestination) {
        const float approach = agent._radius * 2.0f;
        const float enough = std::max(agent._stoppingDistance, approach);
        // Nothing beyond the larger threshold changes either test below. With radius 0.4 and
        // stopping distance 0.1, both approach and enough are 0.8; at 0.5 remaining the walker is
        // on its final approach but has not arrived.
        const float remaining = _crowd->RemainingDistance(index, enough);
        arrived = remaining <= agent._stoppingDistance;
        finalApproach = remaining <= approach;
    }
    // Arriving sets the speed to zero but keeps the destination, so a walker pushed out of its
    // stopping distance walks back.
    const float speed = agent._isStopped || arrived ? 0.0f : agent._speed;
    // The crowd is configured only when something differs from what it was last given.
    if (agent._paramsDirty || speed != agent._appliedSpeed || finalApproach != agent._finalApproach) {
        CrowdAgentSetup setup = SetupOf(agent, _settings.agentHeight, speed);
        if (finalApproach) {
            setup.avoidance = ObstacleAvoidance::None;
        }
        _crowd->Configure(index, setup);
        agent._appliedSpeed = speed;
        agent._finalApproach = finalApproach;
        agent._paramsDirty = false;
    }
}

void NavigationWorld::MoveObject(NavAgent& agent, float deltaTime) {
    const int index = agent._crowdIndex;
    // Agents the full crowd refused, or that found no mesh nearby, keep the position they have.
    if (index < 0 || agent._world != this || !_crowd->OnMesh(index)) {
        return;
    }
    Transform& transform = agent.GetTransform();
    // Reading the position back would cost a matrix walk up the hierarchy; the rounding it would show is
    // far below the push tolerance.
    agent._lastPlaced = ToGround(_crowd->Position(index)) + Vec3(0.0f, agent._baseOffset, 0.0f);
    // The next SyncAgent compares the object with _lastPlaced, so the two must be set together or
    // the walker's own step would look like a shove.
    transform.SetPosition(agent._lastPlaced);
    agent._placed = true;
    if (!agent._updateRotation) {
        return;
    }
    const Vec3 velocity = _crowd->Velocity(index);
    if (glm::length(Vec2(velocity.x, velocity.z)) < TurnSpeedThreshold) {
        return;
    }
    const float current = YawDegrees(transform.Forward());
    const float wanted = YawDegrees(velocity);
    // Takes the short way round: from 170 to -170 the difference is -340, which becomes a turn of
    // 20.
    float turn = std::remainder(wanted - current, 360.0f);
    const float most = agent._angularSpeed * deltaTime;
    // At 120 degrees a second and a step of 0.1, at most 12 of those 20 degrees are turned now.
    turn = std::clamp(turn, -most, most);
    const float yaw = glm::radians(current + turn);
    // The direction is rebuilt with y = 0, so walking on a slope does not pitch the object.
    transform.SetRotation(math::LookRotation(Vec3(std::sin(yaw), 0.0f, std::cos(yaw))));
}

void NavigationWorld::ReplanAll() {
    for (NavAgent* agent : _agents) {
        // Agents off the mesh are left out; SyncAgent requests their path once it has placed them.
        if (agent->_hasDestination && agent->_crowdIndex >= 0 && _crowd->OnMesh(agent->_crowdIndex)) {
            RequestPath(*agent);
        }
    }
}

// ---- Obstacles ---------------------------------------------------------------------------------------

void NavigationWorld::SetCarving(NavObstacle& obstacle, bool on) {
    // Only notes the wish; ReconcileObstacles does the cutting, so this works before a mesh
    // exists.
    if (&obstacle.GetScene() != _scene) {
        return;
    }
    for (CarveEntry& entry : _carves) {
        if (entry.owner == &obstacle) {
            // Reusing the entry means that an obstacle switched off and on again between two steps
            // keeps its cut.
            entry.wanted = on;
            return;
        }
    }
    if (on) {
        _carves.push_back({Ref<NavObstacle>(obstacle), 0, {}, true});
    }
}

CarveBox NavigationWorld::CarveBoxOf(const NavObstacle& obstacle) const {
    const Transform& t = obstacle.GetTransform();
    CarveBox box;
    // Lets through a tilt of up to about 0.8 degrees, so rounding in the rotation does not send an
    // upright box down the coarser branch.
    if (t.Up().y > 0.9999f) {
        // Turned about the vertical only: the cache cuts the box at its own angle.
        box.center = t.TransformPoint(obstacle.Center());
        // A mirrored object has a negative scale: size 2 at scale -1.5 still gives a half extent
        // of 1.5.
        box.halfExtents = glm::abs(obstacle.Size() * t.LossyScale()) * 0.5f;
        const Vec3 right = t.Right();
        // Turning by yaw about +y takes +x to (cos, 0, -sin), hence the minus on z.
        box.yaw = std::atan2(-right.z, right.x);
    } else {
        // Tilted: the upright box round its corners.
        const auto corners = obstacle.WorldCorners();
        Vec3 lo = corners[0];
        Vec3 hi = corners[0];
        for (const Vec3& c : corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        box.center = (lo + hi) * 0.5f;
        box.halfExtents = (hi - lo) * 0.5f;
    }
    // The mesh keeps walkers a radius away from what they could bump into, and under it a head's height.
    box.halfExtents.x += _settings.agentRadius;
    box.halfExtents.z += _settings.agentRadius;
    // Lowering the centre by half a height and growing the half extent by the same keeps the top
    // and drops the bottom by a full height. With 1.8, a box from 0 to 2 becomes centre 0.1, half
    // extent 1.9: from -1.8 to 2.
    box.center.y -= _settings.agentHeight * 0.5f;
    box.halfExtents.y += _settings.agentHeight * 0.5f;
    return box;
}

void NavigationWorld::ReconcileObstacles() {
    // The index moves on only when an entry stays, because erasing brings the next one into the
    // same slot.
    for (size_t i = 0; i < _carves.size();) {
        CarveEntry& entry = _carves[i];
        const NavObstacle* owner = entry.owner.Get();
        if (!entry.wanted || owner == nullptr) {
            // The cache may be full of changes this step; the removal is tried again on the next.
            if (entry.ref != 0 && !_mesh->RemoveObstacle(entry.ref)) {
                ++i;
                continue;
            }
            _carves.erase(_carves.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const CarveBox box = CarveBoxOf(*owner);
        // If the removal is refused, the old cut stays where it is and the comparison fails again
        // next step, which retries it.
        if (entry.ref != 0 && !(box == entry.placed) && _mesh->RemoveObstacle(entry.ref)) {
            entry.ref = 0;
        }
        if (entry.ref == 0) {
            switch (_mesh->AddObstacle(box, entry.ref)) {
            case TiledNavMesh::ObstacleResult::Added:
                // Recorded only on success, so it always describes the box that entry.ref stands
                // for.
                entry.placed = box;
                break;
            case TiledNavMesh::ObstacleResult::Full:
                // The flag keeps a full cache from logging on every step.
                if (!_warnedObstaclesFull) {
                    Log::Warning("Navigation: more than {} carving obstacles at once; the rest are not cut",
                                 _settings.maxObstacles);
                    _warnedObstaclesFull = true;
                }
                break;
            case TiledNavMesh::ObstacleResult::Busy:
                break;
            }
        }
        ++i;
    }
}

int NavigationWorld::CarvedObstacles() const {
    // Entries still waiting to be cut are not counted, nor are those waiting to be removed.
    return static_cast<int>(
        std::count_if(_carves.begin(), _carves.end(), [](const CarveEntry& e) { return e.ref != 0 && e.wanted; }));
}

bool NavigationWorld::ObstaclesUpToDate() const {
    return _mesh == nullptr || _mesh->UpToDate();
}

int NavigationWorld::PolygonCount() const {
    return _mesh ? _mesh->PolygonCount() : 0;
}

std::optional<Vec3> NavigationWorld::SamplePosition(const Vec3& point) {
    Vec3 nearest;
    // May run a whole build first if the scene's geometry has changed since the last one.
    if (!EnsureNavMesh() || _mesh->FindNearest(point, SnapExtents(), nearest) == 0) {
        return std::nullopt;
    }
    return ToGround(nearest);
}

Vec3 NavigationWorld::ToGround(const Vec3& onMesh) const {
    // Mesh points are taken to lie one cell height above the ground: with 0.1, a point at y 2.1
    // comes out at 2.0.
    return onMesh - Vec3(0.0f, _settings.cellHeight, 0.0f);
}

Vec3 NavigationWorld::SnapExtents() const {
    return {_settings.snapDistance, _settings.snapHeight, _settings.snapDistance};
}

Vec3 NavigationWorld::PlacementExtents() const {
    // Much tighter than SnapExtents, so an agent is not pulled across the map just for standing
    // off the mesh: the default settings give 1 sideways and 1.8 up or down, against 8 and 4.
    const float reach = std::max(_settings.agentRadius * 2.0f, 1.0f);
    return {reach, std::max(_settings.agentHeight, 1.0f), reach};
}

// ---- Agents ------------------------------------------------------------------------------------------

void NavigationWorld::AddAgent(NavAgent& agent) {
    // The last test keeps an agent that is added twice from being listed twice.
    if (_scene == nullptr || &agent.GetScene() != _scene || agent._world == this) {
        return;
    }
    agent._world = this;
    agent._crowdIndex = -1;
    agent._placed = false;
    agent._paramsDirty = true;
    agent._remainingStep = -1;
    _agents.push_back(&agent);
    // Without a crowd the agent just waits in the list; Build lets it join.
    if (_crowd) {
        JoinCrowd(agent);
    }
}

void NavigationWorld::RemoveAgent(NavAgent& agent) {
    if (agent._world != this) {
        return;
    }
    if (_crowd && agent._crowdIndex >= 0) {
        _crowd->Remove(agent._crowdIndex);
    }
    agent._crowdIndex = -1;
    agent._world = nullptr;
    agent._placed = false;
    agent._remainingStep = -1;
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
}

bool NavigationWorld::JoinCrowd(NavAgent& agent) {
    if (!_crowd) {
        return false;
    }
    const Vec3 position = agent.GetTransform().Position() - Vec3(0.0f, agent._baseOffset, 0.0f);
    const float speed = agent._isStopped ? 0.0f : agent._speed;
    const int index = _crowd->Add(position, SetupOf(agent, _settings.agentHeight, speed));
    // The index stays -1, so SyncAgent tries again each step and the agent gets in once a place is
    // free. That is also why the warning is given only once.
    if (index < 0) {
        if (!_warnedCrowdFull) {
            Log::Warning("Navigation: the crowd is full ({} agents); '{}' stands still", _settings.maxAgents,
                         agent.GetGameObject().Name());
            _warnedCrowdFull = true;
        }
        return false;
    }
    agent._crowdIndex = index;
    agent._appliedSpeed = speed;
    agent._finalApproach = false;
    agent._paramsDirty = false;
    // No position has been written for this crowd yet, so an old _lastPlaced must not be read as a
    // shove.
    agent._placed = false;
    if (agent._hasDestination && _crowd->OnMesh(index)) {
        RequestPath(agent);
    }
    return true;
}

// The agent must already have a crowd index and the mesh must exist. On failure the walker is left
// where it was.
bool NavigationWorld::PlaceOnMesh(NavAgent& agent, const Vec3& point, const Vec3& halfExtents) {
    Vec3 nearest;
    const std::uint32_t ref = _mesh->FindNearest(point, halfExtents, nearest);
    if (ref == 0) {
        return false;
    }
    _crowd->Place(agent._crowdIndex, ref, nearest);
    return true;
}

bool NavigationWorld::RequestPath(NavAgent& agent) {
    Vec3 target;
    // Snaps the destination as it was asked for, not the earlier snapped target, so a replan after
    // a tile change can find a better point. _target keeps the snapped one, lowered to the ground.
    const std::uint32_t ref = _mesh->FindNearest(agent._destination, SnapExtents(), target);
    if (ref == 0 || !_crowd->RequestTarget(agent._crowdIndex, ref, target)) {
        return false;
    }
    agent._target = ToGround(target);
    agent._remainingStep = -1;
    return true;
}

bool NavigationWorld::SetAgentDestination(NavAgent& agent, const Vec3& destination) {
    if (!EnsureNavMesh() || (agent._crowdIndex < 0 && !JoinCrowd(agent))) {
        return false;
    }
    const int index = agent._crowdIndex;
    if (!_crowd->OnMesh(index)) {
        const Vec3 position = agent.GetTransform().Position() - Vec3(0.0f, agent._baseOffset, 0.0f);
        if (!PlaceOnMesh(agent, position, PlacementExtents())) {
            return false;
        }
    }
    const Vec3 previous = agent._destination;
    // RequestPath reads _destination, so it is set before the call and put back on failure; an
    // agent already under way then keeps its earlier goal.
    agent._destination = destination;
    if (!RequestPath(agent)) {
        agent._destination = previous;
        return false;
    }
    agent._hasDestination = true;
    return true;
}

void NavigationWorld::ResetAgentPath(NavAgent& agent) {
    if (_crowd && agent._crowdIndex >= 0) {
        // Clears the target in the crowd alone; the agent's own fields are not touched here.
        _crowd->ResetTarget(agent._crowdIndex);
    }
}

bool NavigationWorld::WarpAgent(NavAgent& agent, const Vec3& position) {
    if (!EnsureNavMesh() || (agent._crowdIndex < 0 && !JoinCrowd(agent))) {
        return false;
    }
    if (!PlaceOnMesh(agent, position, SnapExtents())) {
        return false;
    }
    Transform& transform = agent.GetTransform();
    transform.SetPosition(ToGround(_crowd->Position(agent._crowdIndex)) + Vec3(0.0f, agent._baseOffset, 0.0f));
    // Read back from the transform, so that the next SyncAgent sees no difference and does not
    // take the warp for a shove.
    agent._lastPlaced = transform.Position();
    agent._placed = true;
    if (agent._hasDestination) {
        RequestPath(agent);
    }
    agent._remainingStep = -1;
    return true;
}

void NavigationWorld::HaltAgent(NavAgent& agent) {
    if (_crowd && agent._crowdIndex >= 0) {
        _crowd->Halt(agent._crowdIndex);
    }
}

float NavigationWorld::AgentRemainingDistance(const NavAgent& agent) const {
    // Worked out at most once per step unless something resets the stamp to -1, as a new path, a
    // shove or a warp does.
    if (agent._remainingStep == _stepCount) {
        return agent._remaining;
    }
    if (_crowd && agent._crowdIndex >= 0 && _crowd->OnMesh(agent._crowdIndex)) {
        agent._remaining = _crowd->RemainingDistance(agent._crowdIndex);
    } else {
        // Off the mesh there is no path to measure, so the straight line to the last target stands
        // in.
        agent._remaining =
            glm::distance(agent.GetTransform().Position() - Vec3(0.0f, agent._baseOffset, 0.0f), agent._target);
    }
    agent._remainingStep = _stepCount;
    return agent._remaining;
}

bool NavigationWorld::AgentPathPending(const NavAgent& agent) const {
    return _crowd && agent._crowdIndex >= 0 && _crowd->Pending(agent._crowdIndex);
}

Vec3 NavigationWorld::AgentVelocity(const NavAgent& agent) const {
    return _crowd && agent._crowdIndex >= 0 ? _crowd->Velocity(agent._crowdIndex) : Vec3(0.0f);
}

bool NavigationWorld::AgentOnMesh(const NavAgent& agent) const {
    return _crowd && agent._crowdIndex >= 0 && _crowd->OnMesh(agent._crowdIndex);
}

int NavigationWorld::AgentsInCrowd() const {
    return _crowd ? _crowd->ActiveCount() : 0;
}

} // namespace holdout
