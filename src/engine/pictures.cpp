#include "engine/pictures.h"

#include "files/data_folder.h"
#include "files/fatal_text.h"
#include "files/free_list.h"
#include "base/memory.h"
#include "files/relative_path.h"
#include "image/png.h"
#include "engine/engine.h"

namespace quobble {

std::uint32_t* load_picture(Engine& engine, const char* folder, const char* file, std::int32_t* width,
                            std::int32_t* height, bool must_exist) {
    char relative[kRelativePathSize];
    compose_relative_path(relative, folder, file);
    std::uint32_t size = 0;
    std::uint8_t* bytes = read_data_file(engine.data, relative, &size);
    if (!bytes) {
        if (must_exist) fatal_missing_file(engine, folder, file, kMissingFileMessage);
        return nullptr;
    }
    std::int32_t decoded_width = 0;
    std::int32_t decoded_height = 0;
    std::uint32_t* pixels = decode_png(bytes, size, &decoded_width, &decoded_height);
    free_block(bytes);
    if (!pixels) {
        if (must_exist) fatal_missing_file(engine, folder, file, kBadPictureMessage);
        return nullptr;
    }
    if (width) *width = decoded_width;
    if (height) *height = decoded_height;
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
