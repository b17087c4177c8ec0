#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"
#include "engine/particles/Particle.h"

namespace holdout {

// World: particles leave the emitter behind once emitted. Local: they live in the emitter's frame and
// move and turn with it (a shield around a hero, flames on a moving body).
enum class ParticleSpace { World, Local };

template <> struct EnumNames<ParticleSpace> {
    static constexpr std::array<std::string_view, 2> Names{"World", "Local"};
};

// A named effect: point particles emitted at the emitter's position, along its forward direction within
// a cone, that fall with gravity and change colour and size over their life. The emitters on objects
// below this one belong to the same effect: they emit, play, stop and clear with it.
//
// Simulated by the ParticleSystem each frame (FramePhase::Animation, after the animators) with game time;
// a disabled or inactive emitter keeps its particles frozen. The renderer reads Particles().
class ParticleEmitter final : public Behaviour {
public:
    // Units per second squared at a gravity factor of 1.
    static constexpr Vec3 Gravity{0.0f, -9.81f, 0.0f};

    static void Describe(TypeBuilder<ParticleEmitter>& t);

    // The effect's name from content, else its object's name.
    const std::string& Name() const;

    // `count` particles at once (none once MaxParticles are alive).
    void Emit(int count, bool withChildren = true);
    // Emits Burst at once, then Rate per second, for Duration seconds (0: until stopped). Resumes a
    // paused emitter without a new burst.
    void Play(bool withChildren = true);
    // No more emission; the particles out there live out their lifetime.
    void Stop(bool withChildren = true);
    // Freezes the particles where they are until Play.
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }

    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // The active emitters below this one, in hierarchy order.
    std::vector<ParticleEmitter*> ChildEmitters() const;

    // One step of `deltaTime` game seconds; the ParticleSystem calls it for every active, enabled one.
    void Simulate(float deltaTime);

    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    // Half-angle of the emission cone around the forward direction, in degrees: 0 straight ahead, 180
    // every direction.
    float SpreadAngle() const { return _spreadAngle; }
    void SetSpreadAngle(float degrees) { _spreadAngle = degrees; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    float GravityFactor() const { return _gravityFactor; }
    void SetGravityFactor(float factor) { _gravityFactor = factor; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }
    Color EndColor() const { return _endColor; }
    void SetEndColor(Color color) { _endColor = color; }
    float StartSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    float EndSize() const { return _endSize; }
    void SetEndSize(float size) { _endSize = size; }
    ParticleSpace Space() const { return _space; }
    void SetSpace(ParticleSpace space) { _space = space; }
    float Rate() const { return _rate; }
    void SetRate(float perSecond) { _rate = perSecond; }
    int Burst() const { return _burst; }
    void SetBurst(int count) { _burst = count; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count) { _maxParticles = count; }

    void Awake() override;
    void OnEnable() override;

private:
    template <typename F> void WithChildren(bool withChildren, F&& apply);
    void EmitOwn(int count);
    Vec3 ToWorld(const Vec3& local) const;

    std::string _name;
    float _lifetime = 1.0f;
    float _startSpeed = 1.0f;
    float _spreadAngle = 0.0f;
    float _radius = 0.0f;
    float _gravityFactor = 0.0f;
    Color _startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float _startSize = 0.1f;
    float _endSize = 0.1f;
    ParticleSpace _space = ParticleSpace::World;
    float _rate = 0.0f;
    int _burst = 0;
    float _duration = 0.0f;
    int _maxParticles = 1000;
    bool _playOnAwake = false;

    bool _playing = false;
    bool _paused = false;
    float _playedFor = 0.0f;
    float _emitCarry = 0.0f; // fractions of a particle owed by the rate
    std::vector<Particle> _particles;
};

} // namespace holdout
