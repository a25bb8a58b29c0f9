// The game.txt format: sections of key = value lines, parsed in place into a
// table of at most 400 (section, key, value) triples that point into the
// rewritten text buffer.
#pragma once

#include <cstdint>

namespace quobble {

inline constexpr int kMaxConfigEntries = 400;

struct ConfigEntry {
    const char* section = nullptr;
    const char* key = nullptr;
    const char* value = nullptr;
};

struct ConfigTable {
    std::int32_t count = 0;
    ConfigEntry entries[kMaxConfigEntries] = {};
};

// Empties the table, then parses the NUL-terminated buffer into it, rewriting the buffer.
void parse_config_text(ConfigTable& table, char* text);
// The last value of (section, key), compared byte for byte (callers pass lowercase), or null.
const char* find_value(const ConfigTable& table, const char* section, const char* key);
// Integers in any text: "x 12 y -34" gives 12 and -34. Returns how many were stored (0..max).
std::int32_t parse_ints(const char* text, std::int32_t* out, std::int32_t max);
// "#RRGGBB", "RRGGBB", "#RGB" or "RGB" after leading spaces: 1 and the colour, else 0 (out untouched).
std::int32_t parse_color(const char* text, std::uint32_t* out);

// Lookups with the defaults every reader passes.
const char* get_value(const ConfigTable& table, const char* section, const char* key);
const char* get_text(const ConfigTable& table, const char* key);  // the key itself when missing
std::uint32_t get_color(const ConfigTable& table, const char* key, std::uint32_t fallback);
std::int32_t get_setting(const ConfigTable& table, const char* key, std::int32_t fallback);
void get_setting_pair(const ConfigTable& table, const char* key, std::int32_t* a, std::int32_t* b);
std::int32_t get_int4(const ConfigTable& table, const char* section, const char* key, std::int32_t out[4]);

}  // namespace quobble
