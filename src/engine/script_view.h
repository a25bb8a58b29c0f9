// A running script's own state, shown to tests and tools: the game's deal,
// its chosen word, its hands. The script publishes a pointer to its state
// struct when it starts; the game loop withdraws it when the script returns.
// Nothing in the program reads it.
#pragma once

#include <cstdint>

namespace quobble {

struct ScriptView {
    std::uint32_t state = 0;     // the game state whose script published `data`
    const void* data = nullptr;  // that script's state struct, or null
};

// Called by a script with its state struct, which lives as long as the script runs.
template <class State>
void publish_script_state(ScriptView& view, std::uint32_t state, const State& data) {
    view.state = state;
    view.data = &data;
}

// The state published by the script of `state`, or null when another script
// (or none) is running.
template <class State>
const State* script_state(const ScriptView& view, std::uint32_t state) {
    return view.state == state ? static_cast<const State*>(view.data) : nullptr;
}

}  // namespace quobble
