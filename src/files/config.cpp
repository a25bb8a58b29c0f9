#include "files/config.h"

#include <cstring>

namespace quobble {

namespace {

// Entries before the first section header belong to the section with no name.
constexpr char kNoSection[] = "";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

void lowercase_ascii(char* text) {
    for (; *text; ++text) {
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
    }
}

// Cuts one line off the text (the line feed becomes its terminator) and
// returns where the next one starts.
char* cut_line(char* line) {
    char* end = line;
    while (*end && *end != '\n') ++end;
    if (*end == '\0') return end;
    *end = '\0';
    return end + 1;
}

// Trims blanks at both ends in place: the end by writing a terminator.
char* trim(char* line) {
    while (is_blank(*line)) ++line;
    char* end = line + std::strlen(line);
    while (end > line && is_blank(end[-1])) --end;
    *end = '\0';
    return line;
}

// "[Name] anything": the name runs to the first ']' or the end of the line,
// blanks inside the brackets included.
const char* read_section_name(char* line) {
    char* name = line + 1;
    char* close = std::strchr(name, ']');
    if (close) *close = '\0';
    lowercase_ascii(name);
    return name;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

unsigned byte_at(const char* p) { return static_cast<unsigned char>(*p); }

// Typographic marks that have a plain ASCII stand-in.
char latin1_for_code(std::uint32_t code) {
    switch (code) {
        case 0x2018:
        case 0x2019:
            return '\'';
        case 0x201C:
        case 0x201D:
            return '"';
        case 0x2026:
            return '.';
        case 0x2013:
        case 0x2014:
            return '-';
        default:
            return code < 256 ? static_cast<char>(code) : '?';
    }
}

// Rewrites UTF-8 in place, one byte per character: codes below 256 stay
// themselves, a few typographic marks become ASCII and everything else '?'.
// Bytes that start no complete sequence are kept as they are. The reads stop
// at the terminator because a NUL is never a continuation byte.
void utf8_to_latin1(char* text) {
    const char* in = text;
    char* out = text;
    while (*in) {
        const unsigned lead = byte_at(in);
        if (lead >= 0xC0 && lead < 0xE0 && is_continuation(in[1])) {
            const std::uint32_t code = (lead & 0x1Fu) << 6 | (byte_at(in + 1) & 0x3Fu);
            *out++ = code < 256 ? static_cast<char>(code) : '?';
            in += 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && is_continuation(in[1]) && is_continuation(in[2])) {
            const std::uint32_t code =
                (lead & 0x0Fu) << 12 | (byte_at(in + 1) & 0x3Fu) << 6 | (byte_at(in + 2) & 0x3Fu);
            *out++ = latin1_for_code(code);
            in += 3;
        } else if (lead >= 0xF0 && is_continuation(in[1]) && is_continuation(in[2]) && is_continuation(in[3])) {
            *out++ = '?';
            in += 4;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

// The value of a line, quotes and UTF-8 resolved. One pair of enclosing
// double quotes is dropped so that a value can keep blanks at its ends.
char* read_value(char* after_equals) {
    char* value = after_equals;
    while (is_blank(*value)) ++value;
    const std::size_t length = std::strlen(value);
    if (length >= 2 && value[0] == '"' && value[length - 1] == '"') {
        value[length - 1] = '\0';
        ++value;
    }
    utf8_to_latin1(value);
    return value;
}

void add_entry(ConfigTable& table, const char* section, const char* key, const char* value) {
    if (table.count < 0 || table.count >= kMaxConfigEntries) return;  // extra entries are dropped
    table.entries[table.count] = ConfigEntry{section, key, value};
    table.count += 1;
}

void parse_entry_line(ConfigTable& table, const char* section, char* line) {
    char* equals = std::strchr(line, '=');
    if (!equals) return;
    char* key_end = equals;
    while (key_end > line && is_blank(key_end[-1])) --key_end;
    *key_end = '\0';
    lowercase_ascii(line);
    add_entry(table, section, line, read_value(equals + 1));
}

}  // namespace

void parse_config_text(ConfigTable& table, char* text) {
    table.count = 0;
    if (!text) return;
    if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
    const char* section = kNoSection;
    char* next = text;
    while (*next) {
        char* line = next;
        next = cut_line(line);
        line = trim(line);
        switch (line[0]) {
            case '\0':
            case '#':
            case ';':
                break;  // comments exist only at the start of a line
            case '[':
                section = read_section_name(line);
                break;
            default:
                parse_entry_line(table, section, line);
                break;
        }
    }
}

const char* find_value(const ConfigTable& table, const char* section, const char* key) {
    if (!section || !key) return nullptr;
    const std::int32_t count = table.count > kMaxConfigEntries ? kMaxConfigEntries : table.count;
    // Backwards, so that the last occurrence of a repeated key wins.
    for (std::int32_t i = count - 1; i >= 0; --i) {
        const ConfigEntry& entry = table.entries[i];
        if (std::strcmp(entry.section, section) == 0 && std::strcmp(entry.key, key) == 0) return entry.value;
    }
    return nullptr;
}

std::int32_t parse_ints(const char* text, std::int32_t* out, std::int32_t max) {
    if (!text || !out || max <= 0) return 0;
    std::int32_t stored = 0;
    const char* p = text;
    while (*p && stored < max) {
        if (*p != '-' && (*p < '0' || *p > '9')) {
            ++p;
            continue;
        }
        const bool negative = *p == '-';
        if (negative) ++p;
        // Accumulated unsigned so that long digit runs wrap modulo 2^32 as the
        // file format allows, without signed overflow.
        std::uint32_t magnitude = 0;
        while (*p >= '0' && *p <= '9') {
            magnitude = magnitude * 10u + static_cast<std::uint32_t>(*p - '0');
            ++p;
        }
        out[stored] = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
        stored += 1;
    }
    return stored;
}

namespace {

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::int32_t parse_color(const char* text, std::uint32_t* out) {
    if (!text || !out) return 0;
    const char* p = text;
    while (*p == ' ') ++p;
    if (*p == '#') ++p;
    std::uint32_t value = 0;
    int digits = 0;
    for (; hex_digit_value(*p) >= 0; ++p) {
        if (digits < 6) value = (value << 4) | static_cast<std::uint32_t>(hex_digit_value(*p));
        ++digits;
    }
    if (digits == 6) {
        *out = value;
        return 1;
    }
    if (digits == 3) {
        // RGB stands for RRGGBB: each digit is doubled.
        const std::uint32_t r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
        *out = (r * 0x11u) << 16 | (g * 0x11u) << 8 | (b * 0x11u);
        return 1;
    }
    return 0;
}

const char* get_value(const ConfigTable& table, const char* section, const char* key) {
    return find_value(table, section, key);
}

const char* get_text(const ConfigTable& table, const char* key) {
    if (!key) return "";
    const char* value = find_value(table, "text", key);
    return value ? value : key;
}

std::uint32_t get_color(const ConfigTable& table, const char* key, std::uint32_t fallback) {
    std::uint32_t color = fallback;
    parse_color(find_value(table, "colors", key), &color);
    return color;
}

std::int32_t get_setting(const ConfigTable& table, const char* key, std::int32_t fallback) {
    std::int32_t number = 0;
    return parse_ints(find_value(table, "settings", key), &number, 1) == 1 ? number : fallback;
}

void get_setting_pair(const ConfigTable& table, const char* key, std::int32_t* a, std::int32_t* b) {
    std::int32_t pair[2] = {};
    if (parse_ints(find_value(table, "settings", key), pair, 2) < 2) return;
    if (a) *a = pair[0];
    if (b) *b = pair[1];
}

std::int32_t get_int4(const ConfigTable& table, const char* section, const char* key, std::int32_t out[4]) {
    std::int32_t four[4] = {};
    if (!out || parse_ints(find_value(table, section, key), four, 4) < 4) return 0;
    for (int i = 0; i < 4; ++i) out[i] = four[i];
    return 1;
}

}  // namespace quobble
