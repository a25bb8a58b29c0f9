// The song's clock: rows of `speed` ticks, row-start work on the first tick
// and per-tick effects on the others, then on to the next row, the next order
// position, or back to the top.
#include "sound/module_channel.h"
#include "sound/module_effects.h"
#include "sound/module_player.h"

namespace quobble {

namespace {

const std::uint8_t* current_row(const ModulePlayer& player) {
    std::uint32_t pattern = player.orders[player.order];
    return player.patterns + pattern * kPatternBytes + std::uint32_t(player.row) * 16;
}

bool is_portamento(std::int32_t effect) {
    return effect == kEffectTonePortamento || effect == kEffectPortamentoVolumeSlide;
}

// A note's sample and period at the row tick. A tone portamento only aims at
// the new period; a sample offset chooses the start itself.
void trigger_note(ModulePlayer& player, ModuleChannel& channel, const ModuleNote& note) {
    if (note.sample != 0) select_sample(player, channel, note.sample);
    if (note.period == 0) return;
    std::int32_t period = tuned_period(player, channel, note.period);
    if (is_portamento(note.effect)) {
        channel.target_period = period;
        return;
    }
    channel.period = period;
    channel.note_period = period;
    if (note.effect != kEffectSampleOffset) restart_sample(player, channel);
    channel.vibrato_phase = 0;
    channel.tremolo_phase = 0;
}

void play_row(ModulePlayer& player) {
    const std::uint8_t* bytes = current_row(player);
    for (int k = 0; k < kModuleChannels; ++k) {
        ModuleChannel& channel = player.channels[k];
        ModuleNote note = read_note(bytes + 4 * k);
        channel.effect = note.effect;
        channel.parameter = note.parameter;
        // Tremolo, arpeggio and vibrato last one tick; the row tick plays the plain note.
        channel.volume_override = -1;
        channel.period_override = 0;
        if (note.effect == kEffectNoteDelay && note.parameter != 0) {
            // The note waits for its tick; its sample number is taken now as well.
            if (note.sample != 0) select_sample(player, channel, note.sample);
            channel.delayed_period = note.period;
            channel.delayed_sample = note.sample;
            continue;
        }
        trigger_note(player, channel, note);
        apply_row_effect(player, channel, note);
    }
}

// Each further pass of a row held by a pattern delay begins like a row: its
// fine slides apply again, while its notes, jumps, loops and speed changes
// stay as the first pass left them (as in the trackers the format comes from).
void repeat_row_start(ModulePlayer& player) {
    for (ModuleChannel& channel : player.channels) {
        channel.volume_override = -1;
        channel.period_override = 0;
        repeat_row_effect(player, channel);
    }
}

void run_tick_effects(ModulePlayer& player) {
    for (ModuleChannel& channel : player.channels) {
        channel.volume_override = -1;
        channel.period_override = 0;
        apply_tick_effect(player, channel);
    }
}

// After the song's last position: back to the top (keeping speed and tempo),
// or the song ends once the tick now starting has been heard.
void wrap_song(ModulePlayer& player) {
    if (player.order < player.song_length) return;
    if (player.looping) {
        player.order = 0;
    } else {
        player.song_finished = true;
    }
}

void end_row(ModulePlayer& player) {
    // A pattern delay holds the row for more passes of `speed` ticks each.
    if (player.delay_passes > 0) {
        player.delay_passes -= 1;
        player.row_pass += 1;
        return;
    }
    player.row_pass = 0;
    if (player.pending_break_row < 0 && player.pending_jump < 0) {
        player.row += 1;
        if (player.row >= kPatternRows) {
            player.row = 0;
            player.order += 1;
        }
    } else {
        player.order = player.pending_jump >= 0 ? player.pending_jump : player.order + 1;
        player.row = player.pending_break_row > 0 ? player.pending_break_row : 0;
        player.pending_break_row = -1;
        player.pending_jump = -1;
    }
    wrap_song(player);
}

}  // namespace

void start_module(ModulePlayer& player, bool looping) {
    if (!player.loaded) return;
    for (ModuleChannel& channel : player.channels) channel = ModuleChannel{};
    player.speed = kDefaultSpeed;
    player.frames_per_tick = kDefaultFramesPerTick;
    player.tick = 0;
    player.row = 0;
    player.order = 0;
    player.frames_left = 0;
    player.pending_break_row = -1;
    player.pending_jump = -1;
    player.delay_passes = 0;
    player.row_pass = 0;
    player.song_finished = false;
    player.looping = looping;
    player.stop_frames_left = -1;
    player.playing = true;
}

void halt_module(ModulePlayer& player) {
    player.playing = false;
    player.stop_frames_left = -1;
}

void ramp_down_module(ModulePlayer& player) {
    if (player.playing && player.stop_frames_left < 0) player.stop_frames_left = kMusicStopFrames;
}

void process_module_tick(ModulePlayer& player) {
    if (!player.playing) return;
    if (player.song_finished) {
        player.playing = false;
        return;
    }
    if (player.tick != 0) {
        run_tick_effects(player);
    } else if (player.row_pass == 0) {
        play_row(player);
    } else {
        repeat_row_start(player);
    }
    for (ModuleChannel& channel : player.channels) settle_channel(player, channel);
    player.tick += 1;
    if (player.tick >= player.speed) {
        player.tick = 0;
        end_row(player);
    }
}

}  // namespace quobble
