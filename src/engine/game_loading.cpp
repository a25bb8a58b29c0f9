#include "engine/game_loading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/config.h"
#include "files/data_folder.h"
#include "files/free_list.h"
#include "base/memory.h"
#include "engine/pictures.h"
#include "files/relative_path.h"
#include "engine/engine.h"
#include "runtime/events.h"
#include "sound/audio.h"
#include "sound/wav.h"

namespace quobble {

namespace {

void forget_game(GameAssets& assets, Screens& screens) {
    std::memset(assets.folder, 0, sizeof assets.folder);
    assets.config.count = 0;
    for (SoundSlot& slot : assets.sounds) slot = SoundSlot{};
    for (void*& block : assets.sound_blocks) block = nullptr;
    assets.music = nullptr;
    assets.music_size = 0;
    assets.decoded_bytes = 0;
    for (PictureSlot& slot : screens.pictures) slot = PictureSlot{};
    for (Image& frame : screens.frames) frame = Image{};
    screens.frame_count = 0;
}

void reset_for_new_game(Engine& engine) {
    reset_runtime(engine.rt);
    engine.clock.yield_counter = 0;
    engine.clock.yield_interval = 1;
}

void load_config(Engine& engine) {
    char* text = load_game_text_file(engine, "game.txt", kMaxGameTextSize);
    if (!text) fatal_missing_file(engine, engine.assets.folder, "game.txt", "Can't find this file");
    parse_config_text(engine.assets.config, text);
}

void load_pictures(Engine& engine, const PictureEntry* pictures, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        Image image;
        std::uint32_t* pixels = load_game_picture(engine, pictures[i].file, &image.width, &image.height, true);
        register_block(engine.assets.free_list, pixels);
        if (pictures[i].slot >= kPictureSlots) continue;  // loaded, but kept nowhere
        image.pixels = pixels;
        engine.rt.screens.pictures[pictures[i].slot] = PictureSlot{image, true};
    }
}

// sprites/01.png, sprites/02.png, ... up to the first one missing or broken.
void load_frame_images(Engine& engine) {
    Screens& screens = engine.rt.screens;
    for (std::int32_t k = 1; k <= kMaxFrameImages; ++k) {
        char file[32];
        std::snprintf(file, sizeof file, "sprites/%02d.png", static_cast<int>(k));
        Image image;
        std::uint32_t* pixels = load_game_picture(engine, file, &image.width, &image.height, false);
        if (!pixels) return;
        register_block(engine.assets.free_list, pixels);
        image.pixels = pixels;
        screens.frames[k] = image;
        screens.frame_count = k;
    }
}

std::size_t sound_bytes(const SoundSlot& slot) { return slot.count == 0 ? 2 : std::size_t(slot.count) * 2; }

// The voices are silent and no sample is read while a game loads, so the
// slot's old samples can go at once. `block` holds the samples: their own
// block, or the file they lie in.
void replace_sound(GameAssets& assets, std::int32_t number, const SoundSlot& sound, void* block) {
    SoundSlot& slot = assets.sounds[number];
    if (slot.samples) {
        assets.decoded_bytes -= sound_bytes(slot);
        release_block(assets.free_list, assets.sound_blocks[number]);
    }
    register_block(assets.free_list, block);
    assets.sound_blocks[number] = block;
    assets.decoded_bytes += sound_bytes(sound);
    slot = sound;
}

// The file's samples as the game plays them, when they lie in it so (the
// data folder's own format) and the budget has room for a decoded copy, so
// that a sound is taken or skipped exactly as decoding would: then the file
// block keeps them, and nothing is copied.
bool keep_samples_in_file(Engine& engine, std::int32_t number, std::uint8_t* file, std::uint32_t size,
                          std::size_t budget) {
    const WavSamplesInFile found = find_samples_in_file(file, size);
    if (!found.samples || std::size_t(found.count) * 2 > budget) return false;
    replace_sound(engine.assets, number, SoundSlot{found.rate, found.count, found.samples}, file);
    return true;
}

std::uint8_t* read_game_file(Engine& engine, const char* file, std::uint32_t* size,
                             std::uint64_t max_size = kMaxDataFileSize) {
    char relative[kRelativePathSize];
    compose_relative_path(relative, engine.assets.folder, file);
    return read_data_file(engine.data, relative, size, max_size);
}

// Each [sounds] entry names its slot by the first integer of its key:
// "3", "sound3" and "03" all fill slot 3.
void load_sounds(Engine& engine) {
    const ConfigTable& config = engine.assets.config;
    for (std::int32_t i = 0; i < config.count; ++i) {
        const ConfigEntry& entry = config.entries[i];
        std::int32_t number = 0;
        if (std::strcmp(entry.section, "sounds") != 0) continue;
        if (parse_ints(entry.key, &number, 1) != 1 || number < 1 || number > kSoundSlots) continue;
        // The file counts against the budget while it is decoded, as for pictures.
        const std::size_t left = budget_left(engine.assets);
        std::uint32_t size = 0;
        std::uint8_t* file = read_game_file(engine, entry.value, &size, std::min<std::uint64_t>(left, kMaxDataFileSize));
        if (!file) continue;
        // A slot named twice keeps the later sound; the earlier one goes at
        // once, so that a folder repeating one large sound cannot pile them up.
        // From here on the game's free list owns the samples.
        if (keep_samples_in_file(engine, number, file, size, left - size)) continue;
        WavDecode decoded = decode_wav_file(file, size, left - size);
        free_block(file);
        if (!decoded.samples) continue;
        std::int16_t* samples = decoded.samples.release();
        replace_sound(engine.assets, number, SoundSlot{decoded.rate, decoded.count, samples}, samples);
    }
}

// The module is handed over but not started: only the intro starts music.
void load_game_music(Engine& engine) {
    const char* name = find_value(engine.assets.config, "settings", "music");
    std::uint8_t* file = nullptr;
    std::uint32_t size = 0;
    if (name) {
        file = read_game_file(engine, name, &size, kMaxMusicSize);
        if (file) register_block(engine.assets.free_list, file);
    }
    engine.assets.music = file;
    engine.assets.music_size = file ? size : 0;
    load_music(engine.audio, file, engine.assets.music_size);
}

}  // namespace

void load_game_assets(Engine& engine, const char* folder, const PictureEntry* pictures, std::int32_t count) {
    // From here on the audio side touches no sample or module data of the
    // previous game, so its buffers can be released.
    silence_and_unload(engine.audio);
    release_all(engine.assets.free_list);
    forget_game(engine.assets, engine.rt.screens);
    std::snprintf(engine.assets.folder, sizeof engine.assets.folder, "%s", folder);
    reset_for_new_game(engine);
    if (engine.rt.events) engine.rt.events->on_load(engine.assets.folder);
    load_config(engine);
    load_pictures(engine, pictures, count);
    load_frame_images(engine);
    load_sounds(engine);
    load_game_music(engine);
}

}  // namespace quobble
