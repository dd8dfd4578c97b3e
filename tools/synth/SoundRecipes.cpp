// The sound effects. Each recipe is a short mono one-shot built from a few sines, filtered noise
// and envelopes; every one is high-passed against DC, gently low-passed, faded at both edges (no
// clicks) and normalised to the same peak so groups start from a common loudness. "pitch" scales
// every frequency of a recipe, which is how variations of one sound differ.

#include "Dsp.h"
#include "Synthesiser.h"

namespace tw::synth
{

namespace
{

using namespace tw::dsp;

// Finish scales a clip to this peak, so the relative level constants inside a recipe set only the
// balance between its layers, not the final loudness.
constexpr double EFFECT_PEAK = 0.89; // about -1 dBFS

// The workspace for one clip: a recipe constructs it with a length, mixes layers into the buffer
// with Add, then calls Finish once and returns the result. The random generator is seeded from the
// recipe and shared by the layers, so reordering layers that draw noise changes the samples a
// given seed produces.
struct Builder
{
    explicit Builder(const ClipRecipe& r, double seconds)
        : recipe(r), rate(r.sampleRate), random(r.seed), pitch(r.Param("pitch", 1.0))
    {
        wave.sampleRate = r.sampleRate;
        wave.channels = 1;
        // The buffer starts silent because layers are summed into it. The frame count truncates:
        // 0.5 s at 11025 Hz is 5512.5, giving 5512 frames.
        wave.samples.assign(static_cast<std::size_t>(seconds * rate), 0.0f);
    }
    int Frames() const { return static_cast<int>(wave.samples.size()); }
    double Time(int i) const { return static_cast<double>(i) / rate; }
    // Mixes on top of what is already there. The index is not checked, so callers must keep i
    // within 0 to Frames() - 1.
    void Add(int i, double v) { wave.samples[static_cast<std::size_t>(i)] += static_cast<float>(v); }

    Wave Finish(double fadeIn = 0.002, double fadeOut = 0.01)
    {
        // A gentle top cut keeps noise-based sounds from hissing; the high-pass removes DC.
        OnePole dc;
        // The two filters are separate objects because they carry state from sample to sample;
        // sharing one would mix the high-pass history into the low-pass.
        OnePole top;
        for (float& s : wave.samples)
        {
            s = static_cast<float>(top.LowPass(dc.HighPass(s, 25.0, rate), 11000.0, rate));
        }
        // Fading comes before normalising so that the peak is measured on the faded signal. The
        // other way round, a loud attack inside the fade-in would be turned down after scaling and
        // the clip would end up below EFFECT_PEAK.
        FadeEdges(wave.samples, 1, static_cast<int>(rate), fadeIn, fadeOut);
        Normalise(wave.samples, EFFECT_PEAK);
        // The wave is a member, so a plain return would copy it. Moving it out leaves the builder
        // spent: nothing may be added after Finish.
        return std::move(wave);
    }

    const ClipRecipe& recipe;
    double rate;
    Random random;
    double pitch;
    Wave wave;
};

// A struck, slightly inharmonic body (wood or glass): three modes with their own decays.
void AddStrike(Builder& b, double start, double hz, double decay, double brightness, double level)
{
    // Mode frequencies as multiples of hz. They are not whole numbers, which is what makes the
    // body sound struck rather than like a plucked string. Higher modes are also quieter and die
    // sooner.
    static constexpr double RATIOS[] = {1.0, 2.76, 5.40};
    static constexpr double WEIGHTS[] = {1.0, 0.45, 0.2};
    static constexpr double DECAYS[] = {1.0, 0.45, 0.22};
    const int first = static_cast<int>(start * b.rate);
    for (int m = 0; m < 3; ++m)
    {
        const double f = hz * RATIOS[m];
        // Leaves out modes close to or above half the sample rate, which would alias. At 8000 Hz
        // the limit is 3600 Hz, so a 680 Hz strike loses its third mode (3672 Hz) but keeps the
        // second (about 1877 Hz).
        if (f > b.rate * 0.45)
        {
            continue;
        }
        // Brightness scales the upper modes and leaves the fundamental alone. With 0.8 the weights
        // become 1.0, 0.36 and 0.16.
        const double w = WEIGHTS[m] * (m == 0 ? 1.0 : brightness);
        // A negative start would otherwise index before the buffer. Time is still counted from
        // first, so such a strike would begin part-way through its decay.
        for (int i = std::max(first, 0); i < b.Frames(); ++i)
        {
            const double t = b.Time(i - first);
            const double env = AttackDecay(t, 0.0015, decay * DECAYS[m]);
            // Stops once the mode has faded to nothing, to save work. The time test keeps the loop
            // alive through the attack, where the envelope can still be below the threshold.
            if (env < 1e-4 && t > 0.01)
            {
                break;
            }
            b.Add(i, level * w * env * std::sin(TWO_PI * f * t));
        }
    }
}

// A bell from two-operator FM whose brightness fades faster than its body.
void AddBell(Builder& b, double start, double hz, double decay, double level)
{
    // The phase is computed directly from t, which works because hz is constant for the whole
    // bell. A gliding tone needs an Oscillator instead, which carries its phase between calls.
    const int first = static_cast<int>(start * b.rate);
    for (int i = std::max(first, 0); i < b.Frames(); ++i)
    {
        const double t = b.Time(i - first);
        const double env = AttackDecay(t, 0.003, decay);
        // The modulation depth falls with a time constant of 0.3 of the decay: for a decay of 0.25
        // s it drops from 1.6 to about 0.59 after 75 ms, leaving a nearly pure tone. The decay
        // must be above zero, or the first sample divides zero by zero.
        const double index = 1.6 * std::exp(-t / (decay * 0.3));
        const double mod = index * std::sin(TWO_PI * hz * 3.5 * t);
        b.Add(i, level * env * (std::sin(TWO_PI * hz * t + mod) + 0.25 * std::sin(TWO_PI * hz * 2.0 * t)));
    }
}

// Noise through a band-pass whose centre follows `centre(t)`, shaped by `envelope(t)`.
template <typename Centre, typename Envelope>
void AddNoiseSweep(Builder& b, double q, double level, Centre centre, Envelope envelope)
{
    Svf svf;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        // Pitch is applied here, so the centre callback must return unscaled Hz; scaling there as
        // well would apply it twice. One noise value is drawn per frame over the whole buffer,
        // even where the envelope is near zero.
        const double band = svf.Process(b.random.Noise(), centre(t) * b.pitch, q, b.rate).band;
        b.Add(i, level * envelope(t) * band);
    }
}

// A tone gliding exponentially from `from` to `to` Hz over `glide` seconds.
double Glide(double t, double from, double to, double glide)
{
    // Clamping holds the end frequency once the glide is over. Interpolating by ratio gives equal
    // musical intervals in equal times: 880 to 200 Hz passes about 420 Hz half-way, not 540. Both
    // frequencies must be above zero.
    const double x = std::clamp(t / glide, 0.0, 1.0);
    return from * std::pow(to / from, x);
}

Wave Flipper(const ClipRecipe& r)
{
    Builder b(r, 0.2);
    Oscillator body;
    Oscillator spring;
    Svf click;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        // The falling thump carries the sound, a short 930 Hz ring suggests the spring, and a 6 ms
        // noise tick marks the contact. The tones use separate oscillators because each advances
        // its own phase once per call.
        const double thump =
            AttackDecay(t, 0.002, 0.045) * body.Sine(Glide(t, 260.0, 105.0, 0.06) * b.pitch, b.rate);
        const double ring = 0.18 * AttackDecay(t, 0.001, 0.035) * spring.Sine(930.0 * b.pitch, b.rate);
        const double tick = 0.5 * AttackDecay(t, 0.0005, 0.006) *
                            click.Process(b.random.Noise(), 2600.0 * b.pitch, 1.5, b.rate).band;
        b.Add(i, thump + ring + tick);
    }
    return b.Finish(0.001, 0.02);
}

Wave FanSwoop(const ClipRecipe& r)
{
    Builder b(r, 0.7);
    // The centre rises from 450 to 2150 Hz at the middle of the clip and falls back. The 0.7
    // repeated in these formulas is the clip length given to Builder, so they must change
    // together.
    AddNoiseSweep(
        b, 2.2, 1.0, [](double t) { return 450.0 + 1700.0 * std::sin(PI * std::clamp(t / 0.7, 0.0, 1.0)); },
        [](double t)
        {
            const double x = std::clamp(t / 0.7, 0.0, 1.0);
            // The squared sine starts and ends at zero; the tilt weakens the second half, reaching
            // 0.7 at the end.
            return std::pow(std::sin(PI * x), 2.0) * (1.0 - 0.3 * x);
        });
    Oscillator tone;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        const double x = std::clamp(t / 0.7, 0.0, 1.0);
        b.Add(i, 0.08 * std::pow(std::sin(PI * x), 2.0) *
                     tone.Sine((300.0 + 160.0 * std::sin(PI * x)) * b.pitch, b.rate));
    }
    return b.Finish(0.01, 0.03);
}

Wave Magnet(const ClipRecipe& r)
{
    Builder b(r, 0.6);
    Oscillator a;
    Oscillator c;
    OnePole lp;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        const double hz = Glide(t, 110.0, 165.0, 0.5) * b.pitch;
        const double tremolo = 0.65 + 0.35 * std::sin(TWO_PI * 13.0 * t);
        // The second saw is 0.6% sharp, so the pair beats slowly, at about 0.66 Hz when the base
        // is 110 Hz and about 1 Hz at 165 Hz.
        const double tone = a.Saw(hz, b.rate, 10) + c.Saw(hz * 1.006, b.rate, 10);
        // Rises over 40 ms, holds until 0.35 s, then decays. The max keeps the exponent at zero
        // during the hold; without it the level would start far above 1. Several recipes below
        // share this shape.
        const double env = SmoothStep(t / 0.04) * std::exp(-std::max(0.0, t - 0.35) / 0.08);
        b.Add(i, env * tremolo * lp.LowPass(tone, 700.0 + 500.0 * t, b.rate));
    }
    return b.Finish(0.005, 0.04);
}

Wave Portal(const ClipRecipe& r)
{
    Builder b(r, 0.9);
    // A rising pentatonic sparkle over a soft whoosh.
    static constexpr double NOTES[] = {76, 79, 81, 84, 88};
    for (int n = 0; n < 5; ++n)
    {
        // Notes start 55 ms apart, well inside the 0.22 s decay, so they overlap into a shimmer.
        // Pitch multiplies the converted Hz, so a value of 2 raises the run by an octave.
        AddBell(b, 0.055 * n, MidiToHz(NOTES[n]) * b.pitch, 0.22, 0.35);
    }
    AddNoiseSweep(
        b, 1.4, 0.35, [](double t) { return 800.0 + 3000.0 * std::clamp(t / 0.5, 0.0, 1.0); },
        [](double t) { return SmoothStep(t / 0.15) * std::exp(-std::max(0.0, t - 0.15) / 0.15); });
    return b.Finish(0.003, 0.05);
}

Wave GravityPortal(const ClipRecipe& r)
{
    Builder b(r, 0.9);
    Oscillator main;
    Oscillator sub;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        const double wobble = 1.0 + 0.06 * std::sin(TWO_PI * 7.0 * t);
        // The wobble of 6% either way is applied before the sub-octave is derived, so both voices
        // waver together.
        const double hz = Glide(t, 880.0, 200.0, 0.75) * wobble * b.pitch;
        const double env = SmoothStep(t / 0.03) * std::exp(-std::max(0.0, t - 0.45) / 0.12);
        b.Add(i, env * (main.Soft(hz, b.rate) + 0.4 * sub.Sine(hz * 0.5, b.rate)));
    }
    return b.Finish(0.003, 0.05);
}

Wave SpeedUpPortal(const ClipRecipe& r)
{
    Builder b(r, 0.45);
    Oscillator tone;
    Oscillator fifth;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        const double hz = Glide(t, 320.0, 2200.0, 0.28) * b.pitch;
        // The fade begins at 0.22 s while the glide runs to 0.28 s, so the top pitch is reached at
        // about 37% level and the sound seems to fly off.
        const double env = SmoothStep(t / 0.015) * std::exp(-std::max(0.0, t - 0.22) / 0.06);
        b.Add(i, env * (0.7 * tone.Soft(hz, b.rate) + 0.3 * fifth.Sine(hz * 1.5, b.rate)));
    }
    AddNoiseSweep(
        b, 1.0, 0.3, [](double t) { return Glide(t, 1000.0, 6000.0, 0.3); },
        [](double t) { return SmoothStep(t / 0.05) * std::exp(-std::max(0.0, t - 0.15) / 0.05); });
    return b.Finish(0.002, 0.04);
}

Wave Cannon(const ClipRecipe& r)
{
    Builder b(r, 0.8);
    Oscillator boom;
    OnePole lp;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        const double body =
            AttackDecay(t, 0.003, 0.16) * boom.Sine(Glide(t, 120.0, 38.0, 0.25) * b.pitch, b.rate);
        const double cutoff = Glide(t, 1800.0, 150.0, 0.3);
        const double burst = AttackDecay(t, 0.001, 0.09) * lp.LowPass(b.random.Noise(), cutoff, b.rate) * 1.6;
        // Both layers are summed before tanh so that they saturate together, and the result stays
        // within -1 and 1. A sum of 1.0 comes out at about 0.92.
        b.Add(i, std::tanh(1.6 * (body + burst)));
    }
    return b.Finish(0.001, 0.06);
}

// A geared whirr gliding between two pitches, with a ratchet in its amplitude.
Wave Whirr(const ClipRecipe& r, double from, double to)
{
    // The glide lasts 0.3 s but the level starts dropping at 0.2 s, so the last part of the
    // movement is heard fading. Swapping from and to gives the reverse motion.
    Builder b(r, 0.35);
    Oscillator tone;
    OnePole lp;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        const double hz = Glide(t, from, to, 0.3) * b.pitch;
        const double ratchet = 0.7 + 0.3 * std::sin(TWO_PI * 28.0 * t);
        const double env = SmoothStep(t / 0.02) * std::exp(-std::max(0.0, t - 0.2) / 0.05);
        b.Add(i, env * ratchet * lp.LowPass(tone.Saw(hz, b.rate, 12), 1400.0, b.rate));
    }
    return b.Finish(0.003, 0.03);
}

Wave ElementRotate(const ClipRecipe& r)
{
    return Whirr(r, 180.0, 310.0);
}

Wave ElementRotateBack(const ClipRecipe& r)
{
    return Whirr(r, 310.0, 180.0);
}

// A "fwip": band-passed noise and a soft tone sliding together.
Wave Slide(const ClipRecipe& r, double from, double to)
{
    Builder b(r, 0.3);
    // The noise is centred an octave above the tone and uses the same glide time, so the two
    // layers move in parallel: from 320 to 720 Hz, the noise goes from 640 to 1440.
    AddNoiseSweep(
        b, 3.0, 0.9, [from, to](double t) { return Glide(t, from * 2.0, to * 2.0, 0.22); },
        [](double t) { return SmoothStep(t / 0.03) * std::exp(-std::max(0.0, t - 0.12) / 0.05); });
    Oscillator tone;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        const double env = SmoothStep(t / 0.02) * std::exp(-std::max(0.0, t - 0.1) / 0.05);
        b.Add(i, 0.35 * env * tone.Sine(Glide(t, from, to, 0.22) * b.pitch, b.rate));
    }
    return b.Finish(0.003, 0.03);
}

Wave ElementSlide(const ClipRecipe& r)
{
    return Slide(r, 320.0, 720.0);
}

Wave ElementSlideBack(const ClipRecipe& r)
{
    return Slide(r, 720.0, 320.0);
}

Wave BallOnFrictionPad(const ClipRecipe& r)
{
    Builder b(r, 0.5);
    Svf rub;
    OnePole grainLp;
    double grain = 0.0;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        // Sparse grains make the scrape gritty rather than a plain hiss.
        if (b.random.Next() < 0.004)
        {
            // Set rather than added, so grains that fall close together restart the decay instead
            // of piling up, and grain stays within 0 and 1.
            grain = 1.0;
        }
        // This decay is per sample, not per second: the value halves in about 138 frames, roughly
        // 3 ms at 44100 Hz, and more slowly at lower sample rates.
        grain *= 0.995;
        const double texture = 0.45 + 0.55 * grainLp.LowPass(grain, 60.0, b.rate);
        const double noise = rub.Process(b.random.Noise(), 1100.0 * b.pitch, 0.9, b.rate).band;
        // The closing ramp counts back from 0.5 s, the length given to Builder, and begins at 0.38
        // s. Keep the two numbers equal.
        const double env = SmoothStep(t / 0.04) * SmoothStep((0.5 - t) / 0.12);
        b.Add(i, env * texture * noise);
    }
    return b.Finish(0.01, 0.03);
}

Wave BallCollision(const ClipRecipe& r)
{
    Builder b(r, 0.16);
    AddStrike(b, 0.0, 680.0 * b.pitch, 0.05, 0.8, 1.0);
    Svf click;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        // A burst of a few milliseconds adds the hard contact that the strike's modes lack.
        b.Add(i, 0.35 * AttackDecay(t, 0.0003, 0.003) *
                     click.Process(b.random.Noise(), 4000.0, 1.2, b.rate).band);
    }
    return b.Finish(0.0005, 0.02);
}

Wave BallEmitted(const ClipRecipe& r)
{
    Builder b(r, 0.16);
    Oscillator pop;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        // The upward glide over 60 ms, under a decay of similar length, turns a plain sine into a
        // pop.
        b.Add(i, AttackDecay(t, 0.004, 0.045) * pop.Sine(Glide(t, 340.0, 900.0, 0.06) * b.pitch, b.rate));
    }
    return b.Finish(0.002, 0.03);
}

Wave BallInGoal(const ClipRecipe& r)
{
    Builder b(r, 0.7);
    AddBell(b, 0.0, MidiToHz(88) * b.pitch, 0.25, 0.6);
    // Seven semitones above the first bell, a perfect fifth, entering 70 ms later while the first
    // still rings.
    AddBell(b, 0.07, MidiToHz(95) * b.pitch, 0.3, 0.45);
    return b.Finish(0.002, 0.08);
}

Wave LevelComplete(const ClipRecipe& r)
{
    Builder b(r, 2.2);
    // Up the major arpeggio, then a held chord.
    static constexpr double NOTES[] = {72, 76, 79, 84};
    for (int n = 0; n < 4; ++n)
    {
        AddBell(b, 0.11 * n, MidiToHz(NOTES[n]) * b.pitch, 0.25, 0.5);
        // Twelve semitones down halves the frequency, so a soft strike doubles each bell an octave
        // below.
        AddStrike(b, 0.11 * n, MidiToHz(NOTES[n] - 12) * b.pitch, 0.12, 0.4, 0.3);
    }
    static constexpr double CHORD[] = {60, 64, 67, 72};
    Oscillator oscs[4];
    OnePole lp;
    for (int i = 0; i < b.Frames(); ++i)
    {
        // Four notes spaced 0.11 s apart put the next beat at 0.44 s, where the chord and the
        // final bell enter. Changing the spacing means changing both 0.44 values.
        const double t = b.Time(i) - 0.44;
        if (t < 0.0)
        {
            continue;
        }
        double pad = 0.0;
        for (int n = 0; n < 4; ++n)
        {
            // One oscillator per note, since each keeps its own phase; the 0.18 below brings the
            // sum of four saws down to sit under the bells.
            pad += oscs[n].Saw(MidiToHz(CHORD[n]) * b.pitch, b.rate, 6);
        }
        const double env = SmoothStep(t / 0.08) * std::exp(-t / 0.6);
        b.Add(i, 0.18 * env * lp.LowPass(pad, 1800.0, b.rate));
    }
    AddBell(b, 0.44, MidiToHz(88) * b.pitch, 0.7, 0.5);
    return b.Finish(0.002, 0.2);
}

Wave Pressed(const ClipRecipe& r)
{
    Builder b(r, 0.08);
    Oscillator blip;
    OnePole hp;
    for (int i = 0; i < b.Frames(); ++i)
    {
        const double t = b.Time(i);
        const double tone = AttackDecay(t, 0.001, 0.018) * blip.Sine(1250.0 * b.pitch, b.rate);
        // Two milliseconds of high-passed noise give the blip a tactile edge without lengthening
        // it.
        const double tick =
            0.3 * AttackDecay(t, 0.0003, 0.002) * hp.HighPass(b.random.Noise(), 3000.0, b.rate);
        b.Add(i, tone + tick);
    }
    return b.Finish(0.0005, 0.015);
}

Wave Locked(const ClipRecipe& r)
{
    Builder b(r, 0.34);
    for (int n = 0; n < 2; ++n)
    {
        const double start = 0.12 * n;
        const double hz = (n == 0 ? 185.0 : 150.0) * b.pitch;
        // Declared inside the loop so that the second, lower buzz starts with fresh phase and
        // filter state. Add mixes, so the tail of the first carries on beneath it.
        Oscillator tone;
        OnePole lp;
        const int first = static_cast<int>(start * b.rate);
        for (int i = first; i < b.Frames(); ++i)
        {
            const double t = b.Time(i - first);
            b.Add(i, AttackDecay(t, 0.002, 0.05) * lp.LowPass(tone.Saw(hz, b.rate, 8), 900.0, b.rate));
        }
    }
    return b.Finish(0.001, 0.03);
}

Wave Toggle(const ClipRecipe& r)
{
    Builder b(r, 0.16);
    for (int n = 0; n < 2; ++n)
    {
        const int first = static_cast<int>(0.05 * n * b.rate);
        // The second blip is 3:2 above the first, a rising fifth, and starts 50 ms later.
        const double hz = (n == 0 ? 660.0 : 990.0) * b.pitch;
        for (int i = first; i < b.Frames(); ++i)
        {
            const double t = b.Time(i - first);
            b.Add(i, AttackDecay(t, 0.002, 0.025) *
                         (std::sin(TWO_PI * hz * t) + 0.15 * std::sin(TWO_PI * 2.0 * hz * t)));
        }
    }
    return b.Finish(0.001, 0.02);
}

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its names are matched exactly, including case, against the descriptor's "recipe"
// value; renaming one makes descriptors that use the old name fail.
const std::vector<RecipeEntry>& SoundRecipes()
{
    static const std::vector<RecipeEntry> recipes = {
        {"Flipper", Flipper},
        {"FanSwoop", FanSwoop},
        {"Magnet", Magnet},
        {"Portal", Portal},
        {"GravityPortal", GravityPortal},
        {"SpeedUpPortal", SpeedUpPortal},
        {"Cannon", Cannon},
        {"ElementRotate", ElementRotate},
        {"ElementRotateBack", ElementRotateBack},
        {"ElementSlide", ElementSlide},
        {"ElementSlideBack", ElementSlideBack},
        {"BallOnFrictionPad", BallOnFrictionPad},
        {"BallCollision", BallCollision},
        {"BallEmitted", BallEmitted},
        {"BallInGoal", BallInGoal},
        {"LevelComplete", LevelComplete},
        {"Pressed", Pressed},
        {"Locked", Locked},
        {"Toggle", Toggle},
    };
    return recipes;
}

} // namespace tw::synth
