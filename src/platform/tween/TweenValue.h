/*
 * Lets values of several types be handled as plain floats: each supported type has a
 * specialization that names its kind, spreads a value over floats with Store and rebuilds it with
 * Load. The two must keep the same component order, or a stored value comes back scrambled.
 * Supporting another type takes an enum entry and a specialization, and at most four floats, the
 * size of TweenComponents.
 */
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <array>
#include <type_traits>

namespace tw
{

// The kinds of value a tween can drive. Quaternions interpolate spherically; everything else
// component by component.
enum class TweenValueKind
{
    Float,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    NumKinds
};

// Every tweened value is held as up to four floats.
using TweenComponents = std::array<float, 4>;

// Has no definition, so a type without a specialization fails TweenableValue instead of compiling
// with some default.
template <typename T> struct TweenValueTraits;

template <> struct TweenValueTraits<float>
{
    static constexpr TweenValueKind KIND = TweenValueKind::Float;
    // Sets out[0] alone; the remaining floats of a TweenComponents keep whatever they held before.
    static void Store(float v, float* out) { out[0] = v; }
    static float Load(const float* in) { return in[0]; }
};

template <> struct TweenValueTraits<Vector2>
{
    static constexpr TweenValueKind KIND = TweenValueKind::Vector2;
    static void Store(const Vector2& v, float* out)
    {
        out[0] = v.x;
        out[1] = v.y;
    }
    static Vector2 Load(const float* in) { return {in[0], in[1]}; }
};

template <> struct TweenValueTraits<Vector3>
{
    static constexpr TweenValueKind KIND = TweenValueKind::Vector3;
    static void Store(const Vector3& v, float* out)
    {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
    static Vector3 Load(const float* in) { return {in[0], in[1], in[2]}; }
};

template <> struct TweenValueTraits<Quaternion>
{
    static constexpr TweenValueKind KIND = TweenValueKind::Quaternion;
    static void Store(const Quaternion& q, float* out)
    {
        out[0] = q.x;
        out[1] = q.y;
        out[2] = q.z;
        out[3] = q.w;
    }
    static Quaternion Load(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

template <> struct TweenValueTraits<Color>
{
    static constexpr TweenValueKind KIND = TweenValueKind::Color;
    static void Store(const Color& c, float* out)
    {
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    }
    static Color Load(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

// The value type a getter returns: float, Vector2, Vector3, Quaternion or Color.
template <typename Getter> using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

// Matches the exact type, so const float or float& fails; decaying a getter's result, as
// TweenValueOf does, strips these first.
template <typename T>
concept TweenableValue = requires
{
    TweenValueTraits<T>::KIND;
};

} // namespace tw
