// What the runtime reports as it plays: the headless runner turns these into
// its trace lines; the desktop program listens to none of them.
#pragma once

#include <cstdint>

namespace quobble {

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void on_load(const char* /*folder*/) {}
    virtual void on_sound(std::int32_t /*number*/) {}
    virtual void on_music(bool /*started*/) {}
    virtual void on_text(std::int32_t /*screen*/, std::int32_t /*column*/, std::int32_t /*row*/,
                         const char* /*bytes*/) {}
    virtual void on_pointer(bool /*shown*/) {}
    virtual void on_fade(std::int32_t /*ticks_per_step*/) {}
    virtual void on_state(std::uint32_t /*state*/) {}
    virtual void on_fatal(const char* /*message*/) {}
};

}  // namespace quobble
