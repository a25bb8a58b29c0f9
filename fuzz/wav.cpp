// Feeds arbitrary bytes to the WAV decoder, then plays whatever it accepted
// through the effect mixer, so that a bad count or rate shows up as a read
// outside the samples.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "sound/mixer.h"
#include "sound/wav.h"

namespace {

constexpr std::int32_t kFramesPlayed = 3000;  // enough to pass the start ramp of any rate up to 1 MHz

void play_briefly(const quobble::SoundSlot& slot) {
    static quobble::Mixer mixer;  // large; reused between inputs like the game reuses its one mixer
    mixer.current.active = false;
    mixer.fading.active = false;
    mixer.filter = quobble::EffectFilter{};
    quobble::start_voice(mixer, slot);
    quobble::start_voice(mixer, slot);  // a restart, so the fading voice plays too
    for (std::int32_t done = 0; done < kFramesPlayed; done += quobble::kMixChunk) {
        const std::int32_t frames = kFramesPlayed - done < quobble::kMixChunk ? kFramesPlayed - done : quobble::kMixChunk;
        for (std::int32_t i = 0; i < frames; ++i) mixer.left[i] = mixer.right[i] = 0;
        quobble::mix_effects(mixer, frames);
        for (std::int32_t i = 0; i < frames; ++i) {
            if (mixer.left[i] != mixer.right[i]) std::abort();  // effects are centred
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const quobble::WavDecode decoded = quobble::decode_wav_file(data, size);
    if (static_cast<bool>(decoded.samples) != (decoded.error == quobble::WavError::None)) std::abort();
    if (std::getenv("QUOBBLE_FUZZ_PRINT")) std::fprintf(stderr, "wav: %s\n", quobble::wav_error_text(decoded.error));
    const std::int16_t* samples = decoded.samples.get();
    if (!samples) return 0;
    const std::int32_t rate = decoded.rate;
    const std::int32_t count = decoded.count;
    if (rate <= 0 || count < 0 || std::size_t(count) > size) std::abort();
    volatile std::uint32_t sum = 0;
    for (std::int32_t i = 0; i < count; ++i) sum = sum + std::uint16_t(samples[i]);  // every sample lies in the block
    if (count == 0 && samples[0] != 0) std::abort();
    play_briefly(quobble::SoundSlot{rate, count, samples});
    return 0;
}
