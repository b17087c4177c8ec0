/*
 * Emits point particles from a scene object and moves, ages, recolours and resizes them until
 * their lifetime runs out. Play, Stop and Pause only set flags and counters, apart from the burst
 * Play emits at once; Simulate then ages and moves what is alive before adding what the rate has
 * earned. Both the burst and the rate go through EmitOwn, which enforces the particle cap. The
 * simulation space decides whether live particles follow the object as it moves and turns, or keep
 * the path they were given at emission.
 */
#include "engine/particles/ParticleEmitter.h"
#include "engine/content/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace holdout {
namespace {

// Uniform over the cap of the unit sphere around +z within `halfAngle` degrees.
Vec3 ConeDirection(RandomService& random, float halfAngle) {
    const float limit = std::cos(glm::radians(std::clamp(halfAngle, 0.0f, 180.0f)));
    // Uniform in the cosine, not the angle, because bands of equal height on a sphere have equal
    // area; a uniform angle would crowd the axis. With a half angle of 90 the limit is 0, so a
    // draw of 0.5 gives cosine 0.5, which is 60 degrees off the axis.
    const float cosTheta = 1.0f - random.Value() * (1.0f - limit);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, glm::two_pi<float>());
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

} // namespace

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& t) {
    t.Field("name", &ParticleEmitter::_name);
    t.Field("lifetime", &ParticleEmitter::_lifetime).Min(0.0);
    t.Field("startSpeed", &ParticleEmitter::_startSpeed);
    t.Field("spreadAngle", &ParticleEmitter::_spreadAngle).Range(0.0, 180.0);
    t.Field("radius", &ParticleEmitter::_radius).Min(0.0);
    t.Field("gravityFactor", &ParticleEmitter::_gravityFactor);
    t.Field("startColor", &ParticleEmitter::_startColor);
    t.Field("endColor", &ParticleEmitter::_endColor);
    t.Field("startSize", &ParticleEmitter::_startSize).Min(0.0);
    t.Field("endSize", &ParticleEmitter::_endSize).Min(0.0);
    t.Field("space", &ParticleEmitter::_space);
    t.Field("rate", &ParticleEmitter::_rate).Min(0.0);
    t.Field("burst", &ParticleEmitter::_burst).Min(0.0);
    t.Field("duration", &ParticleEmitter::_duration).Min(0.0);
    t.Field("maxParticles", &ParticleEmitter::_maxParticles).Min(0.0);
    t.Field("playOnAwake", &ParticleEmitter::_playOnAwake);
}

const std::string& ParticleEmitter::Name() const {
    return _name.empty() ? GetGameObject().Name() : _name;
}

std::vector<ParticleEmitter*> ParticleEmitter::ChildEmitters() const {
    std::vector<ParticleEmitter*> below = GetGameObject().GetComponentsInChildren<ParticleEmitter>();
    // WithChildren has already applied the call to this emitter; left in the list, it would emit
    // twice.
    std::erase(below, this);
    return below;
}

template <typename F> void ParticleEmitter::WithChildren(bool withChildren, F&& apply) {
    apply(*this);
    if (withChildren) {
        for (ParticleEmitter* child : ChildEmitters()) {
            apply(*child);
        }
    }
}

void ParticleEmitter::Emit(int count, bool withChildren) {
    WithChildren(withChildren, [count](ParticleEmitter& e) { e.EmitOwn(count); });
}

void ParticleEmitter::Play(bool withChildren) {
    WithChildren(withChildren, [](ParticleEmitter& e) {
        // Resuming leaves the elapsed time and the carry alone and fires no second burst.
        if (e._paused) {
            e._paused = false;
            return;
        }
        if (e._playing) {
            return;
        }
        e._playing = true;
        e._playedFor = 0.0f;
        e._emitCarry = 0.0f;
        e.EmitOwn(e._burst);
    });
}

void ParticleEmitter::Stop(bool withChildren) {
    // Live particles stay: Simulate goes on ageing and moving them until they expire.
    WithChildren(withChildren, [](ParticleEmitter& e) {
        e._playing = false;
        e._paused = false;
    });
}

void ParticleEmitter::Pause(bool withChildren) {
    WithChildren(withChildren, [](ParticleEmitter& e) { e._paused = true; });
}

void ParticleEmitter::Clear(bool withChildren) {
    WithChildren(withChildren, [](ParticleEmitter& e) { e._particles.clear(); });
}

Vec3 ParticleEmitter::ToWorld(const Vec3& local) const {
    const Transform& t = GetTransform();
    // Position and rotation only: the object's scale does not stretch the offset.
    return t.Position() + t.Rotation() * local;
}

void ParticleEmitter::EmitOwn(int count) {
    if (count <= 0) {
        return;
    }
    RandomService& random = GetEngine().GetRandom();
    const Quat rotation = GetTransform().Rotation();
    // Clamped before the cast, since a negative cap would turn into a huge unsigned one.
    const auto room = static_cast<size_t>(std::max(0, _maxParticles));
    // Particles over the cap are dropped, not postponed.
    for (int i = 0; i < count && _particles.size() < room; ++i) {
        Particle p;
        p.lifetime = _lifetime;
        p.color = _startColor;
        p.size = _startSize;
        const Vec3 offset = _radius > 0.0f ? random.InsideUnitSphere() * _radius : Vec3(0.0f);
        const Vec3 direction = ConeDirection(random, _spreadAngle) * _startSpeed;
        if (_space == ParticleSpace::Local) {
            p.local = offset;
            p.velocity = direction;
            p.position = ToWorld(offset);
        } else {
            p.position = ToWorld(offset);
            // Turned once, here, so a later turn of the object does not bend particles already in
            // flight.
            p.velocity = rotation * direction;
        }
        _particles.push_back(p);
    }
}

void ParticleEmitter::Simulate(float deltaTime) {
    // A pause freezes ages as well as motion and emission.
    if (_paused || deltaTime <= 0.0f) {
        return;
    }
    std::erase_if(_particles, [deltaTime](Particle& p) {
        p.age += deltaTime;
        return p.age >= p.lifetime;
    });
    const bool local = _space == ParticleSpace::Local;
    const Quat rotation = GetTransform().Rotation();
    // In its own frame an emitter that turns sees gravity turn the other way.
    const Vec3 gravity = (local ? glm::inverse(rotation) * Gravity : Gravity) * _gravityFactor;
    for (Particle& p : _particles) {
        // Velocity first, so the move below already uses this step's gravity.
        p.velocity += gravity * deltaTime;
        const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        p.color = math::Lerp(_startColor, _endColor, life);
        p.size = _startSize + (_endSize - _startSize) * life;
        if (local) {
            p.local += p.velocity * deltaTime;
            p.position = ToWorld(p.local);
        } else {
            p.position += p.velocity * deltaTime;
        }
    }
    if (!_playing) {
        return;
    }
    float emitting = deltaTime;
    if (_duration > 0.0f) {
        // Only the part of the step inside the duration emits: with duration 1, 0.9 played and a
        // step of 0.25, that is 0.1.
        emitting = std::min(deltaTime, _duration - _playedFor);
    }
    _playedFor += deltaTime;
    _emitCarry += _rate * std::max(0.0f, emitting);
    // The fraction carries over so that low rates still emit: rate 10 over 0.25 seconds earns 2.5,
    // so 2 are emitted and 0.5 waits for the next step.
    const auto due = static_cast<int>(std::floor(_emitCarry));
    _emitCarry -= static_cast<float>(due);
    EmitOwn(due);
    if (_duration > 0.0f && _playedFor >= _duration) {
        _playing = false;
    }
}

void ParticleEmitter::Awake() {
    if (_playOnAwake) {
        // Without children, as each child emitter has its own playOnAwake.
        Play(false);
    }
}

void ParticleEmitter::OnEnable() {
    if (auto* system = GetEngine().GetSystem<ParticleSystem>()) {
        system->Register(*this);
    }
}

} // namespace holdout
