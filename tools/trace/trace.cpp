/*
 * Builds each event line in the one buffer line_ and hands it to the virtual write_line, so a
 * derived class decides where it goes. A handler calls start_line, appends its fields and ends
 * with finish_line. FileTrace sends the result to a stdio stream.
 */
#include "trace/trace.h"

namespace quobble::trace {

// Returns line_ itself, so callers can go on appending to either name. The next event clears it,
// so a write_line that keeps lines must copy them.
std::string& Trace::start_line() {
    line_.clear();
    append_number(tick_);
    line_ += ' ';
    return line_;
}

void Trace::append_number(long long number) { line_ += std::to_string(number); }

// "..." with `"` and `\` escaped and bytes outside 32..126 written as \xHH.
void Trace::append_quoted(const char* bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    line_ += '"';
    // Unsigned bytes keep *b >> 4 within 0..15; a negative char would index before kHex.
    for (const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes); *b; ++b) {
        if (*b == '"' || *b == '\\') {
            line_ += '\\';
            line_ += static_cast<char>(*b);
        } else if (*b < 32 || *b > 126) {
            line_ += "\\x";
            // High half first: 0xE9 takes entries 14 and 9, giving E9.
            line_ += kHex[*b >> 4];
            line_ += kHex[*b & 15];
        } else {
            line_ += static_cast<char>(*b);
        }
    }
    line_ += '"';
}

void Trace::line(const char* text) {
    // The text is not escaped, so it must not contain a line break.
    start_line() += text;
    finish_line();
}

void Trace::on_load(const char* folder) {
    start_line() += "load ";
    line_ += folder;
    finish_line();
}

void Trace::on_sound(std::int32_t number) {
    start_line() += "sound ";
    append_number(number);
    finish_line();
}

void Trace::on_music(bool started) { line(started ? "music start" : "music stop"); }

void Trace::on_text(std::int32_t screen, std::int32_t column, std::int32_t row, const char* bytes) {
    start_line() += "text ";
    append_number(screen);
    line_ += ' ';
    append_number(column);
    line_ += ' ';
    append_number(row);
    line_ += ' ';
    append_quoted(bytes);
    finish_line();
}

void Trace::on_pointer(bool shown) { line(shown ? "pointer show" : "pointer hide"); }

void Trace::on_fade(std::int32_t ticks_per_step) {
    start_line() += "fade ";
    append_number(ticks_per_step);
    finish_line();
}

void Trace::on_state(std::uint32_t state) {
    start_line() += "state ";
    // long long holds the whole unsigned range, so 4294967295 does not turn negative.
    append_number(state);
    finish_line();
}

void Trace::on_fatal(const char* message) {
    start_line() += "fatal ";
    append_quoted(message);
    finish_line();
}

void FileTrace::write_line(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
}

}  // namespace quobble::trace
