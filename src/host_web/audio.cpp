#include <mutex>

#include "host_web.h"
#include "page.h"

namespace quobble::web {

// Runs after the ticks of an animation frame, on the page's main thread: the
// page has no audio thread of its own that could run the game's mixer, so the
// mix is made here ahead of time and queued to the page's sound output. The
// queue is kept near kQueuedFrames: a sound a tick starts is heard at most
// that long after it.
void feed_audio(Host& host) {
    std::int32_t queued = quobble_page_audio_queued();
    if (queued < 0) return;  // no sound output: the game plays silent
    while (queued + kMixChunkFrames <= kQueuedFrames) {
        {
            std::lock_guard<std::mutex> hold(host.engine->audio.lock);
            mix_audio(host.engine->audio, host.mix.data(), kMixChunkFrames);
        }
        quobble_page_audio_push(host.mix.data(), kMixChunkFrames);
        queued += kMixChunkFrames;
    }
}

}  // namespace quobble::web
