// The engine the programs make in a block of its own.
#include "platform/engine_block.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/game_loading.h"
#include "support/engine_fixture.h"

namespace quobble::test {
namespace {

// Made as value-initialised as std::make_unique<Engine>() makes it, on a
// block aligned for a huge page, and a working engine: it loads the intro.
TEST(EngineMemory, ValueInitialisedAlignedAndWorking) {
    EngineBlock engine = quobble::make_engine();  // not the fixture's make_engine(folder)
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(engine.get()) % (std::uintptr_t{2} << 20), 0u);
    for (const auto& screen : engine->rt.screens.pixels) {
        for (const std::uint32_t pixel : screen) ASSERT_EQ(pixel, 0u);
    }
    EXPECT_EQ(engine->rt.screens.current, 1);
    EXPECT_FALSE(engine->fatal.raised);
    EXPECT_EQ(engine->assets.free_list.count, 0);

    engine->data.path = QUOBBLE_DATA_DIR "/";
    const PictureEntry pictures[] = {{5, "stage.png"}};
    run_in_fiber(*engine, [&](Engine& e) { load_game_assets(e, "intro", pictures, 1); });
    EXPECT_FALSE(engine->fatal.raised) << engine->fatal.message;
    EXPECT_TRUE(engine->rt.screens.pictures[5].loaded);
    EXPECT_GT(engine->assets.free_list.count, 2);
}

}  // namespace
}  // namespace quobble::test
