// The four-channel "M.K." module player: loads a module in place from its file
// buffer and renders it into 32-bit stereo accumulators at 44100 Hz.
#pragma once

#include <cstdint>

namespace quobble {

struct ModuleSample {
    const std::int8_t* data = nullptr;
    std::uint32_t length = 0;  // bytes
    std::uint32_t loop_start = 0;
    std::uint32_t loop_length = 0;
    std::uint32_t finetune = 0;  // 0..15
    std::int32_t volume = 0;     // 0..64
};

struct ModuleChannel {
    const ModuleSample* sample = nullptr;
    std::uint32_t position = 0, fraction = 0;
    bool active = false;
    std::int32_t period = 0, target_period = 0, volume = 0, portamento_speed = 0;
    std::int32_t vibrato_phase = 0, vibrato_speed = 0, vibrato_depth = 0;
    std::int32_t tremolo_phase = 0, tremolo_speed = 0, tremolo_depth = 0;
    std::int32_t note_period = 0, effect = 0, parameter = 0, sample_number = 0;
    std::int32_t loop_row = 0, loop_count = 0;
    std::int32_t delayed_period = 0, delayed_sample_number = 0;
    std::uint32_t sample_offset = 0;
    std::int32_t volume_override = -1;  // -1: use the volume
    std::int32_t period_override = 0;   // 0: use the period
};

struct ModulePlayer {
    const std::uint8_t* file = nullptr;
    std::uint32_t file_length = 0;
    bool loaded = false;
    bool playing = false;
    std::int32_t song_length = 0;
    const std::uint8_t* orders = nullptr;
    const std::uint8_t* patterns = nullptr;
    ModuleSample samples[32];  // 1..31; index 0 unused
    // player state
    std::int32_t speed = 6, frames_per_tick = 882, tick = 0, row = 0, order = 0, frames_left = 0;
    std::int32_t pending_break_row = -1, pending_jump = -1;
    std::int32_t delay_rows = 0;
    bool looping = false;
    ModuleChannel channels[4];
};

void load_module(ModulePlayer& player, const std::uint8_t* file, std::uint32_t length);
void start_module(ModulePlayer& player, bool looping);
void halt_module(ModulePlayer& player);
void render_module(ModulePlayer& player, std::int32_t* left, std::int32_t* right, std::int32_t frames);

}  // namespace quobble
