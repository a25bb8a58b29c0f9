// The runner's trace: one line per observable event, each starting with the
// number of the tick during which it happened.
#pragma once

#include <cstdint>
#include <cstdio>

#include "runtime/events.h"

namespace quobble::headless {

class Trace final : public EventSink {
public:
    explicit Trace(std::FILE* out) : out_(out) {}
    void set_tick(std::int64_t tick) { tick_ = tick; }
    void line(const char* text);  // "<tick> <text>"

    void on_load(const char* folder) override;
    void on_sound(std::int32_t number) override;
    void on_music(bool started) override;
    void on_text(std::int32_t screen, std::int32_t column, std::int32_t row, const char* bytes) override;
    void on_pointer(bool shown) override;
    void on_fade(std::int32_t ticks_per_step) override;
    void on_state(std::uint32_t state) override;
    void on_fatal(const char* message) override;

private:
    void quoted(const char* bytes);
    std::FILE* out_;
    std::int64_t tick_ = 0;
};

}  // namespace quobble::headless
