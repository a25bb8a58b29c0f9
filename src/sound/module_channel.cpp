/*
 * Keeps a channel's sample, volume, position and step consistent for the mixer. Sample numbers
 * outside 1..kModuleSamples count as no sample, which the other functions accept.
 */
#include "sound/module_channel.h"

#include "sound/module_tables.h"

namespace quobble {

const ModuleSample* channel_sample(const ModulePlayer& player, const ModuleChannel& channel) {
    if (channel.sample < 1 || channel.sample > kModuleSamples) return nullptr;
    return &player.samples[channel.sample];
}

void select_sample(const ModulePlayer& player, ModuleChannel& channel, std::int32_t number) {
    if (number < 1 || number > kModuleSamples) return;
    channel.sample = number;
    channel.volume = player.samples[number].volume;
}

std::int32_t tuned_period(const ModulePlayer& player, const ModuleChannel& channel, std::int32_t period) {
    const ModuleSample* sample = channel_sample(player, channel);
    if (sample == nullptr || sample->finetune == 0) return period;
    // The factor is 16.16 fixed point, so 65536 would leave the period unchanged; the product is
    // formed in 64 bits to avoid overflow.
    std::uint64_t scaled = std::uint64_t(period) * kFinetuneFactors[sample->finetune & 15];
    return static_cast<std::int32_t>(scaled >> 16);
}

void restart_sample(const ModulePlayer& player, ModuleChannel& channel) {
    const ModuleSample* sample = channel_sample(player, channel);
    if (sample == nullptr) return;
    channel.position = 0;
    channel.fraction = 0;
    channel.active = sample->length > 0;
}

namespace {

std::uint32_t step_for(std::int32_t period) {
    // Too short a period gives step 0 and never reaches the division.
    if (period < kMinAudiblePeriod) return 0;
    return static_cast<std::uint32_t>((kPalClock << 16) / (std::uint64_t(period) * kMixRate));
}

}  // namespace

void settle_channel(const ModulePlayer& player, ModuleChannel& channel) {
    // An override replaces the period for this step only; channel.period itself stays as it was.
    std::int32_t period = channel.period_override != 0 ? channel.period_override : channel.period;
    channel.step = step_for(period);
    const ModuleSample* sample = channel_sample(player, channel);
    if (!channel.active || sample == nullptr) return;
    if (sample_loops(*sample)) {
        std::uint32_t loop_end = sample->loop_start + sample->loop_length;
        if (channel.position >= loop_end) {
            // The overshoot wraps by remainder: with a loop start of 100, a length of 50 and
            // position 170, the result is 100 + 70 % 50 = 120.
            channel.position = sample->loop_start + (channel.position - sample->loop_start) % sample->loop_length;
        }
    } else if (channel.position >= sample->length) {
        channel.active = false;
    }
}

}  // namespace quobble
