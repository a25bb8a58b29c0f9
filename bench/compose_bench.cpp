// Composing one frame in the busiest case the games produce: all 16 sprites
// shown, a fade in progress and the pointer on top.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/compose.h"
#include "runtime/runtime.h"

namespace {

using namespace quobble;

void BM_ComposeFrame(benchmark::State& state) {
    auto rt = std::make_unique<Runtime>();
    for (std::int32_t i = 0; i < kScreenPixels; ++i) {
        rt->screens.pixels[1][i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    }
    // A 32x32 frame image with a transparent border, as sprite art has.
    std::vector<std::uint32_t> sprite(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inside = x > 2 && x < 29 && y > 2 && y < 29;
            sprite[y * 32 + x] = inside ? 0xFF000000u | static_cast<std::uint32_t>(x * 8 << 8 | y * 8) : 0;
        }
    }
    rt->screens.frames[1] = Image{32, 32, sprite.data()};
    rt->screens.frame_count = 1;
    for (std::int32_t n = 0; n < kSpriteCount; ++n) {
        rt->sprites.sprites[n] = Sprite{true, -8 + n * 21, 10 + n * 11, 1};
    }
    rt->screens.fade.active = true;
    rt->screens.fade.step = 7;
    rt->pointer.width = 12;
    rt->pointer.height = 17;
    rt->pointer.pixels.assign(12 * 17, 0xFFEEAA00u);
    rt->input.snapshot.mouse_x = 150;
    rt->input.snapshot.mouse_y = 90;

    std::vector<std::uint32_t> frame(kFramePixels);
    for (auto _ : state) {
        compose_frame(*rt, frame.data());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
