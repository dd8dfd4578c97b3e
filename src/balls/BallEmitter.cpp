/*
 * Turns a start delay and a rate into calls to BallController::Emit, each at a pseudo-random point
 * of a disc. Awake derives the disc from the capsule, adds the delay timer and goes through Reset,
 * which also reseeds the generator. StartEmitting runs the timer, whose callback sets m_emitting
 * and fires the first ball; from then on Update accumulates frame time and fires the rest.
 * StopEmitting clears the same flag and accumulator but leaves the random state alone, so only
 * Reset restarts the sequence of points.
 */
#include "balls/BallEmitter.h"

#include "balls/BallController.h"
#include "game/SRResources.h"
#include "game/Timer.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"
#include "platform/scene/TypeRegistry.h"

#include <cmath>

namespace tw
{

namespace
{

// FNV-1a over the emitter's name and the bytes of its emission root, so two emitters of one level
// differ while every attempt at the level repeats.
std::uint32_t Seed(std::string_view name, const Vector3& root)
{
    std::uint32_t hash = 2166136261u;
    auto add = [&hash](unsigned char byte)
    {
        hash = (hash ^ byte) * 16777619u;
    };
    for (const char c : name)
    {
        add(static_cast<unsigned char>(c));
    }
    const float coordinates[3] = {root.x, root.y, root.z};
    const auto* bytes = reinterpret_cast<const unsigned char*>(coordinates);
    for (size_t i = 0; i < sizeof(coordinates); ++i)
    {
        add(bytes[i]);
    }
    // Zero is a fixed point of xorshift: a state of 0 would yield 0 for ever and put every ball at
    // the same point, so it is replaced by 1.
    return hash != 0 ? hash : 1u;
}

} // namespace

Timer* BallEmitter::EmitterStartTimer() const
{
    return m_emitterStartTimer.Get();
}

void BallEmitter::Awake()
{
    if (const auto* shape = dynamic_cast<const CapsuleCollider*>(m_emitterShape.Get()))
    {
        // Half the height below the shape's position along world up: a capsule at y = 5 with
        // height 2 gives a root at y = 4. The tilt of the shape is not taken into account.
        m_emissionRootPosition = shape->GetTransform().Position() - Vector3::Up() * (shape->Height() * 0.5f);
        m_emissionRadius = shape->Radius() * m_shapeRadiusToEmissionRadiusRatio;
    }
    else
    {
        Log::Error(
            Concat(GetGameObject().Name(),
                   ": BallEmitter's m_emitterShape is not a CapsuleCollider; balls leave from its centre"));
        m_emissionRootPosition = GetTransform().Position();
        m_emissionRadius = 0.0f;
    }
    m_emitterStartTimer = GetGameObject().AddComponent<Timer>();
    // Comes last because Reset needs the timer to attach its callback to and seeds from the root
    // position set above. Passing the members back in keeps values that an earlier Reset stored
    // before the timer existed.
    Reset(m_emissionRate, m_emissionStartDelay);
}

void BallEmitter::Reset(float emissionRate, float emissionStartDelay)
{
    m_emissionRate = emissionRate;
    m_emissionStartDelay = emissionStartDelay;
    if (Timer* timer = m_emitterStartTimer.Get())
    {
        timer->Reset(emissionStartDelay, false, true, [this] { OnEmissionStartDelayComplete(); });
    }
    m_emitting = false;
    m_emissionTimer = 0.0f;
    m_randomState = Seed(GetGameObject().Name(), m_emissionRootPosition);
}

void BallEmitter::StartEmitting()
{
    if (Timer* timer = m_emitterStartTimer.Get())
    {
        // Clears the elapsed time first, so a repeated call begins the whole delay again.
        timer->Reset();
        timer->StartTimer();
    }
}

void BallEmitter::StopEmitting()
{
    m_emitting = false;
    m_emissionTimer = 0.0f;
    if (Timer* timer = m_emitterStartTimer.Get())
    {
        timer->Reset();
    }
}

void BallEmitter::OnEmissionStartDelayComplete()
{
    m_emitting = true;
    EmitBall();
}

void BallEmitter::Update()
{
    if (!m_emitting)
    {
        return;
    }
    m_emissionTimer += GetGameObject().GetWorld().Clock().deltaTime;
    // The remainder is dropped: at most one ball per frame, and a rate of 0 never fires here.
    if (m_emissionRate > 0.0f && m_emissionTimer > 1.0f / m_emissionRate)
    {
        EmitBall();
        m_emissionTimer = 0.0f;
    }
}

void BallEmitter::EmitBall()
{
    BallController* pool = BallController::Current();
    if (pool == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": no ball pool to emit from"));
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    RandomPointInUnitCircle(x, y);
    // The disc lies flat: the circle's y becomes world z, and the height stays that of the root.
    const Vector3 position =
        m_emissionRootPosition + Vector3{x * m_emissionRadius, 0.0f, y * m_emissionRadius};
    pool->Emit(position, m_initialForceVector, m_overrideRenderMaterial.Shared(),
               m_overrideBallPhysicsMaterial.Get(), m_gravityModifer);
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::BallEmitted().Name());
}

void BallEmitter::RandomPointInUnitCircle(float& x, float& y)
{
    // xorshift32: cheap, and the same sequence on every platform.
    auto next = [this]
    {
        // Dropping the low 8 bits leaves 24, which a float holds exactly. The largest result is
        // 16777215 / 16777216, so rounding never produces 1.
        m_randomState ^= m_randomState << 13;
        m_randomState ^= m_randomState >> 17;
        m_randomState ^= m_randomState << 5;
        return static_cast<float>(m_randomState >> 8) / 16777216.0f; // [0, 1)
    };
    // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, and
    // the inner half of the radius covers a quarter of the disc. The radius is drawn before the
    // angle; swapping the two draws would change every point for a given seed.
    const float radius = std::sqrt(next());
    const float angle = next() * 2.0f * Mathf::PI;
    x = radius * std::cos(angle);
    y = radius * std::sin(angle);
}

void BallEmitter::Describe(TypeDescriptor<BallEmitter>& d)
{
    // The emission rate and start delay are not described here; they arrive through Reset. The
    // quoted names are independent of the C++ identifiers, so renaming a member does not rename
    // its key.
    d.Field("m_emitterShape", &BallEmitter::m_emitterShape);
    d.Field("m_shapeRadiusToEmissionRadiusRatio", &BallEmitter::m_shapeRadiusToEmissionRadiusRatio);
    d.Field("m_overrideRenderMaterial", &BallEmitter::m_overrideRenderMaterial);
    d.Field("m_overrideBallPhysicsMaterial", &BallEmitter::m_overrideBallPhysicsMaterial);
    d.Field("m_gravityModifer", &BallEmitter::m_gravityModifer);
    d.Field("m_initialForceVector", &BallEmitter::m_initialForceVector);
}

} // namespace tw
