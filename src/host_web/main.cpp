// quobble in a web page: a thin layer over the core, like the desktop
// programs. main() loads the data the page preloaded and creates the game
// fiber; the page's script then calls quobble_start once the player has
// clicked "play" (which also lets the browser start the sound), and
// quobble_frame on every animation frame: the pacer decides how many of the
// 50 ticks a second are due, the frame is shown when it changed, and the
// sound queue is topped up.
//
// Every export that may run a tick switches fibers and therefore returns
// nothing (see src/platform/fiber_emscripten.cpp).
#include <emscripten/emscripten.h>

#include "engine/font_loading.h"
#include "engine/tick.h"
#include "host_web.h"
#include "page.h"
#include "platform/seed.h"
#include "program/game_scripts.h"
#include "runtime/runtime.h"

namespace quobble::web {

namespace {

constexpr std::uint64_t kMicrosecondsPerSecond = 1'000'000;

std::uint64_t read_microseconds() { return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0); }

// The text goes on the page; the game stops with it. A fatal error on the
// game fiber parks the fiber and the tick reports it; one at start-up, before
// the fiber exists, leaves main() at once with the page still up.
void on_fatal(void* context, const char* message) {
    auto* host = static_cast<Host*>(context);
    host->phase = Phase::Fatal;
    quobble_page_fatal(message);
    if (!host->engine->fiber.inside()) emscripten_exit_with_live_runtime();
}

bool run_host_tick(Host& host) {
    const TickOutcome outcome = run_tick(*host.engine, take_tick_input(host.input));
    if (outcome == TickOutcome::Ended) {
        host.phase = Phase::Ended;
        quobble_page_ended();
    }
    return outcome != TickOutcome::Running;  // a fatal error was shown by on_fatal
}

}  // namespace

}  // namespace quobble::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void quobble_start(quobble::web::Host* host) {
    using namespace quobble::web;
    if (host->phase != Phase::Waiting) return;
    host->phase = Phase::Playing;
    host->pacer = quobble::start_pacer(kMicrosecondsPerSecond, read_microseconds());
}

EMSCRIPTEN_KEEPALIVE void quobble_frame(quobble::web::Host* host) {
    using namespace quobble::web;
    if (host->phase != Phase::Playing) return;
    const quobble::PassResult pass =
        quobble::run_pass(host->pacer, read_microseconds(), [host] { return run_host_tick(*host); });
    if (pass.quit) return;
    if (pass.ticks > 0 && quobble::take_new_frame(host->engine->rt, host->frame)) present_frame(*host);
    feed_audio(*host);
}

}  // extern "C"

int main() {
    using namespace quobble;
    // Owned by the page from here on: main() returns long before the game ends.
    auto* host = new web::Host;
    Engine& engine = *host->engine;
    engine.data.path = "/data/";  // where the page's preloaded data folder is mounted
    engine.fatal.handler = &web::on_fatal;
    engine.fatal.context = host;
    engine.rt.events = &host->events;
    quobble_page_attach(host);
    load_font_and_pointer(engine, make_seed());
    if (!start_games(engine, game_scripts())) {
        host->phase = web::Phase::Fatal;
        quobble_page_fatal("Could not start the game (fiber creation failed).");
        return 1;
    }
    return 0;
}
