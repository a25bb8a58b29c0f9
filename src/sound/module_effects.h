// The effects of a module's notes. A note's effect is a hex digit 0..F with a
// parameter byte xy; effect E is a family of its own selected by x, so it is
// renumbered 0x10 + x with y alone as the parameter, and every effect then
// goes through one switch at the row tick and one on the other ticks.
#pragma once

#include <cstdint>

#include "sound/module_player.h"

namespace quobble {

enum ModuleEffect : std::int32_t {
    kEffectArpeggio = 0x0,
    kEffectSlideUp = 0x1,
    kEffectSlideDown = 0x2,
    kEffectTonePortamento = 0x3,
    kEffectVibrato = 0x4,
    kEffectPortamentoVolumeSlide = 0x5,
    kEffectVibratoVolumeSlide = 0x6,
    kEffectTremolo = 0x7,
    kEffectSampleOffset = 0x9,
    kEffectVolumeSlide = 0xA,
    kEffectPositionJump = 0xB,
    kEffectSetVolume = 0xC,
    kEffectPatternBreak = 0xD,
    kEffectExtended = 0xE,
    kEffectSetSpeed = 0xF,
    kEffectFineSlideUp = 0x11,
    kEffectFineSlideDown = 0x12,
    kEffectPatternLoop = 0x16,
    kEffectRetrigger = 0x19,
    kEffectFineVolumeUp = 0x1A,
    kEffectFineVolumeDown = 0x1B,
    kEffectNoteCut = 0x1C,
    kEffectNoteDelay = 0x1D,
    kEffectPatternDelay = 0x1E,
};

// One note of a pattern: 4 bytes b0 b1 b2 b3 hold the sample number in the
// high nibbles of b0 and b2, the period in the low nibble of b0 and in b1, the
// effect in the low nibble of b2 and its parameter in b3.
struct ModuleNote {
    std::int32_t sample = 0;  // 1..31; 0 none (numbers above 31 name no sample)
    std::int32_t period = 0;  // 0 none
    std::int32_t effect = 0;  // renumbered as above
    std::int32_t parameter = 0;
};

ModuleNote read_note(const std::uint8_t* bytes);

// The row tick's effect work, after the note itself has been triggered.
void apply_row_effect(ModulePlayer& player, ModuleChannel& channel, const ModuleNote& note);
// The effect work repeated when a pattern delay starts another pass of the row.
void repeat_row_effect(ModulePlayer& player, ModuleChannel& channel);
// The effect work of every other tick of the row.
void apply_tick_effect(ModulePlayer& player, ModuleChannel& channel);

}  // namespace quobble
