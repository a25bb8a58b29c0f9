// Any bytes as a game.txt: the parser, every lookup on what it found, the
// number and colour readers on every value, and the placeholder expansion of
// every text with every value as the troll name. Nothing may read or write
// outside its buffer, and the expansion never passes its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "files/config.h"
#include "files/text_keys.h"

namespace {

using namespace quobble;

// Checks the reads of one entry; its value also serves as the troll name.
void exercise_entry(const ConfigTable& table, TextRing& ring, const ConfigEntry& entry, std::int32_t n) {
    if (!find_value(table, entry.section, entry.key)) std::abort();  // every parsed entry can be found
    std::int32_t numbers[8];
    const std::int32_t count = parse_ints(entry.value, numbers, 8);
    if (count < 0 || count > 8) std::abort();
    std::uint32_t color = 0;
    if (parse_color(entry.value, &color) == 1 && color > 0xFFFFFFu) std::abort();

    get_text(table, entry.key);
    get_color(table, entry.key, 0);
    get_setting(table, entry.key, 0);
    std::int32_t a = 0, b = 0;
    get_setting_pair(table, entry.key, &a, &b);
    std::int32_t four[4];
    get_int4(table, entry.section, entry.key, four);

    const char* text = format_text(ring, table, entry.key, entry.value, n);
    if (std::strlen(text) > 250) std::abort();
    text = format_text(ring, table, entry.value, entry.key, count > 0 ? numbers[0] : n);
    if (std::strlen(text) > 250) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The parser needs a NUL-terminated buffer it may rewrite, as a file read gives.
    std::vector<char> buffer(data, data + size);
    buffer.push_back('\0');
    static auto table = std::make_unique<ConfigTable>();
    static TextRing ring;
    parse_config_text(*table, buffer.data());
    if (table->count < 0 || table->count > kMaxConfigEntries) std::abort();

    const std::int32_t n = size >= 4 ? static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                                  static_cast<std::uint32_t>(data[3]) << 24)
                                     : static_cast<std::int32_t>(size);
    for (std::int32_t i = 0; i < table->count; ++i) exercise_entry(*table, ring, table->entries[i], n);
    return 0;
}
