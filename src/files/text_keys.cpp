#include "files/text_keys.h"

namespace quobble {

namespace {

// Ordinary characters fill at most the first 200 places of a result; a
// placeholder that starts there may run on to 250. The buffer holds 256.
constexpr std::int32_t kPlainLimit = 200;
constexpr std::int32_t kReplacementLimit = 250;

// "{n}" as a signed decimal; the magnitude is taken unsigned so that the
// most negative number prints whole.
void format_signed(char (&out)[12], std::int32_t n) {
    char digits[10];
    int count = 0;
    std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    int length = 0;
    if (n < 0) out[length++] = '-';
    while (count > 0) out[length++] = digits[--count];
    out[length] = '\0';
}

// "{score}": always six digits, zero-padded; negative scores show as zero and
// larger ones keep their last six digits.
void format_score(char (&out)[7], std::int32_t n) {
    std::uint32_t m = n > 0 ? static_cast<std::uint32_t>(n) : 0u;
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<char>('0' + m % 10u);
        m /= 10u;
    }
    out[6] = '\0';
}

// When `source` starts with `word`, returns the length of the word, else 0.
std::int32_t match_word(const char* source, const char* word) {
    std::int32_t i = 0;
    for (; word[i]; ++i) {
        if (source[i] != word[i]) return 0;
    }
    return i;
}

struct Output {
    char* buffer;
    std::int32_t length;
};

void append_replacement(Output& out, const char* replacement) {
    for (const char* p = replacement; *p && out.length < kReplacementLimit; ++p) out.buffer[out.length++] = *p;
}

}  // namespace

const char* format_text(TextRing& ring, const ConfigTable& table, const char* key, const char* troll,
                        std::int32_t n) {
    ring.index = (ring.index + 1) % kTextRingBuffers;
    Output out{ring.buffers[ring.index], 0};

    char number[12];
    char score[7];
    format_signed(number, n);
    format_score(score, n);
    const struct {
        const char* word;
        const char* replacement;
    } placeholders[] = {{"{troll}", troll ? troll : ""}, {"{n}", number}, {"{score}", score}};

    const char* source = get_text(table, key);
    while (*source && out.length < kPlainLimit) {
        std::int32_t skipped = 0;
        if (*source == '{') {
            for (const auto& placeholder : placeholders) {
                skipped = match_word(source, placeholder.word);
                if (skipped > 0) {
                    append_replacement(out, placeholder.replacement);
                    break;
                }
            }
        }
        if (skipped > 0) {
            source += skipped;
        } else {
            out.buffer[out.length++] = *source++;
        }
    }
    out.buffer[out.length] = '\0';
    return out.buffer;
}

}  // namespace quobble
