// A module written by ModuleWriter, loaded and started, stepped tick by tick.
#pragma once

#include <cstdint>
#include <vector>

#include "module/module_writer.h"
#include "sound/module_player.h"

namespace quobble::test {

struct PlayingModule {
    std::vector<std::uint8_t> bytes;  // the player reads these in place
    ModulePlayer player;

    explicit PlayingModule(const ModuleWriter& writer, bool looping = false) : bytes(writer.bytes()) {
        load_module(player, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        start_module(player, looping);
    }
    PlayingModule(const PlayingModule&) = delete;
    PlayingModule& operator=(const PlayingModule&) = delete;

    void ticks(int n) {
        for (int i = 0; i < n; ++i) process_module_tick(player);
    }
    const ModuleChannel& channel(int k) const { return player.channels[k]; }
};

}  // namespace quobble::test
