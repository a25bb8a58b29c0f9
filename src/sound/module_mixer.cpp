// Mixing the four channels: linear interpolation between sample bytes, and
// the classic placement of channels 1 and 4 on the left and 2 and 3 on the
// right, with a quarter of each side fed to the other (6:2).
//
// Each channel adds value x volume to the sum of its side (1 and 4, or 2 and
// 3); a frame then gets 6 times its own side's sum plus 2 times the other's,
// over 4: the same numbers as adding 6 v and 2 v per channel.
#include "sound/module_channel.h"
#include "sound/module_player.h"

namespace quobble {

namespace {

// Frames mixed per pass: the sums of the four channels are kept for a block
// of frames on the stack, then scaled down and added to the accumulators.
constexpr std::int32_t kBlockFrames = 256;

constexpr int kLeftSide = 0, kRightSide = 1;
constexpr int kSide[kModuleChannels] = {kLeftSide, kRightSide, kRightSide, kLeftSide};

struct Stepper {
    const std::int8_t* data;
    std::uint32_t position;
    std::uint32_t fraction;
    std::uint32_t step;
    std::int32_t volume;

    // ((65536 - f) s0 + f s1) >> 16, written as s0 + ((s1 - s0) f >> 16): the
    // same number, as 65536 s0 is whole in the shift.
    void add(std::int32_t s0, std::int32_t s1, std::int32_t* sum) const {
        std::int32_t f = static_cast<std::int32_t>(fraction);
        *sum += (s0 + (((s1 - s0) * f) >> 16)) * volume;
    }
    void advance() {
        fraction += step;
        position += fraction >> 16;
        fraction &= 0xFFFF;
    }
};

// The short way: position and fraction as one 48.16 number, so that the
// steps do not wait on each other, two frames a turn.
// (Step and volume are copied out: the sums could otherwise be taken to
// alias them, and they would be read again on every frame.)
void mix_run(Stepper& at, std::int32_t* sum, std::int32_t frames) {
    std::uint64_t place = (std::uint64_t(at.position) << 16) | at.fraction;
    const std::int8_t* data = at.data;
    const std::uint64_t step = at.step;
    const std::int32_t volume = at.volume;
    auto mix_frame = [&](std::int32_t* into, std::uint64_t at_place) {
        std::uint32_t position = static_cast<std::uint32_t>(at_place >> 16);
        std::int32_t f = static_cast<std::int32_t>(at_place & 0xFFFF);
        std::int32_t s0 = data[position];
        *into += (s0 + (((data[position + 1] - s0) * f) >> 16)) * volume;
    };
    std::int32_t i = 0;
    for (; i + 2 <= frames; i += 2) {
        mix_frame(sum + i, place);
        mix_frame(sum + i + 1, place + step);
        place += 2 * step;
    }
    if (i < frames) {
        mix_frame(sum + i, place);
        place += step;
    }
    at.position = static_cast<std::uint32_t>(place >> 16);
    at.fraction = static_cast<std::uint32_t>(place & 0xFFFF);
}

// How many frames from here read a byte and the one after it without
// reaching `end`: the frames whose position stays below end - 1.
std::int32_t frames_before(const Stepper& at, std::uint32_t end, std::int32_t most) {
    if (at.position + 1 >= end) return 0;
    std::uint64_t room = (std::uint64_t(end - 1 - at.position) << 16) - at.fraction;
    std::uint64_t frames = (room + at.step - 1) / at.step;
    return frames < std::uint64_t(most) ? static_cast<std::int32_t>(frames) : most;
}

// Adds `frames` frames of one channel into the block sums. The sequencer has
// settled the position inside the sample (inside its loop when it loops).
// Most frames take the short way, reading a byte and the next one; only the
// last byte before the sample's or loop's end looks further. After each run
// the position is checked against the end: a loop goes back by its length (a
// step moves at most two bytes, as shorter periods than 50 are not mixed,
// and a loop is longer than that), a sample that does not loop ends.
void mix_channel(const ModuleSample& sample, ModuleChannel& channel, std::int32_t* sum, std::int32_t frames) {
    const bool loops = sample_loops(sample);
    const std::uint32_t end = loops ? sample.loop_start + sample.loop_length : sample.length;
    const std::int32_t volume = channel.volume_override >= 0 ? channel.volume_override : channel.volume;
    Stepper at{sample.data, channel.position, channel.fraction, channel.step, volume};
    std::int32_t i = 0;
    while (i < frames) {
        std::int32_t run = frames_before(at, end, frames - i);
        if (run > 0) {
            mix_run(at, sum + i, run);
            i += run;
        } else {
            // The last byte before the end: a loop goes on from its start, a
            // sample that does not loop fades towards silence.
            std::int32_t next = loops ? at.data[sample.loop_start] : 0;
            at.add(at.data[at.position], next, sum + i);
            at.advance();
            ++i;
        }
        if (at.position >= end) {
            if (!loops) {
                channel.active = false;
                break;
            }
            while (at.position >= end) at.position -= sample.loop_length;
        }
    }
    channel.position = at.position;
    channel.fraction = at.fraction;
}

void mix_block(ModulePlayer& player, std::int32_t* left, std::int32_t* right, std::int32_t frames) {
    std::int32_t sums[2][kBlockFrames] = {};
    for (int k = 0; k < kModuleChannels; ++k) {
        ModuleChannel& channel = player.channels[k];
        const ModuleSample* sample = channel_sample(player, channel);
        // A period too short to play leaves the channel where it is, still sounding.
        if (!channel.active || sample == nullptr || channel.step == 0) continue;
        mix_channel(*sample, channel, sums[kSide[k]], frames);
    }
    for (std::int32_t i = 0; i < frames; ++i) {
        std::int32_t left_side = sums[kLeftSide][i], right_side = sums[kRightSide][i];
        std::int32_t left_value = (6 * left_side + 2 * right_side) >> 2;
        std::int32_t right_value = (2 * left_side + 6 * right_side) >> 2;
        if (player.stop_frames_left > 0) {
            // Each frame of the ramp a step quieter, the last one at 1/221 of the level.
            left_value = left_value * player.stop_frames_left / (kMusicStopFrames + 1);
            right_value = right_value * player.stop_frames_left / (kMusicStopFrames + 1);
            player.stop_frames_left -= 1;
        }
        left[i] += left_value;
        right[i] += right_value;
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
        if (player.stop_frames_left >= 0 && n > player.stop_frames_left) n = player.stop_frames_left;
        mix_block(player, left + done, right + done, n);
        player.frames_left -= n;
        done += n;
        if (player.stop_frames_left == 0) halt_module(player);
    }
}

}  // namespace quobble
