/*
 * Decodes the font and then the pointer into temporary blocks, each freed as soon as the runtime
 * has taken what it needs, so build_font and set_pointer_image must not keep the pixels they are
 * given.
 */
#include "engine/font_loading.h"

#include "base/memory.h"
#include "engine/engine.h"
#include "engine/pictures.h"
#include "files/fatal_text.h"
#include "runtime/font.h"
#include "runtime/random.h"

namespace quobble {

namespace {

constexpr char kFontFile[] = "font.png";
constexpr char kPointerFile[] = "pointer.png";

}  // namespace

bool load_font_and_pointer(Engine& engine, std::uint32_t seed) {
    Runtime& rt = engine.rt;
    seed_random(rt.random, seed);

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t* font = load_picture(engine, "", kFontFile, &width, &height, true);
    const bool built = build_font(rt.font, font, width, height);
    // Freed before the check, because the fatal path does not return and would leave the block
    // behind.
    free_block(font);
    if (!built) fatal_missing_file(engine, "", kFontFile, kFontSizeMessage);

    std::uint32_t* pointer = load_picture(engine, "", kPointerFile, &width, &height, false);
    set_pointer_image(rt.pointer, pointer, width, height);
    free_block(pointer);
    mark_display_changed(rt);
    return true;
}

}  // namespace quobble
