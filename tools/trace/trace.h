// The trace: one line per observable event, each starting with the number of
// the tick during which it happened. The headless runner prints it; the test
// driver keeps it in memory. Both share these exact formats:
//
//   load FOLDER, sound N, music start, music stop, text S C R "BYTES",
//   pointer show, pointer hide, fade N, state N, fatal "MESSAGE"
//
// In quoted texts `"` and `\` are escaped with `\`, and other bytes outside
// 32..126 are written as \xHH.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/events.h"

namespace quobble::trace {

class Trace : public EventSink {
public:
    void set_tick(std::int64_t tick) { tick_ = tick; }
    std::int64_t tick() const { return tick_; }
    void line(const char* text);  // "<tick> <text>"

    void on_load(const char* folder) override;
    void on_sound(std::int32_t number) override;
    void on_music(bool started) override;
    void on_text(std::int32_t screen, std::int32_t column, std::int32_t row, const char* bytes) override;
    void on_pointer(bool shown) override;
    void on_fade(std::int32_t ticks_per_step) override;
    void on_state(std::uint32_t state) override;
    void on_fatal(const char* message) override;

protected:
    // One whole line, without its newline.
    virtual void write_line(const std::string& line) = 0;

private:
    std::string& start_line();  // the tick and a space
    void finish_line() { write_line(line_); }
    void append_number(long long number);
    void append_quoted(const char* bytes);
    std::int64_t tick_ = 0;
    std::string line_;
};

// The runner's trace on a stdio stream.
class FileTrace final : public Trace {
public:
    explicit FileTrace(std::FILE* out) : out_(out) {}

private:
    void write_line(const std::string& line) override;
    std::FILE* out_;
};

}  // namespace quobble::trace
