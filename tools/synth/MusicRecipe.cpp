// The music recipe: a small arranger that writes a pad, a bass line, an arpeggio, an optional
// lead and drums over a chord progression, in stereo.
//
// Seamless loops: the loop is a whole number of bars, and everything is written into a circular
// buffer of exactly that length, so a note (or pad release) that rings past the end continues at
// the start. The echo and the final filter run over the loop three times with the input wrapping
// round, keeping only the last pass, so their state at the start equals their state at the end.
// Played with looping on, the end runs straight into the start with no gap, tail or click.

#include "Dsp.h"
#include "Synthesiser.h"

#include <array>
#include <string>

namespace tw::synth
{

namespace
{

using namespace tw::dsp;

constexpr double MUSIC_PEAK = 0.7; // about -3 dBFS, leaving room beside the effects
constexpr int BEATS_PER_BAR = 4;

// Semitones above the root for the seven degrees of a scale. Song::Note relies on seven entries
// within one octave to carry degrees across octaves.
struct Scale
{
    std::array<int, 7> steps;
};

Scale ScaleNamed(const std::string& name)
{
    if (name == "minor")
    {
        return {{0, 2, 3, 5, 7, 8, 10}};
    }
    if (name == "dorian")
    {
        return {{0, 2, 3, 5, 7, 9, 10}};
    }
    if (name == "harmonicMinor")
    {
        return {{0, 2, 3, 5, 7, 8, 11}};
    }
    // Major, which also catches a name that matches none of the above.
    return {{0, 2, 4, 5, 7, 9, 11}};
}

// A missing key and a value that is not a string both give the fallback, without an error.
std::string StringParam(const ClipRecipe& r, const char* key, const char* fallback)
{
    const auto it = r.params.find(key);
    return it != r.params.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

// State shared by the Add functions: the timing grid, the harmony and the two circular channel
// buffers they mix into. It holds a reference to the recipe, which must outlive it. One random
// generator serves all parts, so the order of calls decides which numbers each part gets.
struct Song
{
    const ClipRecipe& recipe;
    double rate;
    int loop;
    double framesPerBeat;
    int bars;
    int root;
    Scale scale;
    std::vector<int> progression;
    std::vector<float> left;
    std::vector<float> right;
    Random random;

    // loopFrames must be positive, because Write takes remainders by it.
    Song(const ClipRecipe& r, int loopFrames)
        : recipe(r), rate(r.sampleRate), loop(loopFrames), bars(static_cast<int>(r.Param("bars", 8))),
          root(static_cast<int>(r.Param("root", 60))), scale(ScaleNamed(StringParam(r, "scale", "major"))),
          left(static_cast<std::size_t>(loopFrames), 0.0f), right(static_cast<std::size_t>(loopFrames), 0.0f),
          random(r.seed)
    {
        // Derived from the rounded loop length rather than from the tempo, so the end of the last
        // bar falls exactly on the seam. With 705600 frames and 8 bars a beat is 705600 / 32 =
        // 22050 frames.
        framesPerBeat = static_cast<double>(loop) / (bars * BEATS_PER_BAR);
        const auto it = r.params.find("progression");
        if (it != r.params.end() && it->is_array())
        {
            for (const auto& degree : *it)
            {
                if (degree.is_number_integer())
                {
                    progression.push_back(degree.get<int>());
                }
            }
        }
        // Entries that are not integers were skipped above, so a list without a usable one also
        // ends here. ChordDegree needs at least one entry for its remainder.
        if (progression.empty())
        {
            progression = {0, 5, 3, 4};
        }
    }

    // Each position is rounded from the loop start, so the error stays within half a frame and
    // does not add up from beat to beat.
    int Frame(double beat) const { return static_cast<int>(std::lround(beat * framesPerBeat)); }
    double BeatSeconds() const { return framesPerBeat / rate; }

    // The MIDI note of scale degree `degree` (may exceed 6 or be negative) above `base`.
    int Note(int base, int degree) const
    {
        // Rounds down for negative degrees too; plain division would round towards zero and leave
        // a negative step. Degree -1 gives octave -1 and step 6, in major base + 11 - 12, a
        // semitone below base. Degree 9 gives octave 1 and step 2, so base + 16.
        const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        const int step = degree - octave * 7;
        return base + scale.steps[static_cast<std::size_t>(step)] + 12 * octave;
    }
    int ChordDegree(int bar) const { return progression[static_cast<std::size_t>(bar) % progression.size()]; }

    void Write(int frame, double value, double pan)
    {
        // Adding loop after the first remainder brings negative frames into range as well: loop +
        // 5 lands on 5, and -1 on loop - 1.
        const auto i = static_cast<std::size_t>(((frame % loop) + loop) % loop);
        // Equal-power panning: the squared gains add up to 1, and the centre gives each side about
        // 0.707. pan must stay within [-1, 1], or one of the roots gets a negative argument.
        left[i] += static_cast<float>(value * std::sqrt(0.5 * (1.0 - pan)));
        right[i] += static_cast<float>(value * std::sqrt(0.5 * (1.0 + pan)));
    }
};

// Band-limited saw (PolyBLEP): cheap enough for a pad of many voices over a whole loop.
class BlepSaw
{
public:
    // The plain saw jumps from 1 to -1 where the phase wraps, which would alias; Blep rounds off
    // the samples beside that jump. hz must stay below rate, because the phase is wrapped at most
    // once per sample.
    double Next(double hz, double rate)
    {
        const double dt = hz / rate;
        double out = 2.0 * m_phase - 1.0;
        out -= Blep(m_phase, dt);
        m_phase += dt;
        if (m_phase >= 1.0)
        {
            m_phase -= 1.0;
        }
        return out;
    }
    // In cycles from 0 to 1, not in radians as for Oscillator.
    void SetPhase(double phase) { m_phase = phase; }

private:
    // Nonzero only within one phase step of the wrap. It nears 1 just before the wrap and is -1
    // right at it, so subtracting it makes both sides of the jump meet at 0.
    static double Blep(double t, double dt)
    {
        if (t < dt)
        {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt)
        {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    double m_phase = 0.0;
};

// Plays the bar's triad from an octave below the root, plus its lowest note doubled an octave up:
// root 60 and degree 0 in major give 48, 52, 55 and 60. The release rings half a second into the
// next bar, so chords overlap instead of leaving a gap.
void AddPadChord(Song& s, int bar, double level, double cutoff)
{
    const int degree = s.ChordDegree(bar);
    const int notes[4] = {s.Note(s.root - 12, degree), s.Note(s.root - 12, degree + 2),
                          s.Note(s.root - 12, degree + 4), s.Note(s.root, degree)};
    const double hold = BEATS_PER_BAR * s.BeatSeconds();
    const double release = 0.5;
    const int start = s.Frame(bar * BEATS_PER_BAR);
    const int frames = static_cast<int>((hold + release) * s.rate);
    for (int n = 0; n < 4; ++n)
    {
        const double hz = MidiToHz(notes[n]);
        BlepSaw saws[2];
        // Random phases keep the voices from all starting at the same point of their cycle, where
        // their jumps would pile up.
        saws[0].SetPhase(s.random.Next());
        saws[1].SetPhase(s.random.Next());
        OnePole lp1;
        OnePole lp2;
        const double pan = n % 2 == 0 ? -0.35 : 0.35;
        for (int i = 0; i < frames; ++i)
        {
            const double t = i / s.rate;
            const double env =
                SmoothStep(t / 0.25) * (t < hold ? 1.0 : SmoothStep((hold + release - t) / release));
            // The two saws sit 0.4 percent above and below the pitch, so they drift against each
            // other and thicken the tone.
            const double raw = saws[0].Next(hz * 1.004, s.rate) + saws[1].Next(hz * 0.996, s.rate);
            // Two one-pole filters in a row give about twice the slope of one, roughly 12 dB per
            // octave.
            const double filtered = lp2.LowPass(lp1.LowPass(raw, cutoff, s.rate), cutoff, s.rate);
            s.Write(start + i, level * env * filtered, pan);
        }
    }
}

// A plucked tone: a sine with a decaying touch of its octave and fifth, short and round.
void AddPluck(Song& s, double beat, int note, double level, double decay, double pan)
{
    const double hz = MidiToHz(note);
    const int start = s.Frame(beat);
    // After six time constants the envelope is down to about exp(-6), or 0.25 percent, so the note
    // can stop there without a fade.
    const int frames = static_cast<int>(decay * 6.0 * s.rate);
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / s.rate;
        const double env = AttackDecay(t, 0.004, decay);
        // The overtones fade much faster than the note, so it starts bright and ends as nearly a
        // pure sine.
        const double bright = std::exp(-t / (decay * 0.3));
        const double tone = std::sin(TWO_PI * hz * t) + 0.35 * bright * std::sin(TWO_PI * 2.0 * hz * t) +
                            0.12 * bright * std::sin(TWO_PI * 3.0 * hz * t);
        s.Write(start + i, level * env * tone, pan);
    }
}

// length is in beats, and the note sounds 0.08 seconds longer for its fade-out. At 120 bpm a
// length of 0.45 lasts 0.225 + 0.08 = 0.305 seconds.
void AddBass(Song& s, double beat, int note, double level, double length)
{
    const double hz = MidiToHz(note);
    const int start = s.Frame(beat);
    const double seconds = length * s.BeatSeconds();
    const int frames = static_cast<int>((seconds + 0.08) * s.rate);
    BlepSaw saw;
    OnePole lp;
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / s.rate;
        // The last factor stays at 1 until the final 0.08 seconds and then falls to 0; the
        // exponential alone would be cut off while still audible.
        const double env =
            SmoothStep(t / 0.006) * std::exp(-t / 0.35) * SmoothStep((seconds + 0.08 - t) / 0.08);
        const double tone =
            std::sin(TWO_PI * hz * t) + 0.35 * lp.LowPass(saw.Next(hz, s.rate), 500.0, s.rate);
        s.Write(start + i, level * env * tone, 0.0);
    }
}

void AddKick(Song& s, double beat, double level)
{
    const int start = s.Frame(beat);
    const int frames = static_cast<int>(0.35 * s.rate);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / s.rate;
        const double hz = 45.0 + 110.0 * std::exp(-t / 0.03);
        // The pitch drops from 155 towards 45 Hz, so the phase has to be summed sample by sample;
        // multiplying the current hz by t would give a different pitch curve.
        phase += TWO_PI * hz / s.rate;
        s.Write(start + i, level * AttackDecay(t, 0.002, 0.11) * std::sin(phase), 0.0);
    }
}

void AddSnare(Song& s, double beat, double level)
{
    const int start = s.Frame(beat);
    const int frames = static_cast<int>(0.3 * s.rate);
    Svf band;
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / s.rate;
        // Takes one random number per sample, so each snare also moves the generator on for the
        // parts written after it.
        const double noise = band.Process(s.random.Noise(), 1900.0, 0.8, s.rate).band;
        const double body = 0.5 * std::sin(TWO_PI * 190.0 * t) * AttackDecay(t, 0.001, 0.04);
        s.Write(start + i, level * (AttackDecay(t, 0.001, 0.07) * noise + body), 0.1);
    }
}

void AddHat(Song& s, double beat, double level, double decay)
{
    const int start = s.Frame(beat);
    const int frames = static_cast<int>(decay * 7.0 * s.rate);
    OnePole lp;
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / s.rate;
        const double noise = s.random.Noise();
        // Taking the low-passed noise away from the noise leaves the hiss above roughly 6500 Hz.
        const double high = noise - lp.LowPass(noise, 6500.0, s.rate);
        s.Write(start + i, level * AttackDecay(t, 0.0008, decay) * high, -0.25);
    }
}

// Writes the parts bar by bar into the shared buffers. Pad, lead, snare and hats draw from one
// generator, so switching the drums on or off also changes the lead tune of later bars. Unknown
// style names are not errors: bass falls back to the pulse, arp to eighths and drums to the light
// pattern.
void WriteBars(Song& s)
{
    const std::string drums = StringParam(s.recipe, "drums", "none");
    const std::string arp = StringParam(s.recipe, "arp", "eighths");
    const std::string bass = StringParam(s.recipe, "bass", "pulse");
    const bool lead = s.recipe.Param("lead", 0.0) > 0.0;
    const double padLevel = s.recipe.Param("pad", 0.12);
    const double cutoff = s.recipe.Param("padCutoff", 1400.0);

    // Starts an octave above the root and carries over from bar to bar, so the tune continues from
    // its last note.
    int leadDegree = 7;
    for (int bar = 0; bar < s.bars; ++bar)
    {
        const int degree = s.ChordDegree(bar);
        const double b0 = bar * BEATS_PER_BAR;
        AddPadChord(s, bar, padLevel, cutoff);

        const int bassRoot = s.Note(s.root - 24, degree);
        if (bass == "eighths")
        {
            for (int e = 0; e < 8; ++e)
            {
                // The last eighth moves to the chord's fifth, four scale degrees up, to lead into
                // the next bar.
                AddBass(s, b0 + 0.5 * e, e == 7 ? s.Note(s.root - 24, degree + 4) : bassRoot, 0.32, 0.45);
            }
        }
        else if (bass == "walk")
        {
            const int walk[4] = {0, 2, 4, 5};
            for (int q = 0; q < 4; ++q)
            {
                AddBass(s, b0 + q, s.Note(s.root - 24, degree + walk[q]), 0.34, 0.9);
            }
        }
        else
        {
            AddBass(s, b0, bassRoot, 0.36, 1.8);
            AddBass(s, b0 + 2.5, bassRoot, 0.3, 1.2);
        }

        if (arp != "none")
        {
            const int steps = arp == "sixteenths" ? 16 : 8;
            // Sixteen steps of 0.25 beats run through the pattern twice, eight steps of 0.5 beats
            // once.
            const double stepBeats = 4.0 / steps;
            const int pattern[8] = {0, 2, 4, 7, 9, 7, 4, 2};
            for (int k = 0; k < steps; ++k)
            {
                const int note = s.Note(s.root, degree + pattern[k % 8]);
                const double level = (k % 4 == 0 ? 0.16 : 0.11) * s.recipe.Param("arpLevel", 1.0);
                AddPluck(s, b0 + k * stepBeats, note, level, 0.12, k % 2 == 0 ? 0.4 : -0.4);
            }
        }

        if (lead)
        {
            // A stepwise tune that lands on a chord tone each half bar; every fourth bar rests
            // on its last beats so the phrase breathes.
            for (int e = 0; e < 8; ++e)
            {
                if (bar % 4 == 3 && e >= 4)
                {
                    break;
                }
                // Only the off-beat eighths draw a number here. A skipped one leaves leadDegree
                // where it was.
                if (e % 2 == 1 && s.random.Next() < 0.35)
                {
                    continue;
                }
                if (e % 4 == 0)
                {
                    const int chordTones[3] = {degree, degree + 2, degree + 4};
                    int best = chordTones[0] + 7;
                    for (int c : chordTones)
                    {
                        for (int o = 0; o <= 14; o += 7)
                        {
                            // Looks for the chord tone nearest to the last lead note, in three
                            // octaves. The strict comparison keeps the earlier one on a tie: with
                            // degree 4 and the lead on 7, the tones 6 and 8 are both one away and
                            // 6 wins.
                            if (std::abs(c + o - leadDegree) < std::abs(best - leadDegree))
                            {
                                best = c + o;
                            }
                        }
                    }
                    leadDegree = best;
                }
                else
                {
                    leadDegree += s.random.Next() < 0.5 ? 1 : -1;
                }
                // Bounds the lead's range; at either limit a step outwards repeats the note.
                leadDegree = std::clamp(leadDegree, 4, 14);
                AddPluck(s, b0 + 0.5 * e, s.Note(s.root, leadDegree), 0.2 * s.recipe.Param("leadLevel", 1.0),
                         0.22, 0.1);
            }
        }

        if (drums != "none")
        {
            const bool full = drums == "full" || drums == "driving";
            for (int q = 0; q < 4; ++q)
            {
                // Kicks fall on the first and third beat, and on all four when driving.
                if (q == 0 || q == 2 || drums == "driving")
                {
                    AddKick(s, b0 + q, full ? 0.55 : 0.35);
                }
                if (full && (q == 1 || q == 3))
                {
                    AddSnare(s, b0 + q, 0.22);
                }
            }
            const int hats = full ? 8 : 4;
            for (int h = 0; h < hats; ++h)
            {
                // The full kit plays eighths from the beat on; the light one plays four hats, each
                // half a beat late, between the beats.
                const double beat = b0 + h * (4.0 / hats) + (full ? 0.0 : 0.5);
                AddHat(s, beat, h % 2 == 0 ? 0.09 : 0.06, 0.03);
            }
        }
    }
}

// Echo and a gentle top cut, run round the loop so they join up at the seam.
void Finish(Song& s, Wave& wave)
{
    const int delay = std::max(1, s.Frame(0.75));
    // Must stay below 1, so that repeats die out and the passes settle.
    const double feedback = 0.32;
    const double mix = s.recipe.Param("echo", 0.18);
    std::vector<float> echoL(static_cast<std::size_t>(s.loop), 0.0f);
    std::vector<float> echoR(static_cast<std::size_t>(s.loop), 0.0f);
    // Ping-pong: each channel's echo feeds the other's.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int i = 0; i < s.loop; ++i)
        {
            // Adding loop keeps the index from going negative, since delay is shorter than the
            // loop. The first delay frames read from the loop's end, where a later pass finds the
            // echo the previous pass left.
            const auto from = static_cast<std::size_t>((i - delay + s.loop) % s.loop);
            const auto at = static_cast<std::size_t>(i);
            const float l = static_cast<float>(s.left[from] + feedback * echoR[from]);
            const float r = static_cast<float>(s.right[from] + feedback * echoL[from]);
            echoL[at] = r;
            echoR[at] = l;
        }
    }
    // Declared outside the pass loop so that each pass starts from the state the last one ended
    // with. Moving them inside would restart the filters from silence and break the seam.
    OnePole lpL;
    OnePole lpR;
    OnePole hpL;
    OnePole hpR;
    wave.samples.assign(static_cast<std::size_t>(s.loop) * 2, 0.0f);
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int i = 0; i < s.loop; ++i)
        {
            const auto at = static_cast<std::size_t>(i);
            const double l =
                hpL.HighPass(lpL.LowPass(s.left[at] + mix * echoL[at], 9000.0, s.rate), 30.0, s.rate);
            const double r =
                hpR.HighPass(lpR.LowPass(s.right[at] + mix * echoR[at], 9000.0, s.rate), 30.0, s.rate);
            // Earlier passes only settle the filters; the output is interleaved, left first.
            if (pass == 2)
            {
                wave.samples[2 * at] = static_cast<float>(l);
                wave.samples[2 * at + 1] = static_cast<float>(r);
            }
        }
    }
    // Comes last, because the mixed parts can exceed full scale before it. One factor serves both
    // channels, which keeps the stereo balance, and it makes the recipe's levels relative to each
    // other rather than absolute.
    Normalise(wave.samples, MUSIC_PEAK);
}

} // namespace

// Gives 0 for a recipe that cannot form a loop: bpm outside 40 to 240, or bars not a whole number
// from 1 to 64. Missing values default to 0 and so fail too. At 120 bpm, 8 bars at 44100 Hz are 16
// seconds, or 705600 frames.
int MusicLoopFrames(const ClipRecipe& recipe)
{
    const double bpm = recipe.Param("bpm", 0.0);
    const double bars = recipe.Param("bars", 0.0);
    if (bpm < 40.0 || bpm > 240.0 || bars < 1.0 || bars > 64.0 || bars != std::floor(bars))
    {
        return 0;
    }
    return static_cast<int>(std::lround(bars * BEATS_PER_BAR * 60.0 / bpm * recipe.sampleRate));
}

// Needs a recipe for which MusicLoopFrames is positive. All bars must be written before Finish
// runs, because notes from the last bar can wrap into the first and the echo has to include them.
Wave RenderMusic(const ClipRecipe& recipe)
{
    Wave wave;
    wave.sampleRate = recipe.sampleRate;
    wave.channels = 2;
    Song song(recipe, MusicLoopFrames(recipe));
    WriteBars(song);
    Finish(song, wave);
    return wave;
}

} // namespace tw::synth
