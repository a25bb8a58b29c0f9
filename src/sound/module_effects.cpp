/*
 * Decodes four-byte pattern cells and carries out their effects in two stages. At the row tick,
 * apply_row_effect makes the one-time changes and stores speeds and depths in the channel; on
 * other ticks, apply_tick_effect uses those stored values to move the pitch or volume. Jumps,
 * breaks and delays are only noted in the player's fields, not carried out here. Slides change the
 * channel's period or volume for good, while arpeggio, vibrato and tremolo write separate override
 * values.
 */
#include "sound/module_effects.h"

#include "sound/module_channel.h"
#include "sound/module_tables.h"

namespace quobble {

namespace {

std::int32_t clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value < low ? low : (value > high ? high : value);
}

std::int32_t clamp_slide(std::int32_t period) { return clamp(period, kMinSlidePeriod, kMaxSlidePeriod); }

// --- Row tick -----------------------------------------------------------------

// 9xy: the offset is remembered (a zero parameter reuses the last one) and only
// moves the sample when the note comes with a period.
void set_sample_offset(const ModulePlayer& player, ModuleChannel& channel, const ModuleNote& note) {
    if (note.parameter != 0) channel.sample_offset = std::uint32_t(note.parameter) * 256;
    if (note.period == 0) return;
    channel.position = channel.sample_offset;
    const ModuleSample* sample = channel_sample(player, channel);
    if (sample == nullptr) return;
    channel.fraction = 0;
    // An offset at or past the end silences the channel: parameter 3 means byte 768, so a sample
    // of 500 bytes does not play.
    channel.active = sample->length > 0 && channel.sample_offset < sample->length;
}

void break_pattern(ModulePlayer& player, std::int32_t parameter) {
    // The row is written as two decimal digits.
    std::int32_t row = (parameter >> 4) * 10 + (parameter & 15);
    // Parameter 0x25 gives 2 * 10 + 5 = row 25; a row past the pattern's end becomes row 0.
    player.pending_break_row = row >= kPatternRows ? 0 : row;
}

// E60 marks the loop's first row; E6y plays the rows from there y more times.
void loop_pattern(ModulePlayer& player, ModuleChannel& channel, std::int32_t count) {
    if (count == 0) {
        channel.loop_row = player.row;
        return;
    }
    // Zero means no loop is under way, so the first arrival loads the count. With E62 it goes 2,
    // 1, 0 over three arrivals: the first two jump back, the third carries on, and the loop is
    // ready to be used afresh.
    channel.loop_count = channel.loop_count == 0 ? count : channel.loop_count - 1;
    if (channel.loop_count != 0) {
        player.pending_break_row = channel.loop_row;
        // Jumping to the current order keeps the break inside the pattern being played.
        player.pending_jump = player.order;
    }
}

// Fxx: small values count ticks per row, larger ones are beats per minute.
void set_speed(ModulePlayer& player, std::int32_t parameter) {
    if (parameter == 0) return;
    if (parameter < 32) {
        player.speed = parameter;
    } else {
        // A tick lasts 2.5 / BPM seconds, which at 44100 Hz is 220500 / (2 * BPM) frames: 125 BPM
        // gives 882. The zero check above also keeps this path from dividing by zero.
        player.frames_per_tick = 220500 / (2 * parameter);
    }
}

// --- Other ticks --------------------------------------------------------------

std::int32_t arpeggio_offset(std::int32_t tick, std::int32_t parameter) {
    switch (tick % 3) {
        case 1: return parameter >> 4;
        case 2: return parameter & 15;
        default: return 0;
    }
}

// 0xy: the note, then x and y semitones above it, a tick each in turn.
void arpeggio(const ModulePlayer& player, ModuleChannel& channel) {
    // The search starts from the note as struck, when there is one, so earlier slides do not shift
    // the chord. It stops at the first table period not above the base, or at 36 if there is none.
    std::int32_t base = channel.note_period != 0 ? channel.note_period : channel.period;
    std::int32_t index = 0;
    while (index < 36 && kPeriodTable[index] > base) ++index;
    std::int32_t offset = arpeggio_offset(player.tick, channel.parameter);
    // With parameter 0x47, ticks 1, 2 and 3 add 4, 7 and 0 semitones. An offset of 0, or one that
    // runs past the table's last entry, sets no override.
    if (offset != 0 && index + offset <= 35) channel.period_override = kPeriodTable[index + offset];
}

// Moves the period toward the target without overshooting: from 400 to 428 at speed 20 it goes to
// 420, then 428. A target of 0 means there is nowhere to slide.
void tone_portamento(ModuleChannel& channel) {
    std::int32_t target = channel.target_period;
    if (target == 0) return;
    if (channel.period < target) {
        channel.period = channel.period + channel.portamento_speed > target ? target
                                                                            : channel.period + channel.portamento_speed;
    } else if (channel.period > target) {
        channel.period = channel.period - channel.portamento_speed < target ? target
                                                                            : channel.period - channel.portamento_speed;
    }
}

// The sine for a phase of 0..63; the second half of the wave is the first negated.
std::int32_t sine_at(std::int32_t phase, std::int32_t depth, int shift) {
    // Phase 40 reads entry 8 and negates it. The sign is applied after the shift, so both halves
    // round alike and the swing stays symmetrical.
    std::int32_t delta = (kSineTable[phase & 31] * depth) >> shift;
    return (phase & 32) != 0 ? -delta : delta;
}

void vibrato(ModuleChannel& channel) {
    // The swing goes into the override, so it is measured from the unchanged period each time and
    // does not add up. Shift 7 here gives half the swing that tremolo gets from the same depth
    // with shift 6.
    channel.period_override = channel.period + sine_at(channel.vibrato_phase, channel.vibrato_depth, 7);
    channel.vibrato_phase = (channel.vibrato_phase + channel.vibrato_speed) & 63;
}

void tremolo(ModuleChannel& channel) {
    channel.volume_override = clamp(channel.volume + sine_at(channel.tremolo_phase, channel.tremolo_depth, 6), 0, 64);
    channel.tremolo_phase = (channel.tremolo_phase + channel.tremolo_speed) & 63;
}

// Axy: x up when it is given, else y down.
void volume_slide(ModuleChannel& channel, std::int32_t parameter) {
    // Parameter 0x03 lowers the volume by 3; 0x53 raises it by 5 and ignores the low digit.
    std::int32_t volume = parameter < 16 ? channel.volume - (parameter & 15) : channel.volume + (parameter >> 4);
    channel.volume = clamp(volume, 0, 64);
}

// EDy at tick y: the note held back at the row tick starts now. A row held
// by a pattern delay starts it again on every pass, as the trackers did.
void play_delayed_note(const ModulePlayer& player, ModuleChannel& channel) {
    // The sample must be chosen before the period is tuned, because tuned_period reads the
    // finetune of the channel's current sample.
    if (channel.delayed_sample != 0) select_sample(player, channel, channel.delayed_sample);
    if (channel.delayed_period != 0) {
        channel.period = tuned_period(player, channel, channel.delayed_period);
        channel.note_period = channel.period;
    }
    restart_sample(player, channel);
}

}  // namespace

// The sample number is split between the high halves of bytes 0 and 2, and the period takes the 12
// bits between them. Bytes 11 AC 2C 20 (hex) give sample 18, period 428, effect 12 and parameter
// 32. A sample number above kModuleSamples reads as 0.
ModuleNote read_note(const std::uint8_t* bytes) {
    ModuleNote note;
    std::int32_t sample = (bytes[0] & 0xF0) | (bytes[2] >> 4);
    note.sample = sample <= kModuleSamples ? sample : 0;
    note.period = ((bytes[0] & 0x0F) << 8) | bytes[1];
    note.effect = bytes[2] & 0x0F;
    note.parameter = bytes[3];
    if (note.effect == kEffectExtended) {
        // Extended effects move to 0x10..0x1F, clear of the plain 0..15, so one switch serves
        // both: parameter 0x93 becomes effect 0x19 with parameter 3.
        note.effect = 0x10 | (note.parameter >> 4);
        note.parameter &= 0x0F;
    }
    return note;
}

void apply_row_effect(ModulePlayer& player, ModuleChannel& channel, const ModuleNote& note) {
    std::int32_t parameter = note.parameter;
    switch (note.effect) {
        case kEffectTonePortamento:
            // Nothing slides yet; a zero parameter keeps the speed from an earlier row. Vibrato
            // and tremolo remember depth and speed separately in the same way.
            if (parameter != 0) channel.portamento_speed = parameter;
            break;
        case kEffectVibrato:
            if ((parameter & 15) != 0) channel.vibrato_depth = parameter & 15;
            if ((parameter >> 4) != 0) channel.vibrato_speed = parameter >> 4;
            break;
        case kEffectTremolo:
            if ((parameter & 15) != 0) channel.tremolo_depth = parameter & 15;
            if ((parameter >> 4) != 0) channel.tremolo_speed = parameter >> 4;
            break;
        case kEffectSampleOffset: set_sample_offset(player, channel, note); break;
        case kEffectPositionJump: player.pending_jump = parameter; break;
        case kEffectSetVolume: channel.volume = parameter > 64 ? 64 : parameter; break;
        case kEffectPatternBreak: break_pattern(player, parameter); break;
        case kEffectFineSlideUp: channel.period = clamp_slide(channel.period - parameter); break;
        case kEffectFineSlideDown: channel.period = clamp_slide(channel.period + parameter); break;
        case kEffectPatternLoop: loop_pattern(player, channel, parameter); break;
        case kEffectFineVolumeUp: channel.volume = clamp(channel.volume + parameter, 0, 64); break;
        case kEffectFineVolumeDown: channel.volume = clamp(channel.volume - parameter, 0, 64); break;
        case kEffectNoteCut:
            // Only a cut at tick 0 happens here; apply_tick_effect compares the other values with
            // the current tick.
            if (parameter == 0) channel.volume = 0;
            break;
        case kEffectPatternDelay: player.delay_passes = parameter; break;
        case kEffectSetSpeed: set_speed(player, parameter); break;
        default: break;
    }
}

// Only the relative fine slides are applied again. Repeating a pattern loop would count it down
// twice, and repeating a pattern delay would set delay_passes again.
void repeat_row_effect(ModulePlayer& player, ModuleChannel& channel) {
    switch (channel.effect) {
        case kEffectFineSlideUp:
        case kEffectFineSlideDown:
        case kEffectFineVolumeUp:
        case kEffectFineVolumeDown:
            apply_row_effect(player, channel, ModuleNote{0, 0, channel.effect, channel.parameter});
            break;
        default: break;
    }
}

void apply_tick_effect(ModulePlayer& player, ModuleChannel& channel) {
    std::int32_t parameter = channel.parameter;
    switch (channel.effect) {
        case kEffectArpeggio:
            if (parameter != 0) arpeggio(player, channel);
            break;
        case kEffectSlideUp: channel.period = clamp_slide(channel.period - parameter); break;
        case kEffectSlideDown: channel.period = clamp_slide(channel.period + parameter); break;
        case kEffectTonePortamento: tone_portamento(channel); break;
        case kEffectVibrato: vibrato(channel); break;
        case kEffectPortamentoVolumeSlide:
            // The parameter belongs to the volume slide alone; the portamento goes on with its
            // stored speed and target, as vibrato does below with its stored speed and depth.
            tone_portamento(channel);
            volume_slide(channel, parameter);
            break;
        case kEffectVibratoVolumeSlide:
            vibrato(channel);
            volume_slide(channel, parameter);
            break;
        case kEffectTremolo: tremolo(channel); break;
        case kEffectVolumeSlide: volume_slide(channel, parameter); break;
        case kEffectRetrigger:
            // The zero test must come first, since the remainder by 0 is undefined. Parameter 3
            // restarts the sample at ticks 3, 6 and so on.
            if (parameter != 0 && player.tick % parameter == 0) restart_sample(player, channel);
            break;
        case kEffectNoteCut:
            if (player.tick == parameter) channel.volume = 0;
            break;
        case kEffectNoteDelay:
            if (player.tick == parameter) play_delayed_note(player, channel);
            break;
        default: break;
    }
}

}  // namespace quobble
