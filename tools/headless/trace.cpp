/*
 * Formats each event as one text line and prints it at once to the stdio stream out_. The handlers
 * stamp their line with tick_, so set_tick has to run before the events of a new tick arrive.
 * Fixed wording goes through line, while text and fatal messages go through quoted, which also
 * ends the line.
 */
#include "trace.h"

namespace quobble::headless {

void Trace::line(const char* text) { std::fprintf(out_, "%lld %s\n", static_cast<long long>(tick_), text); }

// "..." with `"` and `\` escaped and bytes outside 32..126 written as \xHH.
void Trace::quoted(const char* bytes) {
    std::fputc('"', out_);
    // Read as unsigned so that byte 0xE9 prints as \xE9; a negative char would be widened to
    // FFFFFFE9.
    for (const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes); *b; ++b) {
        if (*b == '"' || *b == '\\') {
            std::fputc('\\', out_);
            std::fputc(*b, out_);
        } else if (*b < 32 || *b > 126) {
            // A line break becomes \x0A, so it cannot split the trace line.
            std::fprintf(out_, "\\x%02X", *b);
        } else {
            std::fputc(*b, out_);
        }
    }
    // Callers print their prefix without a newline because it comes from here.
    std::fputs("\"\n", out_);
}

void Trace::on_load(const char* folder) { std::fprintf(out_, "%lld load %s\n", static_cast<long long>(tick_), folder); }

void Trace::on_sound(std::int32_t number) {
    std::fprintf(out_, "%lld sound %d\n", static_cast<long long>(tick_), static_cast<int>(number));
}

void Trace::on_music(bool started) { line(started ? "music start" : "music stop"); }

void Trace::on_text(std::int32_t screen, std::int32_t column, std::int32_t row, const char* bytes) {
    std::fprintf(out_, "%lld text %d %d %d ", static_cast<long long>(tick_), static_cast<int>(screen),
                 static_cast<int>(column), static_cast<int>(row));
    quoted(bytes);
}

void Trace::on_pointer(bool shown) { line(shown ? "pointer show" : "pointer hide"); }

void Trace::on_fade(std::int32_t ticks_per_step) {
    std::fprintf(out_, "%lld fade %d\n", static_cast<long long>(tick_), static_cast<int>(ticks_per_step));
}

void Trace::on_state(std::uint32_t state) {
    std::fprintf(out_, "%lld state %u\n", static_cast<long long>(tick_), static_cast<unsigned>(state));
}

void Trace::on_fatal(const char* message) {
    std::fprintf(out_, "%lld fatal ", static_cast<long long>(tick_));
    quoted(message);
}

}  // namespace quobble::headless
