// Any bytes as a music module: load it, then play it for a while, mixing in
// short stretches between runs of the sequencer alone so that many rows are
// reached. Nothing may read outside the file, and the player's state and
// output must stay within their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "sound/module_player.h"

namespace {

using namespace quobble;

constexpr int kRounds = 32;
constexpr int kFramesPerRound = 512;
constexpr int kTicksPerRound = 16;

void check_channel(const ModulePlayer& player, const ModuleChannel& channel) {
    if (channel.volume < 0 || channel.volume > 64) std::abort();
    if (channel.volume_override < -1 || channel.volume_override > 64) std::abort();
    if (channel.sample < 0 || channel.sample > kModuleSamples) std::abort();
    if (channel.vibrato_phase < 0 || channel.vibrato_phase > 63) std::abort();
    if (channel.tremolo_phase < 0 || channel.tremolo_phase > 63) std::abort();
    if (!channel.active || channel.sample == 0) return;
    // A sounding channel is always inside its sample (inside its loop when it loops).
    const ModuleSample& sample = player.samples[channel.sample];
    std::uint32_t end = sample_loops(sample) ? sample.loop_start + sample.loop_length : sample.length;
    if (channel.position >= end || channel.fraction > 0xFFFF) std::abort();
}

void check_player(const ModulePlayer& player) {
    if (!player.playing) return;
    if (player.speed < 1 || player.speed > 31) std::abort();
    if (player.frames_per_tick < 432 || player.frames_per_tick > 3445) std::abort();
    if (player.tick < 0 || player.tick >= player.speed) std::abort();
    if (player.row < 0 || player.row >= kPatternRows) std::abort();
    if (!player.song_finished && (player.order < 0 || player.order >= kModuleOrders)) std::abort();
    for (const ModuleChannel& channel : player.channels) check_channel(player, channel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 22)) return 0;
    ModulePlayer player;
    const ModuleError error = load_module_file(player, data, static_cast<std::uint32_t>(size));
    if (player.loaded != (error == ModuleError::None)) std::abort();
    if (std::getenv("QUOBBLE_FUZZ_PRINT")) std::fprintf(stderr, "module: %s\n", module_error_text(error));
    start_module(player, size % 2 == 0);
    if (!player.loaded) {
        if (player.playing) std::abort();
        return 0;
    }
    std::int32_t left[kFramesPerRound], right[kFramesPerRound];
    for (int round = 0; round < kRounds && player.playing; ++round) {
        for (int i = 0; i < kFramesPerRound; ++i) left[i] = right[i] = 0;
        render_module(player, left, right, kFramesPerRound);
        for (int i = 0; i < kFramesPerRound; ++i) {
            // four channels at full volume and full scale reach exactly the 16-bit range
            if (left[i] < -32768 || left[i] > 32768 || right[i] < -32768 || right[i] > 32768) std::abort();
        }
        check_player(player);
        for (int t = 0; t < kTicksPerRound; ++t) process_module_tick(player);
        check_player(player);
    }
    return 0;
}
