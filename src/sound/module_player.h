// The four-channel "M.K." module player: loads a module in place from its file
// buffer and renders it into 32-bit stereo accumulators at 44100 Hz.
//
// The sequencer runs once per tick (882 output frames at 125 beats per minute):
// the first tick of a row triggers its notes and row effects, the other ticks
// run the per-tick effects. Between ticks the mixer only steps through sample
// data, so everything a test wants to see (period, volume, row, order, tick)
// is plain state here after each call of process_module_tick.
#pragma once

#include <cstdint>

namespace quobble {

inline constexpr int kModuleChannels = 4;
inline constexpr int kModuleSamples = 31;     // sample numbers 1..31
inline constexpr int kModuleOrders = 128;     // entries of the order table
inline constexpr int kPatternRows = 64;
inline constexpr int kPatternBytes = 1024;    // 64 rows x 4 channels x 4 bytes
inline constexpr int kModuleHeaderBytes = 1084;
inline constexpr int kDefaultSpeed = 6;           // ticks per row
inline constexpr int kDefaultFramesPerTick = 882; // 125 beats per minute at 44100 Hz
inline constexpr int kMusicStopFrames = 220;      // 5 ms at 44100 Hz

struct ModuleSample {
    const std::int8_t* data = nullptr;  // into the module file
    std::uint32_t length = 0;           // bytes present in the file
    std::uint32_t loop_start = 0;       // bytes
    std::uint32_t loop_length = 0;      // bytes; 2 or less: the sample does not loop
    std::uint32_t finetune = 0;         // 0..15 (8..15 tune down)
    std::int32_t volume = 0;            // 0..64
};

inline bool sample_loops(const ModuleSample& sample) { return sample.loop_length > 2; }

struct ModuleChannel {
    std::int32_t sample = 0;           // current sample number 1..31; 0: none
    std::uint32_t position = 0;        // byte within the sample
    std::uint32_t fraction = 0;        // 0..65535 between position and the next byte
    bool active = false;
    std::int32_t period = 0;
    std::int32_t target_period = 0;    // where the tone portamento goes
    std::int32_t volume = 0;           // 0..64
    std::int32_t portamento_speed = 0;
    std::int32_t vibrato_phase = 0, vibrato_speed = 0, vibrato_depth = 0;  // phase 0..63
    std::int32_t tremolo_phase = 0, tremolo_speed = 0, tremolo_depth = 0;  // phase 0..63
    std::int32_t note_period = 0;      // of the last note: the arpeggio's base
    std::int32_t effect = 0;           // of the current row; extended commands as 0x10 + x
    std::int32_t parameter = 0;        // of the current row; y alone for extended commands
    std::int32_t loop_row = 0, loop_count = 0;
    std::int32_t delayed_period = 0, delayed_sample = 0;  // a note held back by a note delay
    std::uint32_t sample_offset = 0;   // last sample offset in bytes
    std::int32_t volume_override = -1; // set by the tremolo for one tick; -1: use the volume
    std::int32_t period_override = 0;  // set by arpeggio and vibrato for one tick; 0: use the period
    std::uint32_t step = 0;            // bytes per output frame in 1/65536 for this tick; 0: silent
};

struct ModulePlayer {
    // The module, read in place from its file.
    const std::uint8_t* file = nullptr;
    std::uint32_t file_length = 0;
    bool loaded = false;
    bool playing = false;
    std::int32_t song_length = 0;      // order positions played, at most 128
    const std::uint8_t* orders = nullptr;
    const std::uint8_t* patterns = nullptr;
    ModuleSample samples[kModuleSamples + 1];  // index 0 unused
    // Where the song is.
    std::int32_t speed = kDefaultSpeed;
    std::int32_t frames_per_tick = kDefaultFramesPerTick;
    std::int32_t tick = 0;             // within the current pass of the row
    std::int32_t row = 0;
    std::int32_t order = 0;
    std::int32_t frames_left = 0;      // frames until the next tick is processed
    std::int32_t pending_break_row = -1;
    std::int32_t pending_jump = -1;
    std::int32_t delay_passes = 0;     // passes of the current row still to come (pattern delay)
    std::int32_t row_pass = 0;         // 0 on a row's first pass, 1.. while a pattern delay holds it
    bool song_finished = false;        // the last row of a song that does not loop has ended
    bool looping = false;
    std::int32_t stop_frames_left = -1;  // frames of the ramp down to silence still to mix; -1: not stopping
    ModuleChannel channels[kModuleChannels];
};

// Why a file is not a module the player can play.
enum class ModuleError : std::uint8_t {
    None,
    NoFile,           // null: no music for this game
    TooShort,         // shorter than the 1084-byte header
    NotMK,            // no "M.K." tag at byte 1080
    PatternsCutShort, // the file ends inside the patterns its order table names
};

// A short text for the error, such as "no \"M.K.\" tag".
const char* module_error_text(ModuleError error);

// Clears both flags and keeps the reference; then, when the bytes are a valid
// module, reads its tables and sample records and marks it loaded. The file
// must outlive the module. Null or an invalid file leaves the player unloaded
// and says why.
ModuleError load_module_file(ModulePlayer& player, const std::uint8_t* file, std::uint32_t length);
// The same as the game calls it.
void load_module(ModulePlayer& player, const std::uint8_t* file, std::uint32_t length);
// From the top with fresh channels; nothing unless a module is loaded.
void start_module(ModulePlayer& player, bool looping);
void halt_module(ModulePlayer& player);  // silent at once: before the module's buffer goes away
// Ramps the music down to silence over kMusicStopFrames frames, then halts it,
// so that stopping the music is not heard as a click.
void ramp_down_module(ModulePlayer& player);
// Adds `frames` frames of music into the accumulators while playing.
void render_module(ModulePlayer& player, std::int32_t* left, std::int32_t* right, std::int32_t frames);
// One tick of the sequencer, without mixing (what render_module runs every
// frames_per_tick frames). Clears the playing flag when a song that does not
// loop has played its last tick.
void process_module_tick(ModulePlayer& player);

}  // namespace quobble
