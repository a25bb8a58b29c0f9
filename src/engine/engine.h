// The engine: the whole state of one running game, owned by the host (the
// desktop program, the headless runner or a test) and passed to every script.
#pragma once

#include <cstdint>

#include "engine/fiber.h"
#include "engine/game_assets.h"
#include "engine/game_loop.h"
#include "engine/script_view.h"
#include "files/data_folder.h"
#include "files/text_keys.h"
#include "runtime/runtime.h"
#include "sound/audio.h"

namespace quobble {

inline constexpr int kFatalMessageSize = 600;

// How the host shows a fatal error: the desktop program opens a message box,
// the headless runner writes a trace line. The handler may end the process.
using FatalHandler = void (*)(void* context, const char* message);

struct FatalState {
    bool raised = false;
    char message[kFatalMessageSize] = {};
    FatalHandler handler = nullptr;
    void* context = nullptr;
};

struct Engine {
    Runtime rt;
    GameAssets assets;
    TextRing text_ring;
    Audio audio;
    GameFiber fiber;
    ScriptClock clock;
    GameStart start;  // what the game fiber runs: the script table and the first state
    ScriptView view;  // the running script's own state, for tests and tools
    DataFolder data;
    FatalState fatal;
};

// Ends the game: records the message, tells the event sink and the host's
// handler, and never returns. On the game fiber the fiber parks for good and
// the host sees fatal.raised; anywhere else a returning handler aborts.
[[noreturn]] void fatal_error(Engine& engine, const char* message);

// Sound and music as the scripts call them: each takes the audio lock and
// reports what it did to the event interface (the audio_* calls underneath do not).
void play_sound(Engine& engine, std::int32_t number);
void start_music(Engine& engine);
void stop_music(Engine& engine);

}  // namespace quobble
