// The mixing kernels with SSE2, which every x86-64 processor has: four floats or two doubles
// at a time. The last frames of a run that do not fill a vector go through the plain
// expressions, which the vectors reproduce exactly.
#include "sound/mix_kernel_frames.h"
#include "sound/mix_kernels.h"

#include <emmintrin.h>

namespace {

using kernel_frames::linearFrame;
using kernel_frames::nearestFrame;
using kernel_frames::pcm16Value;
using kernel_frames::scaleFrame;

// Four floats, or two in the low half, from memory (any float alignment).
inline __m128 load4(const float* p) { return _mm_loadu_ps(p); }
inline __m128 load2(const float* p) { return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }

// Values y put over what out held (old, not read when setting) per MixInto: added; set
// (0.0f + y); faded and added, old + (0.0f + y) × g.
template <int Into>
inline __m128 put(__m128 old, __m128 y, __m128 g)
{
    // Adding 0.0f is not a no-op: it turns -0.0 into +0.0, just as adding the value to a cleared
    // buffer would, so it must stay for the results to match bit for bit.
    if constexpr (Into == AddInto)
        return _mm_add_ps(old, y);
    else if constexpr (Into == SetInto)
        return _mm_add_ps(_mm_setzero_ps(), y);
    else
        return _mm_add_ps(old, _mm_mul_ps(_mm_add_ps(_mm_setzero_ps(), y), g));
}

// When setting, out is not read at all, so it may hold anything beforehand.
template <int Into>
inline __m128 old4(const float* o)
{
    return Into == SetInto ? _mm_setzero_ps() : load4(o);
}

// The gains of the values that put gets, from frame k (read only when fading): four mono
// frames, two stereo frames; or, in the low half, two mono frames.
template <int Into>
inline __m128 gains4(const float* gains, int k, int channels)
{
    // Unless fading, gains is never dereferenced, here or in the plain put, so the other two
    // variants need no gains array.
    if constexpr (Into == AddFadedInto) {
        if (channels == 1)
            return load4(gains + k);
        // Stereo loads just two gains, so the last pair of frames reads nothing past its own
        // gains; {g0, g1} becomes {g0, g0, g1, g1}, one gain for both channels of a frame.
        const __m128 g = load2(gains + k);
        return _mm_unpacklo_ps(g, g);
    } else {
        return _mm_setzero_ps();
    }
}

template <int Into>
inline __m128 gains2(const float* gains, int k)
{
    if constexpr (Into == AddFadedInto)
        return load2(gains + k);
    else
        return _mm_setzero_ps();
}

// Works on single values, not frames, since the volume is the same for every channel. Only the
// gains need the frame, i / channels: in stereo, i = 4 is frame 2, and the vector takes gains 2
// and 3.
template <int Into>
void scaled(float* out, const float* in, int frames, int channels, float volume, const float* gains)
{
    const __m128 gain = _mm_set1_ps(volume);
    const int n = frames * channels;
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i, put<Into>(old4<Into>(out + i), _mm_mul_ps(load4(in + i), gain), gains4<Into>(gains, i / channels, channels)));
    for (; i < n; ++i)
        kernel_frames::put(out[i], in[i] * volume, Into, gains, i / channels);
}

void add(float* out, const float* in, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i, _mm_add_ps(_mm_loadu_ps(out + i), _mm_loadu_ps(in + i)));
    for (; i < n; ++i)
        out[i] += in[i];
}

// The source frames of four output frames: (int)((float)k × step).
inline __m128i sourceFrames(__m128i k, __m128 step) { return _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(k), step)); }

// SSE2 has no gather instruction, so the four source indices go through memory and the samples are
// fetched one by one. With step 1.5, output frames 0 to 3 read source frames 0, 1, 3 and 4.
template <int Into>
void nearestMono(float* out, const float* src, int k0, int k1, float step, float volume, const float* gains)
{
    const __m128 steps = _mm_set1_ps(step);
    const __m128 gain = _mm_set1_ps(volume);
    __m128i k4 = _mm_setr_epi32(k0, k0 + 1, k0 + 2, k0 + 3);
    int k = k0;
    for (; k + 4 <= k1; k += 4) {
        alignas(16) std::int32_t j[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(j), sourceFrames(k4, steps));
        const __m128 x = _mm_setr_ps(src[j[0]], src[j[1]], src[j[2]], src[j[3]]);
        _mm_storeu_ps(out + k, put<Into>(old4<Into>(out + k), _mm_mul_ps(x, gain), gains4<Into>(gains, k, 1)));
        // The counter advances as integers and is converted and multiplied afresh each time.
        // Adding 4 × step to a float position instead would round differently from nearestFrame.
        k4 = _mm_add_epi32(k4, _mm_set1_epi32(4));
    }
    for (; k < k1; ++k)
        nearestFrame(out, src, k, step, volume, 1, Into, gains);
}

template <int Into>
void nearestStereo(float* out, const float* src, int k0, int k1, float step, float volume, const float* gains)
{
    const __m128 steps = _mm_set1_ps(step);
    const __m128 gain = _mm_set1_ps(volume);
    __m128i k4 = _mm_setr_epi32(k0, k0 + 1, k0 + 2, k0 + 3);
    int k = k0;
    for (; k + 4 <= k1; k += 4) {
        alignas(16) std::int32_t j[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(j), sourceFrames(k4, steps));
        // The __m64 pointer is only the type that the half-register loads ask for; a stereo frame
        // is moved as one 64-bit unit, left and right together.
        const auto pair = [src](std::int32_t frame) { return reinterpret_cast<const __m64*>(src + 2 * frame); };
        const __m128 x01 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(j[0])), pair(j[1]));
        const __m128 x23 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(j[2])), pair(j[3]));
        float* o = out + 2 * k;
        _mm_storeu_ps(o, put<Into>(old4<Into>(o), _mm_mul_ps(x01, gain), gains4<Into>(gains, k, 2)));
        // The second half of the vector's output is frames k + 2 and k + 3, hence the shifted gain
        // index.
        _mm_storeu_ps(o + 4, put<Into>(old4<Into>(o + 4), _mm_mul_ps(x23, gain), gains4<Into>(gains, k + 2, 2)));
        k4 = _mm_add_epi32(k4, _mm_set1_epi32(4));
    }
    for (; k < k1; ++k)
        nearestFrame(out, src, k, step, volume, 2, Into, gains);
}

// Positions, frames and fractions of two output frames.
struct LinearPair {
    __m128d f;
    std::int32_t j0;
    std::int32_t j1;
};

// The fraction f is counted in output frames, so f × step is the distance past source frame j.
// With p0 = 0.5, step = 2 and k = 1: u = 2.5, j = 2, f = 1 - 1.5 × 0.5 = 0.25, and f × step = 0.5,
// halfway between source frames 2 and 3.
inline LinearPair linearPair(__m128d k2, __m128d p0, __m128d step, __m128d inverse)
{
    const __m128d u = _mm_add_pd(p0, _mm_mul_pd(k2, step));
    // Truncates to 32-bit integers, which is the floor only because positions are not negative,
    // and fits only while they stay below 2^31; exactPositions checks both.
    const __m128i j = _mm_cvttpd_epi32(u);
    const __m128d f = _mm_sub_pd(k2, _mm_mul_pd(_mm_sub_pd(_mm_cvtepi32_pd(j), p0), inverse));
    return {f, _mm_cvtsi128_si32(j), _mm_cvtsi128_si32(_mm_shuffle_epi32(j, 1))};
}

// a + f × d × step for two values, to floats in the low half.
inline __m128 interpolate(__m128 a, __m128 d, __m128d f, __m128d step)
{
    // The multiplication order, f × d before × step, and the single rounding to float at the end
    // follow linearFrame. Regrouping them could change the last bit.
    return _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(a), _mm_mul_pd(_mm_mul_pd(f, _mm_cvtps_pd(d)), step)));
}

// Positions and fractions are doubles, so a vector holds two output frames, and at most one frame
// is left for linearFrame. Each frame's a and b are neighbours in source, so one 64-bit load
// fetches both, and source must be readable one frame beyond the last index j.
template <int Into>
void linearMono(float* out, const float* source, double p0, int k0, int k1, float step, float volume,
        const float* gains)
{
    const __m128d positions = _mm_set1_pd(p0);
    const __m128d steps = _mm_set1_pd(static_cast<double>(step));
    // The reciprocal is rounded to float before it is widened, as in linearFrame; dividing in
    // double would give other fractions.
    const __m128d inverse = _mm_set1_pd(static_cast<double>(1.0f / step));
    const __m128 gain = _mm_set1_ps(volume);
    __m128d k2 = _mm_setr_pd(k0, k0 + 1);
    int k = k0;
    for (; k + 2 <= k1; k += 2) {
        const LinearPair pair = linearPair(k2, positions, steps, inverse);
        // {a0, b0, a1, b1}
        const __m128 x = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(source + pair.j0)),
                                      reinterpret_cast<const __m64*>(source + pair.j1));
        // Gathers {a0, a1} in the low half, and the next line does the same for b; the upper
        // halves are copies that interpolate ignores.
        const __m128 a = _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 b = _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 v = interpolate(a, _mm_sub_ps(b, a), pair.f, steps);
        // Two floats as one 64-bit load and store: no alignment beyond a float's.
        const __m128 old = Into == SetInto ? _mm_setzero_ps() : load2(out + k);
        const __m128 sum = put<Into>(old, _mm_mul_ps(v, gain), gains2<Into>(gains, k));
        // Stores two floats only, so out[k + 2] and what follows stay untouched.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_castps_si128(sum));
        k2 = _mm_add_pd(k2, _mm_set1_pd(2.0));
    }
    for (; k < k1; ++k)
        linearFrame(out, source, p0, k, step, volume, 1, Into, gains);
}

// As in linearMono, two output frames at a time, but each frame now fills its own register with
// both channels of its two source frames, and the results are joined only for the volume and the
// store.
template <int Into>
void linearStereo(float* out, const float* source, double p0, int k0, int k1, float step, float volume,
        const float* gains)
{
    const __m128d positions = _mm_set1_pd(p0);
    const __m128d steps = _mm_set1_pd(static_cast<double>(step));
    const __m128d inverse = _mm_set1_pd(static_cast<double>(1.0f / step));
    const __m128 gain = _mm_set1_ps(volume);
    __m128d k2 = _mm_setr_pd(k0, k0 + 1);
    int k = k0;
    for (; k + 2 <= k1; k += 2) {
        const LinearPair pair = linearPair(k2, positions, steps, inverse);
        // {aL, aR, bL, bR} of each frame
        const __m128 x0 = _mm_loadu_ps(source + 2 * pair.j0);
        const __m128 x1 = _mm_loadu_ps(source + 2 * pair.j1);
        // movehl brings {bL, bR} down over {aL, aR}, so the low half of the difference is b - a
        // per channel. Frame 0's fraction is doubled to serve left and right; the next line takes
        // frame 1's from the high half.
        const __m128 v0 = interpolate(x0, _mm_sub_ps(_mm_movehl_ps(x0, x0), x0), _mm_unpacklo_pd(pair.f, pair.f), steps);
        const __m128 v1 = interpolate(x1, _mm_sub_ps(_mm_movehl_ps(x1, x1), x1), _mm_unpackhi_pd(pair.f, pair.f), steps);
        float* o = out + 2 * k;
        _mm_storeu_ps(o, put<Into>(old4<Into>(o), _mm_mul_ps(_mm_movelh_ps(v0, v1), gain), gains4<Into>(gains, k, 2)));
        k2 = _mm_add_pd(k2, _mm_set1_pd(2.0));
    }
    for (; k < k1; ++k)
        linearFrame(out, source, p0, k, step, volume, 2, Into, gains);
}

// Works in place and by absolute frame index, so a fade can be applied in pieces with the same
// gains array. Channel counts other than 1 and 2 skip both vector loops and go entirely through
// scaleFrame.
void scaleFrames(float* data, const float* gains, int from, int to, int channels)
{
    int i = from;
    if (channels == 1) {
        for (; i + 4 <= to; i += 4)
            _mm_storeu_ps(data + i, _mm_mul_ps(_mm_loadu_ps(data + i), _mm_loadu_ps(gains + i)));
    } else if (channels == 2) {
        for (; i + 2 <= to; i += 2) {
            const __m128 g = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(gains + i)));
            _mm_storeu_ps(data + 2 * i, _mm_mul_ps(_mm_loadu_ps(data + 2 * i), _mm_unpacklo_ps(g, g)));
        }
    }
    for (; i < to; ++i)
        scaleFrame(data, gains, i, channels);
}

// Must run forwards when out overlays in: each step loads its four floats before storing, and the
// store lands on bytes already read. At i = 4 it reads bytes 16 to 31 and writes bytes 8 to 15.
// Scaling truncates toward zero: 0.5 becomes 16383.5, then 16383, and -1.0 becomes -32767.
void toPcm16(std::int16_t* out, const float* in, int n)
{
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 minusOne = _mm_set1_ps(-1.0f);
    const __m128d full = _mm_set1_pd(32767.0);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 s = _mm_loadu_ps(in + i);
        // min and max keep a NaN (their second operand), which the mask then makes 0.
        const __m128 clipped = _mm_and_ps(_mm_max_ps(minusOne, _mm_min_ps(one, s)), _mm_cmpord_ps(s, s));
        const __m128i low = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(clipped), full));
        const __m128i high = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(clipped, clipped)), full));
        // The saturation of the pack never takes effect, because clipping already keeps the values
        // within ±32767; it merely narrows them to 16 bits.
        const __m128i values = _mm_unpacklo_epi64(low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(values, values));
    }
    for (; i < n; ++i)
        pcm16Value(out, in, i);
}

} // namespace

// A const object at namespace scope is local to its source file by default; this declaration gives
// the table external linkage, so that mixKernelsFor can refer to it.
extern const MixKernels sse2Kernels;
// The entries are found by position: rows follow the values of MixInto (add, set, add faded) and
// columns are mono, then stereo. The function types are alike across rows, so a swapped entry
// would compile and mix wrongly.
const MixKernels sse2Kernels = {
    {scaled<AddInto>, scaled<SetInto>, scaled<AddFadedInto>},
    add,
    {{nearestMono<AddInto>, nearestStereo<AddInto>},
     {nearestMono<SetInto>, nearestStereo<SetInto>},
     {nearestMono<AddFadedInto>, nearestStereo<AddFadedInto>}},
    {{linearMono<AddInto>, linearStereo<AddInto>},
     {linearMono<SetInto>, linearStereo<SetInto>},
     {linearMono<AddFadedInto>, linearStereo<AddFadedInto>}},
    scaleFrames,
    toPcm16,
};
