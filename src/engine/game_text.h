// The current game's game.txt as the scripts read it: texts by key, colours
// and settings with the defaults each caller passes.
#pragma once

#include <cstdint>

namespace quobble {

struct Engine;

const char* get_value(const Engine& engine, const char* section, const char* key);  // null when missing
const char* get_text(const Engine& engine, const char* key);  // the key itself when missing
// Expands {troll}, {n} and {score} into the engine's ring of four text buffers.
const char* format_text(Engine& engine, const char* key, const char* troll, std::int32_t n);
std::uint32_t get_color(const Engine& engine, const char* key, std::uint32_t fallback);
std::int32_t get_setting(const Engine& engine, const char* key, std::int32_t fallback);
void get_setting_pair(const Engine& engine, const char* key, std::int32_t* a, std::int32_t* b);
std::int32_t get_int4(const Engine& engine, const char* section, const char* key, std::int32_t out[4]);

}  // namespace quobble
