/*
 * Turns files of the data folder into pixels or text. Both picture loaders share one helper that
 * reads, decodes and frees the file's bytes; they differ in the budget they pass, unlimited or
 * what the game folder has left. Text stays in the buffer it was read into, which the free list
 * then owns. A failed load gives null or, for a picture that must exist, a fatal message.
 */
#include "engine/pictures.h"

#include "files/data_folder.h"
#include "files/fatal_text.h"
#include "files/free_list.h"
#include "base/memory.h"
#include "files/relative_path.h"
#include "image/png.h"
#include "engine/engine.h"

namespace quobble {

namespace {

std::uint32_t* load_picture_within(Engine& engine, const char* folder, const char* file, std::int32_t* width,
                                   std::int32_t* height, bool must_exist, std::size_t budget) {
    char relative[kRelativePathSize];
    compose_relative_path(relative, folder, file);
    std::uint32_t size = 0;
    std::uint8_t* bytes = read_data_file(engine.data, relative, &size);
    if (!bytes) {
        if (must_exist) fatal_missing_file(engine, folder, file, kMissingFileMessage);
        return nullptr;
    }
    PngDecode decoded = decode_png_file(bytes, size, budget);
    // Freed before the result is checked: fatal_missing_file never returns, so a free placed after
    // it would be skipped.
    free_block(bytes);
    if (!decoded.pixels) {
        if (must_exist) fatal_missing_file(engine, folder, file, kBadPictureMessage);
        return nullptr;
    }
    if (width) *width = decoded.width;
    if (height) *height = decoded.height;
    return decoded.pixels.release();  // the caller registers it with the game's free list, or keeps it
}

}  // namespace

std::uint32_t* load_picture(Engine& engine, const char* folder, const char* file, std::int32_t* width,
                            std::int32_t* height, bool must_exist) {
    return load_picture_within(engine, folder, file, width, height, must_exist, SIZE_MAX);
}

std::uint32_t* load_game_picture(Engine& engine, const char* file, std::int32_t* width, std::int32_t* height,
                                 bool must_exist) {
    GameAssets& assets = engine.assets;
    // Local sizes, since the caller may pass null for either and the byte count below needs both.
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::uint32_t* pixels = load_picture_within(engine, assets.folder, file, &w, &h, must_exist, budget_left(assets));
    if (!pixels) return nullptr;
    // Four bytes a pixel, so 320x200 adds 256000; a failed load adds nothing. Widening each side
    // first keeps the product out of 32-bit signed arithmetic.
    assets.decoded_bytes += std::size_t(w) * std::size_t(h) * 4;
    if (width) *width = w;
    if (height) *height = h;
    return pixels;
}

char* load_game_text_file(Engine& engine, const char* file) {
    char relative[kRelativePathSize];
    compose_relative_path(relative, engine.assets.folder, file);
    std::uint32_t size = 0;
    std::uint8_t* bytes = read_data_file(engine.data, relative, &size);
    if (!bytes) return nullptr;
    register_block(engine.assets.free_list, bytes);
    return reinterpret_cast<char*>(bytes);
}

void fatal_missing_file(Engine& engine, const char* folder, const char* file, const char* message) {
    char text[kFatalMessageSize];
    compose_fatal_text(text, sizeof text, folder, file, message);
    fatal_error(engine, text);
}

}  // namespace quobble
