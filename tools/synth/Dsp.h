#pragma once

// Small building blocks for the synthesiser's recipes. Everything is deterministic: our own
// random generator, no library distributions, no time or thread dependence.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tw::dsp
{

constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

class Random
{
public:
    explicit Random(std::uint32_t seed) : m_state(seed != 0 ? seed : 0x2545F491u) {}
    std::uint32_t NextU32()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Uniform in [0, 1).
    double Next() { return (NextU32() >> 8) * (1.0 / 16777216.0); }
    // Uniform in [-1, 1).
    double Noise() { return 2.0 * Next() - 1.0; }

private:
    std::uint32_t m_state;
};

inline double MidiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

inline double SmoothStep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Attack (smooth rise), then exponential decay with time constant `decay`; zero before 0.
inline double AttackDecay(double t, double attack, double decay)
{
    if (t < 0.0)
    {
        return 0.0;
    }
    if (t < attack)
    {
        return SmoothStep(t / attack);
    }
    return std::exp(-(t - attack) / decay);
}

// A sine oscillator whose frequency may change every sample without clicks.
class Oscillator
{
public:
    double Sine(double hz, double rate)
    {
        const double out = std::sin(m_phase);
        Advance(hz, rate);
        return out;
    }
    // A band-limited-enough triangle-like tone: odd harmonics 1, 3, 5 with falling weights.
    double Soft(double hz, double rate)
    {
        const double out = std::sin(m_phase) + std::sin(3.0 * m_phase) / 9.0 + std::sin(5.0 * m_phase) / 25.0;
        Advance(hz, rate);
        return out;
    }
    // A warm saw from a handful of harmonics (few enough to stay below Nyquist for our notes).
    double Saw(double hz, double rate, int harmonics = 8)
    {
        double out = 0.0;
        for (int k = 1; k <= harmonics; ++k)
        {
            if (hz * k > rate * 0.45)
            {
                break;
            }
            out += std::sin(k * m_phase) / k;
        }
        Advance(hz, rate);
        return out * 0.6;
    }
    double Phase() const { return m_phase; }
    void SetPhase(double phase) { m_phase = phase; }

private:
    void Advance(double hz, double rate)
    {
        m_phase += TWO_PI * hz / rate;
        if (m_phase > TWO_PI)
        {
            m_phase -= TWO_PI;
        }
    }
    double m_phase = 0.0;
};

// One-pole low-pass.
class OnePole
{
public:
    double LowPass(double x, double cutoffHz, double rate)
    {
        const double a = 1.0 - std::exp(-TWO_PI * cutoffHz / rate);
        m_y += a * (x - m_y);
        return m_y;
    }
    double HighPass(double x, double cutoffHz, double rate) { return x - LowPass(x, cutoffHz, rate); }

private:
    double m_y = 0.0;
};

// State-variable filter (trapezoidal, stable under fast cutoff sweeps).
class Svf
{
public:
    struct Out
    {
        double low;
        double band;
        double high;
    };
    Out Process(double x, double cutoffHz, double q, double rate)
    {
        const double g = std::tan(PI * std::min(cutoffHz, rate * 0.45) / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double v3 = x - m_ic2;
        const double v1 = a1 * m_ic1 + g * a1 * v3;
        const double v2 = m_ic2 + g * v1;
        m_ic1 = 2.0 * v1 - m_ic1;
        m_ic2 = 2.0 * v2 - m_ic2;
        return {v2, v1, x - k * v1 - v2};
    }

private:
    double m_ic1 = 0.0;
    double m_ic2 = 0.0;
};

// Scales so the largest magnitude is `peak` (silence is left alone).
inline void Normalise(std::vector<float>& samples, double peak)
{
    float most = 0.0f;
    for (float s : samples)
    {
        most = std::max(most, std::fabs(s));
    }
    if (most <= 0.0f)
    {
        return;
    }
    const float scale = static_cast<float>(peak / most);
    for (float& s : samples)
    {
        s *= scale;
    }
}

// Fades the first and last `seconds` (mono or interleaved) so a one-shot starts and ends at zero.
inline void FadeEdges(std::vector<float>& samples, int channels, int rate, double inSeconds,
                      double outSeconds)
{
    const int frames = static_cast<int>(samples.size()) / channels;
    const int in = std::min(frames, static_cast<int>(inSeconds * rate));
    const int out = std::min(frames, static_cast<int>(outSeconds * rate));
    for (int f = 0; f < in; ++f)
    {
        const float g = static_cast<float>(SmoothStep(static_cast<double>(f) / in));
        for (int c = 0; c < channels; ++c)
        {
            samples[static_cast<std::size_t>(f * channels + c)] *= g;
        }
    }
    for (int f = 0; f < out; ++f)
    {
        const float g = static_cast<float>(SmoothStep(static_cast<double>(f) / out));
        const int frame = frames - 1 - f;
        for (int c = 0; c < channels; ++c)
        {
            samples[static_cast<std::size_t>(frame * channels + c)] *= g;
        }
    }
}

} // namespace tw::dsp
