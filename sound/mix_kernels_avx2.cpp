// The mixing kernels with AVX2 (this file alone is compiled for it; mixKernels() uses it only
// where the processor has it): eight floats or four doubles at a time. No FMA: products and
// sums are rounded one by one, as in the plain loops.
#include "sound/mix_kernel_frames.h"
#include "sound/mix_kernels.h"

#include <algorithm>
#include <immintrin.h>

namespace {

using namespace kernel_frames;

// Values y put at o per MixInto: added; set (0.0f + y); faded and added, o + (0.0f + y) × g.
template <int Into>
inline __m256 put8(const float* o, __m256 y, __m256 g)
{
    if constexpr (Into == AddInto)
        return _mm256_add_ps(_mm256_loadu_ps(o), y);
    else if constexpr (Into == SetInto)
        return _mm256_add_ps(_mm256_setzero_ps(), y);
    else
        return _mm256_add_ps(_mm256_loadu_ps(o), _mm256_mul_ps(_mm256_add_ps(_mm256_setzero_ps(), y), g));
}

template <int Into>
inline __m128 put4(const float* o, __m128 y, __m128 g)
{
    if constexpr (Into == AddInto)
        return _mm_add_ps(_mm_loadu_ps(o), y);
    else if constexpr (Into == SetInto)
        return _mm_add_ps(_mm_setzero_ps(), y);
    else
        return _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(_mm_add_ps(_mm_setzero_ps(), y), g));
}

// Gains of four frames, each twice, for stereo frames.
inline __m256 stereoGains(const float* gains)
{
    return _mm256_permutevar8x32_ps(_mm256_castps128_ps256(_mm_loadu_ps(gains)), _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
}

// The gains of the values that put gets, from frame k (read only when fading): eight or four
// mono frames, four or two stereo frames.
template <int Into>
inline __m256 gains8(const float* gains, int k, int channels)
{
    if constexpr (Into == AddFadedInto)
        return channels == 1 ? _mm256_loadu_ps(gains + k) : stereoGains(gains + k);
    else
        return _mm256_setzero_ps();
}

template <int Into>
inline __m128 gains4(const float* gains, int k, int channels)
{
    if constexpr (Into == AddFadedInto) {
        if (channels == 1)
            return _mm_loadu_ps(gains + k);
        const __m128 g = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(gains + k)));
        return _mm_unpacklo_ps(g, g);
    } else {
        return _mm_setzero_ps();
    }
}

template <int Into>
void scaled(float* out, const float* in, int frames, int channels, float volume, const float* gains)
{
    const __m256 gain = _mm256_set1_ps(volume);
    const int n = frames * channels;
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps(out + i, put8<Into>(out + i, _mm256_mul_ps(_mm256_loadu_ps(in + i), gain), gains8<Into>(gains, i / channels, channels)));
    for (; i < n; ++i)
        put(out[i], in[i] * volume, Into, gains, i / channels);
}

void add(float* out, const float* in, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps(out + i, _mm256_add_ps(_mm256_loadu_ps(out + i), _mm256_loadu_ps(in + i)));
    for (; i < n; ++i)
        out[i] += in[i];
}

// The source frames of eight output frames: (int)((float)k × step).
inline __m256i sourceFrames(__m256i k, __m256 step)
{
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(k), step));
}

template <int Into>
void nearestMono(float* out, const float* src, int k0, int k1, float step, float volume, const float* gains)
{
    const __m256 steps = _mm256_set1_ps(step);
    const __m256 gain = _mm256_set1_ps(volume);
    __m256i k8 = _mm256_add_epi32(_mm256_set1_epi32(k0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int k = k0;
    for (; k + 8 <= k1; k += 8) {
        const __m256 x = _mm256_i32gather_ps(src, sourceFrames(k8, steps), 4);
        _mm256_storeu_ps(out + k, put8<Into>(out + k, _mm256_mul_ps(x, gain), gains8<Into>(gains, k, 1)));
        k8 = _mm256_add_epi32(k8, _mm256_set1_epi32(8));
    }
    for (; k < k1; ++k)
        nearestFrame(out, src, k, step, volume, 1, Into, gains);
}

template <int Into>
void nearestStereo(float* out, const float* src, int k0, int k1, float step, float volume, const float* gains)
{
    const __m256 steps = _mm256_set1_ps(step);
    const __m256 gain = _mm256_set1_ps(volume);
    // A frame's two floats are gathered as one 64-bit element.
    const auto* pairs = reinterpret_cast<const long long*>(src);
    __m256i k8 = _mm256_add_epi32(_mm256_set1_epi32(k0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int k = k0;
    for (; k + 8 <= k1; k += 8) {
        const __m256i j = sourceFrames(k8, steps);
        const __m256 x0 = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(j), 8));
        const __m256 x1 = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(j, 1), 8));
        float* o = out + 2 * k;
        _mm256_storeu_ps(o, put8<Into>(o, _mm256_mul_ps(x0, gain), gains8<Into>(gains, k, 2)));
        _mm256_storeu_ps(o + 8, put8<Into>(o + 8, _mm256_mul_ps(x1, gain), gains8<Into>(gains, k + 4, 2)));
        k8 = _mm256_add_epi32(k8, _mm256_set1_epi32(8));
    }
    for (; k < k1; ++k)
        nearestFrame(out, src, k, step, volume, 2, Into, gains);
}

// The positions of a run's output frames, computed a chunk ahead of the frames that use them:
// u = p0 + k × step (exact, so that adding 4 × step keeps it exact), j = (int)u as a frame
// index, and the fraction f = k - (j - p0) × inverse. Kept in memory, the indices are read as
// plain loads and the fractions can be loaded already paired up for stereo frames, which
// spares the shuffle port (the busiest one) and keeps the mixing loop's chains short.
class LinearPositions {
public:
    static constexpr int chunk = 128;

    // Order::Frames keeps frames k, k + 1, k + 2, k + 3 in that order; Order::Pairs stores
    // them as k, k + 2, k + 1, k + 3, so that duplicating the even elements of the fractions
    // from k and from k + 1 gives {f0, f0, f1, f1} and {f2, f2, f3, f3}.
    enum class Order { Frames, Pairs };

    LinearPositions(double p0, int k0, float step, Order order)
        : start(_mm256_set1_pd(p0)),
          inverse(_mm256_set1_pd(static_cast<double>(1.0f / step))),
          stride(_mm256_set1_pd(4.0 * static_cast<double>(step))),
          k4(_mm256_add_pd(_mm256_set1_pd(k0), order == Order::Pairs ? _mm256_setr_pd(0, 2, 1, 3) : _mm256_setr_pd(0, 1, 2, 3))),
          u(_mm256_add_pd(start, _mm256_mul_pd(k4, _mm256_set1_pd(static_cast<double>(step)))))
    {
    }

    // The next n frames (a multiple of 4, at most chunk) into frames and fractions.
    void fill(int n)
    {
        // 2^52: added to a whole number below 2^31, its bits less those of 2^52 are that number.
        const __m256d wholeBits = _mm256_set1_pd(4503599627370496.0);
        // In locals: the compiler would keep members in memory across the array stores.
        __m256d k = k4;
        __m256d x = u;
        for (int i = 0; i < n; i += 4) {
            const __m256d j = _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
            const __m256i whole = _mm256_castpd_si256(_mm256_add_pd(j, wholeBits));
            _mm256_store_si256(reinterpret_cast<__m256i*>(frames + i), _mm256_sub_epi64(whole, _mm256_castpd_si256(wholeBits)));
            _mm256_store_pd(fractions + i, _mm256_sub_pd(k, _mm256_mul_pd(_mm256_sub_pd(j, start), inverse)));
            k = _mm256_add_pd(k, _mm256_set1_pd(4.0));
            x = _mm256_add_pd(x, stride);
        }
        k4 = k;
        u = x;
        // What the paired load of the last quad reads beyond it, so that it reads set values.
        _mm256_store_pd(fractions + n, _mm256_setzero_pd());
    }

    alignas(32) std::int64_t frames[chunk];
    // Frames k0 ≤ k < k1, four at a time while four are left: quad(i, k) for frames k to
    // k + 3, whose positions are at element i. Returns the first frame not done.
    template <typename Quad>
    int forEachQuad(int k0, int k1, Quad quad)
    {
        int k = k0;
        while (k + 4 <= k1) {
            const int n = std::min(chunk, (k1 - k) & ~3);
            fill(n);
            for (int i = 0; i < n; i += 4, k += 4)
                quad(i, k);
        }
        return k;
    }

    // One more quad: the paired load from element i + 1 reads past element i + 3.
    alignas(32) double fractions[chunk + 4];

private:
    const __m256d start;
    const __m256d inverse;
    const __m256d stride;
    __m256d k4;
    __m256d u;
};

// A pair of floats from memory (any float alignment), in the low half.
inline __m128i pairAt(const float* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// Two pairs of floats in one register: {first, second}.
inline __m128 pairs(const float* first, const float* second)
{
    return _mm_castsi128_ps(_mm_blend_epi32(pairAt(first), _mm_broadcastq_epi64(pairAt(second)), 0xC));
}

// The four floats from each of two places, {first | second}.
inline __m256 quads(const float* first, const float* second)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(first)), _mm_loadu_ps(second), 1);
}

// a + f × d × step, to floats.
inline __m128 interpolate(__m128 a, __m128 d, __m256d f, __m256d step)
{
    return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(a), _mm256_mul_pd(_mm256_mul_pd(f, _mm256_cvtps_pd(d)), step)));
}

template <int Into>
void linearMono(float* out, const float* source, double p0, int k0, int k1, float step, float volume,
        const float* gains)
{
    const __m256d steps = _mm256_set1_pd(static_cast<double>(step));
    const __m128 gain = _mm_set1_ps(volume);
    LinearPositions at(p0, k0, step, LinearPositions::Order::Frames);
    const int done = at.forEachQuad(k0, k1, [&](int i, int k) {
        // {a, b} of frames 0, 1 and of frames 2, 3
        const __m128 x01 = pairs(source + at.frames[i], source + at.frames[i + 1]);
        const __m128 x23 = pairs(source + at.frames[i + 2], source + at.frames[i + 3]);
        const __m128 a = _mm_shuffle_ps(x01, x23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 b = _mm_shuffle_ps(x01, x23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 v = interpolate(a, _mm_sub_ps(b, a), _mm256_load_pd(at.fractions + i), steps);
        _mm_storeu_ps(out + k, put4<Into>(out + k, _mm_mul_ps(v, gain), gains4<Into>(gains, k, 1)));
    });
    for (int k = done; k < k1; ++k)
        linearFrame(out, source, p0, k, step, volume, 1, Into, gains);
}

template <int Into>
void linearStereo(float* out, const float* source, double p0, int k0, int k1, float step, float volume,
        const float* gains)
{
    const __m256d steps = _mm256_set1_pd(static_cast<double>(step));
    const __m256 gain = _mm256_set1_ps(volume);
    LinearPositions at(p0, k0, step, LinearPositions::Order::Pairs);
    const int done = at.forEachQuad(k0, k1, [&](int i, int k) {
        // A frame's a and b are four floats side by side, {aL, aR, bL, bR}: frames 0 | 2 and
        // 1 | 3, as the indices are stored.
        const __m256d x02 = _mm256_castps_pd(quads(source + 2 * at.frames[i], source + 2 * at.frames[i + 1]));
        const __m256d x13 = _mm256_castps_pd(quads(source + 2 * at.frames[i + 2], source + 2 * at.frames[i + 3]));
        // {aL0, aR0, aL1, aR1 | aL2, aR2, aL3, aR3}, b likewise.
        const __m256 a = _mm256_castpd_ps(_mm256_unpacklo_pd(x02, x13));
        const __m256 b = _mm256_castpd_ps(_mm256_unpackhi_pd(x02, x13));
        const __m256 d = _mm256_sub_ps(b, a);
        const __m256d f01 = _mm256_movedup_pd(_mm256_load_pd(at.fractions + i));
        const __m256d f23 = _mm256_movedup_pd(_mm256_loadu_pd(at.fractions + i + 1));
        const __m128 v01 = interpolate(_mm256_castps256_ps128(a), _mm256_castps256_ps128(d), f01, steps);
        const __m128 v23 = interpolate(_mm256_extractf128_ps(a, 1), _mm256_extractf128_ps(d, 1), f23, steps);
        float* o = out + 2 * k;
        _mm256_storeu_ps(o, put8<Into>(o, _mm256_mul_ps(_mm256_set_m128(v23, v01), gain), gains8<Into>(gains, k, 2)));
    });
    for (int k = done; k < k1; ++k)
        linearFrame(out, source, p0, k, step, volume, 2, Into, gains);
}

void scaleFrames(float* data, const float* gains, int from, int to, int channels)
{
    int i = from;
    if (channels == 1) {
        for (; i + 8 <= to; i += 8)
            _mm256_storeu_ps(data + i, _mm256_mul_ps(_mm256_loadu_ps(data + i), _mm256_loadu_ps(gains + i)));
    } else if (channels == 2) {
        for (; i + 4 <= to; i += 4)
            _mm256_storeu_ps(data + 2 * i, _mm256_mul_ps(_mm256_loadu_ps(data + 2 * i), stereoGains(gains + i)));
    }
    for (; i < to; ++i)
        scaleFrame(data, gains, i, channels);
}

void toPcm16(std::int16_t* out, const float* in, int n)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 minusOne = _mm256_set1_ps(-1.0f);
    const __m256d full = _mm256_set1_pd(32767.0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 s = _mm256_loadu_ps(in + i);
        // min and max keep a NaN (their second operand), which the mask then makes 0.
        const __m256 clipped = _mm256_and_ps(_mm256_max_ps(minusOne, _mm256_min_ps(one, s)), _mm256_cmp_ps(s, s, _CMP_ORD_Q));
        const __m128i low = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(clipped)), full));
        const __m128i high = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(clipped, 1)), full));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(low, high));
    }
    for (; i < n; ++i)
        pcm16Value(out, in, i);
}

} // namespace

extern const MixKernels avx2Kernels;
const MixKernels avx2Kernels = {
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
