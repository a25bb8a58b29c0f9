// Mixing the four channels: linear interpolation between sample bytes, and
// the classic placement of channels 1 and 4 on the left and 2 and 3 on the
// right, with a quarter of each side fed to the other (6:2).
#include "sound/module_channel.h"
#include "sound/module_player.h"

namespace quobble {

namespace {

// Frames mixed per pass: the sums of the four channels are kept for a block
// of frames on the stack, then scaled down and added to the accumulators.
constexpr std::int32_t kBlockFrames = 256;

struct Placement {
    std::int32_t left, right;
};
constexpr Placement kPlacement[kModuleChannels] = {{6, 2}, {2, 6}, {2, 6}, {6, 2}};

// Adds `frames` frames of one channel into the block sums. The sequencer has
// settled the position inside the sample, and every step keeps it there: a
// step moves at most two bytes, and a loop is longer than that.
void mix_channel(const ModuleSample& sample, ModuleChannel& channel, Placement placement, std::int32_t* left,
                 std::int32_t* right, std::int32_t frames) {
    const std::int8_t* data = sample.data;
    const bool loops = sample_loops(sample);
    const std::uint32_t end = loops ? sample.loop_start + sample.loop_length : sample.length;
    const std::int32_t volume = channel.volume_override >= 0 ? channel.volume_override : channel.volume;
    const std::int32_t to_left = volume * placement.left;
    const std::int32_t to_right = volume * placement.right;
    std::uint32_t position = channel.position;
    std::uint32_t fraction = channel.fraction;
    for (std::int32_t i = 0; i < frames; ++i) {
        std::uint32_t next = position + 1;
        if (loops && next >= end) next = sample.loop_start;
        std::int32_t s0 = data[position];
        std::int32_t s1 = next < sample.length ? data[next] : 0;
        std::int32_t f = static_cast<std::int32_t>(fraction);
        std::int32_t value = ((65536 - f) * s0 + f * s1) >> 16;
        left[i] += value * to_left;
        right[i] += value * to_right;
        fraction += channel.step;
        position += fraction >> 16;
        fraction &= 0xFFFF;
        if (position >= end) {
            if (!loops) {
                channel.active = false;
                break;
            }
            while (position >= end) position -= sample.loop_length;
        }
    }
    channel.position = position;
    channel.fraction = fraction;
}

void mix_block(ModulePlayer& player, std::int32_t* left, std::int32_t* right, std::int32_t frames) {
    std::int32_t sum_left[kBlockFrames] = {};
    std::int32_t sum_right[kBlockFrames] = {};
    for (int k = 0; k < kModuleChannels; ++k) {
        ModuleChannel& channel = player.channels[k];
        const ModuleSample* sample = channel_sample(player, channel);
        // A period too short to play leaves the channel where it is, still sounding.
        if (!channel.active || sample == nullptr || channel.step == 0) continue;
        mix_channel(*sample, channel, kPlacement[k], sum_left, sum_right, frames);
    }
    for (std::int32_t i = 0; i < frames; ++i) {
        left[i] += sum_left[i] >> 2;
        right[i] += sum_right[i] >> 2;
    }
}

}  // namespace

void render_module(ModulePlayer& player, std::int32_t* left, std::int32_t* right, std::int32_t frames) {
    std::int32_t done = 0;
    while (player.playing && done < frames) {
        if (player.frames_left <= 0) {
            process_module_tick(player);
            if (!player.playing) break;
            player.frames_left = player.frames_per_tick;
        }
        std::int32_t n = frames - done;
        if (n > player.frames_left) n = player.frames_left;
        if (n > kBlockFrames) n = kBlockFrames;
        mix_block(player, left + done, right + done, n);
        player.frames_left -= n;
        done += n;
    }
}

}  // namespace quobble
