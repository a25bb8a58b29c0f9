// Quobble.exe: the desktop program on Windows. A thin layer over the core,
// like the SDL program beside it: it opens the window and the wave-out
// device, feeds window input in, runs the game at 50 ticks per second and
// shows each composed frame letterboxed in the window.
#include <cstdlib>

#include "engine/font_loading.h"
#include "engine/tick.h"
#include "files/data_folder.h"
#include "host_win32.h"
#include "platform/program_folder.h"
#include "platform/seed.h"
#include "program/game_scripts.h"
#include "runtime/pacing.h"
#include "runtime/runtime.h"

namespace quobble::win32 {

namespace {

std::uint64_t read_counter() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<std::uint64_t>(counter.QuadPart);
}

std::uint64_t counter_frequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<std::uint64_t>(frequency.QuadPart);
}

// Silence first, then the message; the process ends when it is closed.
void on_fatal(void* context, const char* message) {
    auto* host = static_cast<Host*>(context);
    close_wave_out(*host->audio);
    show_error(host->window, message);
    ExitProcess(1);
}

// Every queued message is handled before a tick runs. False once the window is gone.
bool pump_messages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

// A new frame: drawn only where it changed, through a clip region of its
// changed bands, unless the window changed size since the last one.
void show_frame(Host& host) {
    const HDC device = GetDC(host.window);
    RECT client{};
    GetClientRect(host.window, &client);
    if (compute_letterbox(client.right, client.bottom) != host.letterbox) {
        present_frame(host, device);
        ReleaseDC(host.window, device);
        return;
    }
    HRGN changed = CreateRectRgn(0, 0, 0, 0);
    for (int band = 0; band < kChangeBands; ++band) {
        const Letterbox box =
            frame_box_on_client(host.letterbox, changed_box(host.frame.change, band), client.right, client.bottom);
        if (box.empty()) continue;
        HRGN part = CreateRectRgn(box.left, box.top, box.right, box.bottom);
        CombineRgn(changed, changed, part, RGN_OR);
        DeleteObject(part);
    }
    SelectClipRgn(device, changed);
    present_frame(host, device);
    SelectClipRgn(device, nullptr);
    DeleteObject(changed);
    ReleaseDC(host.window, device);
}

void pacing_loop(Host& host) {
    Pacer pacer = start_pacer(counter_frequency(), read_counter());
    for (;;) {
        if (!pump_messages()) return;
        const PassResult pass = run_pass(pacer, read_counter(), [&] {
            return run_tick(*host.engine, take_tick_input(host.input)) != TickOutcome::Running;
        });
        if (pass.quit) return;
        if (pass.ticks > 0) gate_wave_out(*host.audio);
        if (pass.ticks > 0 && take_new_frame(host.engine->rt, host.frame)) show_frame(host);
        // Sleep until the next tick, one millisecond short of it, waking at once on input.
        const std::uint32_t wait_ms = sleep_before_next(pacer, read_counter());
        if (wait_ms > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, wait_ms, QS_ALLINPUT);
    }
}

int run(Host& host) {
    Engine& engine = *host.engine;
    engine.data.path = locate_data_folder(program_folder());
    SetProcessDPIAware();
    timeBeginPeriod(1);
    if (!create_window(host)) return 1;
    engine.fatal.handler = &on_fatal;
    engine.fatal.context = &host;
    load_font_and_pointer(engine, make_seed());
    if (!start_games(engine, game_scripts())) {
        show_error(host.window, "Could not start the game (fiber creation failed).");
        return 1;
    }
    open_wave_out(*host.audio, engine.audio);
    pacing_loop(host);
    close_wave_out(*host.audio);
    timeEndPeriod(1);
    return 0;
}

}  // namespace

}  // namespace quobble::win32

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // On the main thread's stack: a fatal error ends the process from inside
    // the game fiber, and nothing may be torn down under that fiber's feet.
    quobble::win32::Host host;
    host.instance = instance;
    return quobble::win32::run(host);
}
