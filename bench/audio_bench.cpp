// One second of busy music plus effects, as the audio thread mixes it, next to
// libopenmpt rendering the same module with linear interpolation in the same
// run. The module keeps all four channels sounding with effects on most rows;
// both effect voices play throughout (a new sound every 210 frames, so the
// displaced one is always fading) at 22050 and 16000 Hz, so the filter runs.
// The counter x_realtime is seconds of audio made per second of time.
#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/audio.h"
#include "sound/module_player.h"

namespace {

using namespace quobble;

constexpr int kSecond = 44100;
constexpr int kSoundEvery = 210;  // less than the 221 frames of a fade

void put_u16_be(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value >> 8);
    out[at + 1] = static_cast<std::uint8_t>(value);
}

// Four looping samples: sine, square, saw and a noise band.
std::vector<std::int8_t> instrument(int kind, int length) {
    std::vector<std::int8_t> data(static_cast<std::size_t>(length));
    std::uint32_t noise = 12345;
    for (int i = 0; i < length; ++i) {
        double phase = (i % 32) / 32.0;
        double value = 0;
        switch (kind) {
            case 0: value = std::sin(phase * 6.283185307179586); break;
            case 1: value = phase < 0.5 ? 0.8 : -0.8; break;
            case 2: value = 2 * phase - 1; break;
            default:
                noise = noise * 1103515245u + 12345u;
                value = ((noise >> 16) & 0xFF) / 128.0 - 1;
                break;
        }
        data[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(value * 100);
    }
    return data;
}

// Four patterns of notes on every channel every other row, with vibrato,
// arpeggio, slides, tone portamento, tremolo and volume slides between them.
std::vector<std::uint8_t> busy_module() {
    const int patterns = 4;
    const int periods[] = {428, 381, 320, 285, 254, 214, 190, 160, 570, 508};
    const int effects[][2] = {{0x4, 0x46}, {0x0, 0x37}, {0x1, 0x02}, {0x2, 0x02}, {0x3, 0x08},
                              {0x7, 0x44}, {0xA, 0x01}, {0x6, 0x10}, {0x5, 0x01}, {0x0, 0x47}};
    std::vector<std::uint8_t> file(1084 + 1024 * patterns, 0);
    std::vector<std::vector<std::int8_t>> samples;
    for (int k = 0; k < 4; ++k) {
        samples.push_back(instrument(k, 2048));
        std::size_t at = 20 + 30 * std::size_t(k);
        put_u16_be(file, at + 22, 1024);  // words
        file[at + 25] = 48;
        put_u16_be(file, at + 26, 256);
        put_u16_be(file, at + 28, 768);
    }
    file[950] = 8;
    const int orders[8] = {0, 1, 2, 3, 1, 0, 3, 2};
    for (int i = 0; i < 8; ++i) file[952 + std::size_t(i)] = static_cast<std::uint8_t>(orders[i]);
    file[1080] = 'M', file[1081] = '.', file[1082] = 'K', file[1083] = '.';
    int n = 0;
    for (int p = 0; p < patterns; ++p) {
        for (int row = 0; row < 64; ++row) {
            for (int channel = 0; channel < 4; ++channel, ++n) {
                std::size_t at = 1084 + std::size_t(p) * 1024 + std::size_t(row) * 16 + std::size_t(channel) * 4;
                const int* effect = effects[(n * 7 + channel) % 10];
                int sample = 0, period = 0;
                if ((row + channel) % 2 == 0) {
                    sample = (channel + row / 8) % 4 + 1;
                    period = periods[(n * 3) % 10];
                }
                file[at] = static_cast<std::uint8_t>((sample & 0xF0) | (period >> 8));
                file[at + 1] = static_cast<std::uint8_t>(period);
                file[at + 2] = static_cast<std::uint8_t>(((sample & 0x0F) << 4) | effect[0]);
                file[at + 3] = static_cast<std::uint8_t>(effect[1]);
            }
        }
    }
    for (const auto& data : samples) file.insert(file.end(), data.begin(), data.end());
    return file;
}

std::vector<std::int16_t> effect_samples(int count, double hertz, int rate) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(20000 * std::sin(6.283185307179586 * hertz * i / rate));
    }
    return samples;
}

// The busy module playing, and two effects of `seconds` seconds each at
// 22050 and 16000 Hz ready in sound slots.
struct BusyAudio {
    std::vector<std::uint8_t> module = busy_module();
    std::vector<std::int16_t> low;
    std::vector<std::int16_t> lower;
    SoundSlot slots[2];
    std::unique_ptr<Audio> audio = std::make_unique<Audio>();

    explicit BusyAudio(int seconds)
        : low(effect_samples(seconds * 22050, 440, 22050)), lower(effect_samples(seconds * 16000, 660, 16000)) {
        slots[0] = {22050, static_cast<std::int32_t>(low.size()), low.data()};
        slots[1] = {16000, static_cast<std::int32_t>(lower.size()), lower.data()};
        load_module(audio->module, module.data(), static_cast<std::uint32_t>(module.size()));
        audio_start_music(*audio);
    }
};

void BM_MixOneSecondOfMusicAndEffects(benchmark::State& state) {
    BusyAudio busy(3);
    Audio* const audio = busy.audio.get();
    const SoundSlot* const slots = busy.slots;
    audio_play_sound(*audio, slots[1]);
    std::vector<std::int16_t> out(2 * kSecond);
    bool both_voices = true;
    for (auto _ : state) {
        int sound = 0;
        for (int done = 0; done < kSecond; done += kSoundEvery) {
            audio_play_sound(*audio, slots[sound++ % 2]);
            const int frames = std::min(kSoundEvery, kSecond - done);
            std::lock_guard<std::mutex> hold(audio->lock);
            both_voices = both_voices && audio->mixer.current.active && audio->mixer.fading.active &&
                          audio->mixer.filter.enabled;
            mix_audio(*audio, out.data() + 2 * done, frames);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (!audio->module.playing) state.SkipWithError("the music stopped");
    if (!both_voices) state.SkipWithError("the effect voices were not both playing through the filter");
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecondOfMusicAndEffects)->Unit(benchmark::kMicrosecond);

// One 512-frame device buffer (11.6 ms of sound), as the device's callback
// mixes it: busy music and both effect voices through the filter, with the
// lock taken as the callback takes it. The counter x_realtime is buffers
// mixed per buffer played: its inverse is the share of the 11.6 ms that
// mixing one takes.
void BM_MixOne512FrameBuffer(benchmark::State& state) {
    constexpr int kBufferFrames = 512;
    BusyAudio busy(30);
    Audio* const audio = busy.audio.get();
    const SoundSlot* const slots = busy.slots;
    std::vector<std::int16_t> out(2 * kBufferFrames);
    std::int64_t buffers = 0;
    for (auto _ : state) {
        // A new sound every buffer: the one it displaces fades out beside it.
        audio_play_sound(*audio, slots[buffers++ % 2]);
        std::lock_guard<std::mutex> hold(audio->lock);
        mix_audio(*audio, out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (!audio->module.playing) state.SkipWithError("the music stopped");
    const double buffer_seconds = double(kBufferFrames) / kSecond;
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) * buffer_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOne512FrameBuffer)->Unit(benchmark::kMicrosecond);

void BM_MusicOnlyOneSecond(benchmark::State& state) {
    const std::vector<std::uint8_t> module = busy_module();
    auto player = std::make_unique<ModulePlayer>();
    load_module(*player, module.data(), static_cast<std::uint32_t>(module.size()));
    start_module(*player, true);
    std::vector<std::int32_t> left(kSecond), right(kSecond);
    for (auto _ : state) {
        render_module(*player, left.data(), right.data(), kSecond);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MusicOnlyOneSecond)->Unit(benchmark::kMicrosecond);

// The same module through libopenmpt: 44100 Hz 16-bit stereo, two-tap
// (linear) interpolation, its Amiga resampler off so that the setting counts.
void BM_LibopenmptOneSecond(benchmark::State& state) {
    const std::vector<std::uint8_t> module = busy_module();
    int error = 0;
    openmpt_module* reference = openmpt_module_create_from_memory2(
        module.data(), module.size(), nullptr, nullptr, nullptr, nullptr, &error, nullptr, nullptr);
    if (reference == nullptr) {
        state.SkipWithError("libopenmpt does not load the module");
        return;
    }
    openmpt_module_ctl_set_boolean(reference, "render.resampler.emulate_amiga", 0);
    openmpt_module_set_render_param(reference, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 2);
    openmpt_module_set_repeat_count(reference, -1);
    std::vector<std::int16_t> out(2 * kSecond);
    for (auto _ : state) {
        std::size_t made = openmpt_module_read_interleaved_stereo(reference, kSecond, kSecond, out.data());
        if (made != static_cast<std::size_t>(kSecond)) state.SkipWithError("libopenmpt stopped");
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    openmpt_module_destroy(reference);
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LibopenmptOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
