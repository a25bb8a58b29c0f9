#include "sound/mixer.h"

#include <cstdint>
#include <limits>

namespace quobble {

namespace {

constexpr float kFractionScale = 65536.0f;
// 0.45 x pi: the filter's corner, 0.45 x the sound's rate, as an angle at 44100 Hz.
constexpr float kCornerAngle = 1.4137167f;
constexpr float kQSection1 = 0.5411961f;  // the two Butterworth poles of fourth order
constexpr float kQSection2 = 1.306563f;
// Far beyond anything two voices and a stable filter produce; keeps the
// conversion to an integer defined whatever state the voices are in.
constexpr float kEffectLimit = 16777216.0f;

// Fades the ends of a sound over `ramp` samples so that it neither starts nor
// stops with a click. `f` is the position's fraction as a number 0..1.
float edge_gain(const Voice& voice, float f) {
    const std::int64_t position = voice.position;
    const float ramp = float(voice.ramp);
    if (position < voice.ramp) return (f + float(position)) / ramp;
    const std::int64_t left = std::int64_t(voice.count) - position;
    if (left < voice.ramp) return (float(left) - f) / ramp;
    return 1.0f;
}

// A displaced sound loses 1/220 of its level per frame; at 0 it ends.
float cut_off_gain(Voice& voice) {
    if (voice.fade < 0) return 1.0f;
    const float gain = float(voice.fade) / float(kCutOffFade);
    if (voice.fade == 0) voice.active = false;
    voice.fade -= 1;
    return gain;
}

void advance(Voice& voice) {
    const std::uint32_t t = voice.fraction + std::uint32_t(voice.step);
    voice.position += t >> 16;
    voice.fraction = t & 0xFFFFu;
    if (voice.position >= std::uint32_t(voice.count)) voice.active = false;
}

// Taylor series of sin and cos, up to x^13/13! and x^12/12!, in 32-bit float.
float series_sin(float x) {
    float term = x;
    float sum = x;
    for (int k = 1; k <= 6; ++k) {
        term *= -x * x / float((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

float series_cos(float x) {
    float term = 1.0f;
    float sum = 1.0f;
    for (int k = 1; k <= 6; ++k) {
        term *= -x * x / float((2 * k - 1) * (2 * k));
        sum += term;
    }
    return sum;
}

// A bilinear-transform low-pass section with prewarped K = tan(angle).
void set_section(Biquad& section, float k, float q) {
    const float k2 = k * k;
    const float n = 1.0f / (1.0f + k / q + k2);
    section.b0 = k2 * n;
    section.b1 = 2.0f * section.b0;
    section.b2 = section.b0;
    section.a1 = 2.0f * (k2 - 1.0f) * n;
    section.a2 = (1.0f - k / q + k2) * n;
}

float run_section(Biquad& s, float x) {
    const float y = s.b0 * x + s.z1;
    s.z1 = s.b1 * x - s.a1 * y + s.z2;
    s.z2 = s.b2 * x - s.a2 * y;
    return y;
}

std::int32_t effect_value(float s) {
    float scaled = s * kEffectScale;
    if (scaled > kEffectLimit) scaled = kEffectLimit;
    if (scaled < -kEffectLimit) scaled = -kEffectLimit;
    return std::int32_t(scaled);  // truncates toward zero
}

std::int16_t saturate(std::int32_t value) {
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return std::int16_t(value);
}

}  // namespace

std::int32_t voice_step(std::int32_t rate) {
    if (rate <= 0) return 0;
    // Above some 1.4 GHz the step no longer fits; such a sound skips ahead
    // 32767 samples a frame, which ends it at once anyway.
    const std::int64_t step = std::int64_t(rate) * 65536 / kOutputRate;
    const std::int64_t most = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(step < most ? step : most);
}

std::int32_t voice_ramp(std::int32_t rate) {
    if (rate <= 0) return 1;
    return std::int32_t(std::int64_t(rate) * 3 / 1000 + 1);
}

bool start_voice(Mixer& mixer, const SoundSlot& slot) {
    if (!slot.samples || slot.rate <= 0) return false;
    if (mixer.current.active) {
        mixer.fading = mixer.current;
        mixer.fading.fade = kCutOffFade;
    }
    Voice& voice = mixer.current;
    voice.samples = slot.samples;
    voice.count = slot.count;
    voice.position = 0;
    voice.fraction = 0;
    voice.step = voice_step(slot.rate);
    voice.ramp = voice_ramp(slot.rate);
    voice.fade = -1;
    voice.active = slot.count > 0;
    const bool filtered = slot.rate <= kFilteredRateMax;
    if (filtered) set_filter_rate(mixer.filter, slot.rate);
    mixer.filter.enabled = filtered;
    return voice.active;
}

float next_voice_sample(Voice& voice) {
    // Reads stay inside the sound whatever the voice holds.
    if (!voice.samples || voice.count <= 0 || voice.position >= std::uint32_t(voice.count)) {
        voice.active = false;
        return 0.0f;
    }
    const std::uint32_t count = std::uint32_t(voice.count);
    const float a = voice.samples[voice.position];
    const float b = voice.position + 1 < count ? float(voice.samples[voice.position + 1]) : 0.0f;
    const float f = float(voice.fraction) / kFractionScale;
    float value = a + (b - a) * f;
    value *= edge_gain(voice, f);
    value *= cut_off_gain(voice);
    advance(voice);
    return value;
}

void set_filter_rate(EffectFilter& filter, std::int32_t rate) {
    const float x = float(rate) * kCornerAngle / float(kOutputRate);
    const float k = series_sin(x) / series_cos(x);
    set_section(filter.sections[0], k, kQSection1);
    set_section(filter.sections[1], k, kQSection2);
}

float run_filter(EffectFilter& filter, float x) {
    return run_section(filter.sections[1], run_section(filter.sections[0], x));
}

void mix_effects(Mixer& mixer, std::int32_t frames) {
    if (frames > kMixChunk) frames = kMixChunk;
    for (std::int32_t i = 0; i < frames; ++i) {
        float s = 0.0f;
        if (mixer.fading.active) s += next_voice_sample(mixer.fading);
        if (mixer.current.active) s += next_voice_sample(mixer.current);
        if (mixer.filter.enabled) s = run_filter(mixer.filter, s);
        const std::int32_t v = effect_value(s);
        mixer.left[i] += v;
        mixer.right[i] += v;
    }
}

void write_saturated(const Mixer& mixer, std::int16_t* out, std::int32_t frames) {
    if (frames > kMixChunk) frames = kMixChunk;
    for (std::int32_t i = 0; i < frames; ++i) {
        out[2 * i] = saturate(mixer.left[i]);
        out[2 * i + 1] = saturate(mixer.right[i]);
    }
}

}  // namespace quobble
