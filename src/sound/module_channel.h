// What the sequencer and the effects do to one channel: choose its sample,
// tune a note, restart the sample, and settle the channel before it is mixed.
#pragma once

#include <cstdint>

#include "sound/module_player.h"

namespace quobble {

// The channel's sample record, or null when it has none.
const ModuleSample* channel_sample(const ModulePlayer& player, const ModuleChannel& channel);
// Sample number 1..31 becomes the channel's sample at its own volume; the
// playing position stays where it is.
void select_sample(const ModulePlayer& player, ModuleChannel& channel, std::int32_t number);
// A note's period adjusted by the finetune of the channel's sample.
std::int32_t tuned_period(const ModulePlayer& player, const ModuleChannel& channel, std::int32_t period);
// Plays the channel's sample from its first byte (nothing without a sample).
void restart_sample(const ModulePlayer& player, ModuleChannel& channel);
// Run after every tick: works out the step for the tick's effective period,
// and keeps the position inside the sample, which a sample change without a
// note or an offset can leave past its end.
void settle_channel(const ModulePlayer& player, ModuleChannel& channel);

}  // namespace quobble
