// quobble: the desktop program. A thin layer over the core: it opens the
// window and the audio device, feeds input in, runs the game at 50 ticks per
// second and shows each composed frame letterboxed in the window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/data_folder.h"
#include "files/free_list.h"
#include "base/memory.h"
#include "engine/pictures.h"
#include "program/game_scripts.h"
#include "host.h"
#include "platform/heap_policy.h"
#include "platform/program_folder.h"
#include "platform/seed.h"
#include "engine/font_loading.h"
#include "engine/tick.h"
#include "runtime/pacing.h"
#include "runtime/runtime.h"

namespace quobble::host {

namespace {

void show_error(SDL_Window* window, const char* message) {
    std::fprintf(stderr, "%s\n", message);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quobble", message, window);
}

// A fatal error ends the program once the player has read the message.
void on_fatal(void* context, const char* message) {
    auto* host = static_cast<Host*>(context);
    close_audio(host->audio_device);
    show_error(host->window, message);
    std::exit(1);
}

void load_icon(Host& host) {
    std::int32_t width = 0, height = 0;
    std::uint32_t* pixels = load_picture(*host.engine, "", "icon.png", &width, &height, false);
    if (pixels) {
        set_window_icon(host, pixels, width, height);
        free_block(pixels);
        return;
    }
    const Pointer& pointer = host.engine->rt.pointer;
    set_window_icon(host, pointer.pixels.data(), pointer.width, pointer.height);
}

// One tick with this tick's input; returns whether the game has ended.
bool run_host_tick(Host& host) {
    return run_tick(*host.engine, take_tick_input(host.input)) != TickOutcome::Running;
}

void pacing_loop(Host& host) {
    Pacer pacer = start_pacer(SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter());
    for (;;) {
        pump_events(host);
        if (host.closed) return;
        const PassResult pass = run_pass(pacer, SDL_GetPerformanceCounter(), [&] { return run_host_tick(host); });
        if (pass.quit) return;
        if (pass.ticks > 0) gate_audio(host);
        if (pass.ticks > 0 && take_new_frame(host.engine->rt, host.frame)) present_change(host);
        // One plain sleep until the next tick is due. Input is read by the
        // tick, not before it, so waking early for an event would gain
        // nothing: an idle game wakes fifty times a second and asks the
        // window system for its events once each time (SDL's event wait asks
        // twice per wake, and wakes again for every mouse movement).
        const std::uint32_t wait_ms = wait_until_next(pacer, SDL_GetPerformanceCounter());
        if (wait_ms > 0) SDL_Delay(wait_ms);
    }
}

}  // namespace

int run(Host& host) {
    Engine& engine = *host.engine;
    engine.data.path = locate_data_folder(program_folder());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Could not open a window: %s\n", SDL_GetError());
        return 1;
    }
    if (!create_window(host)) return 1;
    engine.fatal.handler = &on_fatal;
    engine.fatal.context = &host;
    load_font_and_pointer(engine, make_seed());
    load_icon(host);
    if (!start_games(engine, game_scripts())) {
        show_error(host.window, "Could not start the game (fiber creation failed).");
        return 1;
    }
    start_audio(host);
    pacing_loop(host);
    close_audio(host.audio_device);
    SDL_Quit();
    return 0;
}

}  // namespace quobble::host

int main(int, char**) {
    quobble::keep_freed_memory_for_reuse();
    // On main's stack: a fatal error ends the process from inside the game
    // fiber, and nothing may be torn down under that fiber's feet.
    quobble::host::Host host;
    return quobble::host::run(host);
}
