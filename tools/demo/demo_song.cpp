/*
 * Builds the demo song as one JSON value from the bottom up: single notes are gathered into
 * arrays, an array is wrapped with its index and name as a pattern, and makeSong adds the tracks,
 * the playlist and the settings. The parts refer to each other by number. A note carries a Track
 * value and a playlist entry carries pattern numbers, so these must agree with the indices written
 * in the track and pattern entries.
 */
#include "tools/demo/demo_song.h"

#include <initializer_list>
#include <string>

namespace demo {

namespace {

using cli::Json;
using cli::jsonReal;

// Pad1, Pad2 and Pad3 must stay consecutive, since harmony counts up from Pad1, one track for each
// voice.
enum Track { Kick, Snare, Hat, Clap, Bass, Pad1, Pad2, Pad3, Pluck, Keys };

// Pitch ratios of the twelve semitones above a sample's own C.
constexpr float semitoneRatio[12] = {1.0f,       1.0594631f, 1.122462f,  1.1892071f, 1.2599211f, 1.3348398f,
                                     1.4142135f, 1.4983071f, 1.587401f,  1.6817929f, 1.7817974f, 1.8877486f};

// The pitch of a note some semitones away from the sample's C (negative: below it).
float pitch(int semitones)
{
    // Whole octaves are taken out first, because % of a negative number would index before the
    // table. For -5 the loop gives 7 with octave -1, so the result is 1.4983071 * 0.5, about
    // 0.749; for 12 it is entry 0 doubled, 2.0.
    int octave = 0;
    while (semitones < 0) {
        semitones += 12;
        --octave;
    }
    octave += semitones / 12;
    float ratio = semitoneRatio[semitones % 12];
    for (; octave > 0; --octave)
        ratio *= 2.0f;
    for (; octave < 0; ++octave)
        ratio *= 0.5f;
    return ratio;
}

// The length is stored in 256ths of a step: 2 steps become 512, and the 0 that drums passes stays
// 0.
Json note(int track, int step, int semitones, int lengthSteps, float volume)
{
    return {{"track", track},
            {"step", step},
            {"pitch", jsonReal(pitch(semitones))},
            {"volume", jsonReal(volume)},
            {"length", lengthSteps * 256}};
}

// A drum line: 'x' a full hit, 'o' a soft one, anything else a rest.
void drums(Json& notes, int track, const char* hits)
{
    // Each character is one step and the string's end is the line's end, so the sixteen characters
    // used in makeSong fill a pattern of 16 steps. "x...x..." hits on steps 0 and 4.
    for (int step = 0; hits[step]; ++step)
        if (hits[step] == 'x' || hits[step] == 'o')
            notes.push_back(note(track, step, 0, 0, hits[step] == 'x' ? 1.0f : 0.55f));
}

// One note of a melodic line, with semitones counted from the sample's own C. Track and volume are
// left out because line applies one of each to the whole list.
struct Tone {
    int step;
    int semitones;
    int lengthSteps;
};

void line(Json& notes, int track, std::initializer_list<Tone> tones, float volume)
{
    for (const Tone& t : tones)
        notes.push_back(note(track, t.step, t.semitones, t.lengthSteps, volume));
}

Json pattern(int index, const char* name, Json notes)
{
    return {{"pattern", index}, {"name", name}, {"notes", std::move(notes)}};
}

// Bass, a held three-voice chord and a plucked arpeggio over one chord. root is the bass note
// from the bass sample's C2; chord holds the pad's three notes from C4 and arp eight notes from C5.
Json harmony(int index, const char* name, int root, const int (&chord)[3], const int (&arp)[8])
{
    Json notes = Json::array();
    // The octave (root + 12) and the fifth (root + 7) belong to major and minor chords alike, so
    // one figure serves all four harmonies.
    line(notes, Bass,
         {{0, root, 2}, {3, root, 1}, {6, root + 12, 1}, {8, root, 2}, {11, root + 7, 1}, {14, root + 12, 2}},
         1.0f);
    // Two notes of 8 steps hold each voice through the 16-step pattern, struck again halfway.
    for (int voice = 0; voice < 3; ++voice)
        line(notes, Pad1 + voice, {{0, chord[voice], 8}, {8, chord[voice], 8}}, 0.8f);
    // The eight notes fall on the even steps 0 to 14. Those with even i are louder and land on
    // steps 0, 4, 8 and 12, the four beats.
    for (int i = 0; i < 8; ++i)
        notes.push_back(note(Pluck, 2 * i, arp[i], 1, i % 2 ? 0.6f : 0.9f));
    return pattern(index, name, std::move(notes));
}

Json beat(int index, const char* name, const char* kick, const char* snare, const char* hat, const char* clap)
{
    // The drums are added one after another, so steps in the array start over with each drum
    // instead of rising throughout.
    Json notes = Json::array();
    drums(notes, Kick, kick);
    drums(notes, Snare, snare);
    drums(notes, Hat, hat);
    drums(notes, Clap, clap);
    return pattern(index, name, std::move(notes));
}

Json melody(int index, const char* name, std::initializer_list<Tone> tones)
{
    Json notes = Json::array();
    line(notes, Keys, tones, 0.9f);
    return pattern(index, name, std::move(notes));
}

// sample is a file name from makeSamples, so a sample renamed there must be renamed in the track
// list too. Several tracks may share one, as the three pads do.
Json track(int index, const char* name, const char* sample, float volume)
{
    return {{"track", index}, {"name", name}, {"sample", sample}, {"volume", jsonReal(volume)}};
}

Json position(int index, std::initializer_list<int> patterns)
{
    return {{"position", index}, {"patterns", patterns}};
}

} // namespace

Json makeSong()
{
    // A value here is both the index a pattern carries and its place in the array below, so a new
    // pattern belongs at the same place in both.
    enum { Beat, Fill, Intro, Am, F, C, G, LeadA, LeadB, LeadC, LeadD };
    // Chords are semitones from C: {-3, 0, 4} is A, C, E. F, C and G appear as {-7, -3, 0}, {-5,
    // 0, 4} and {-5, -1, 2}, arranged so that the pad voices stay between -7 and 4 instead of
    // leaping with the root.
    Json patterns = Json::array({
        beat(Beat, "Beat", "x...x...x...x...", "....x.......x...", "o.x.o.x.o.x.o.xo", "....o.......o..."),
        beat(Fill, "Beat fill", "x...x...x.x.x...", "....x.......xoox", "o.x.o.x.o.x.....", "....o..........."),
        beat(Intro, "Intro hats", "x...............", "................", "..x...x...x...xo", "................"),
        harmony(Am, "A minor", -3, {-3, 0, 4}, {-3, 0, 4, 9, 12, 9, 4, 0}),
        harmony(F, "F major", -7, {-7, -3, 0}, {-7, -3, 0, 5, 9, 5, 0, -3}),
        harmony(C, "C major", 0, {-5, 0, 4}, {-5, 0, 4, 7, 12, 7, 4, 0}),
        harmony(G, "G major", -5, {-5, -1, 2}, {-5, -1, 2, 7, 11, 7, 2, -1}),
        melody(LeadA, "Lead 1", {{0, 4, 4}, {4, 9, 2}, {6, 7, 2}, {8, 4, 3}, {11, 2, 1}, {12, 0, 4}}),
        melody(LeadB, "Lead 2", {{0, 0, 2}, {2, 2, 2}, {4, 5, 4}, {8, 4, 2}, {10, 2, 2}, {12, 0, 2}, {14, -3, 2}}),
        melody(LeadC, "Lead 3", {{0, -5, 2}, {2, 0, 2}, {4, 4, 4}, {8, 7, 2}, {10, 4, 2}, {12, 2, 2}, {14, 0, 2}}),
        melody(LeadD, "Lead 4", {{0, 2, 4}, {4, -1, 2}, {6, 2, 2}, {8, 7, 6}, {14, 2, 2}}),
    });

    Json playlist = Json::array();
    const int chords[4] = {Am, F, C, G};
    const int leads[4] = {LeadA, LeadB, LeadC, LeadD};
    // Three rounds of the four chords. Bars 0 to 3 have only hats and chord; from bar 4 on a drum
    // pattern and a lead join. Bars 7 and 11 end a round and take the fill, while bar 6 gives
    // {Beat, C, LeadC}.
    for (int bar = 0; bar < 12; ++bar) {
        const int chord = chords[bar % 4];
        if (bar < 4)
            playlist.push_back(position(bar, {Intro, chord}));
        else
            playlist.push_back(position(bar, {bar % 4 == 3 ? Fill : Beat, chord, leads[bar % 4]}));
    }

    // The loop bounds 4 and 11 are the first and last bars after the intro, so they must change
    // together with the bar counts used for the playlist. Steps in the patterns have to stay below
    // stepsPerPattern.
    return {
        {"tempo", jsonReal(120.0f)},
        {"masterVolume", jsonReal(0.6f)},
        {"stepsPerPattern", 16},
        {"beatsPerPattern", 4},
        {"loop", {{"begin", 4}, {"end", 11}}},
        {"view", 0},
        {"tracks", Json::array({
                       track(Kick, "Kick", "Kick1.wav", 0.6f),
                       track(Snare, "Snare", "Snare1.wav", 0.55f),
                       track(Hat, "Hi-hat", "HiHat1.wav", 0.35f),
                       track(Clap, "Clap", "Clap1.wav", 0.4f),
                       track(Bass, "Bass", "Bass1.wav", 0.36f),
                       track(Pad1, "Pad low", "Pad1.wav", 0.18f),
                       track(Pad2, "Pad mid", "Pad1.wav", 0.18f),
                       track(Pad3, "Pad high", "Pad1.wav", 0.18f),
                       track(Pluck, "Pluck", "Pluck1.wav", 0.32f),
                       track(Keys, "Keys", "Keys1.wav", 0.25f),
                   })},
        {"patterns", std::move(patterns)},
        {"playlist", std::move(playlist)},
    };
}

} // namespace demo
