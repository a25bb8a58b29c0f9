/*
 * Gives scripts the text and settings of the current game: each function passes the engine's
 * config table to the function of the same name that takes a table, so the answers change when
 * another game is loaded.
 */
#include "engine/game_text.h"

#include "files/config.h"
#include "files/text_keys.h"
#include "engine/engine.h"

namespace quobble {

const char* get_value(const Engine& engine, const char* section, const char* key) {
    // The table argument picks the other overload, so this does not call itself.
    return get_value(engine.assets.config, section, key);
}

const char* get_text(const Engine& engine, const char* key) { return get_text(engine.assets.config, key); }

// Needs a writable engine, unlike the lookups here, because it hands on the engine's one text
// ring, which all calls share.
const char* format_text(Engine& engine, const char* key, const char* troll, std::int32_t n) {
    return format_text(engine.text_ring, engine.assets.config, key, troll, n);
}

std::uint32_t get_color(const Engine& engine, const char* key, std::uint32_t fallback) {
    return get_color(engine.assets.config, key, fallback);
}

std::int32_t get_setting(const Engine& engine, const char* key, std::int32_t fallback) {
    return get_setting(engine.assets.config, key, fallback);
}

void get_setting_pair(const Engine& engine, const char* key, std::int32_t* a, std::int32_t* b) {
    get_setting_pair(engine.assets.config, key, a, b);
}

std::int32_t get_int4(const Engine& engine, const char* section, const char* key, std::int32_t out[4]) {
    return get_int4(engine.assets.config, section, key, out);
}

}  // namespace quobble
