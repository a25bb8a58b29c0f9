// Pictures and game text files read from the data folder.
#pragma once

#include <cstdint>

namespace quobble {

struct Engine;

// Reads folder/file ("" for the data folder itself) and decodes it as PNG.
// The caller owns the pixels. With must_exist, a missing file or one that does
// not decode is fatal; otherwise both return null silently.
std::uint32_t* load_picture(Engine& engine, const char* folder, const char* file, std::int32_t* width,
                            std::int32_t* height, bool must_exist);

// The same for a picture of the current game folder, counted against the
// folder's memory budget (engine/game_assets.h): one that would cross it
// fails as a broken picture does.
std::uint32_t* load_game_picture(Engine& engine, const char* file, std::int32_t* width, std::int32_t* height,
                                 bool must_exist);

// Reads a file of the current game folder, registers it in the free list and
// returns it as NUL-terminated text; null when missing or larger than
// `max_size` (each file has its limit in engine/game_assets.h).
char* load_game_text_file(Engine& engine, const char* file, std::uint32_t max_size);

// Composes "<message>:\n\ndata/<folder>/<file>\n\n<hint>" and ends the game.
[[noreturn]] void fatal_missing_file(Engine& engine, const char* folder, const char* file, const char* message);

}  // namespace quobble
