// The engine's own memory. The engine is large (three Screens, the text ring,
// the mixer's tables: over 800 KB) and every byte of it is written when it is
// made, so each of its pages faults in on that first touch: two hundred
// faults, a good part of a start-up that otherwise reads a few files. Where
// the system offers huge pages on request (Linux), the engine's block asks
// for them, and one fault brings in all of it; elsewhere it is an ordinary
// allocation.
#pragma once

#include <memory>

#include "engine/engine.h"

namespace quobble {

struct EngineDeleter {
    void operator()(Engine* engine) const;
};

using EngineBlock = std::unique_ptr<Engine, EngineDeleter>;

// A value-initialised Engine, as std::make_unique<Engine>() makes it.
EngineBlock make_engine();

}  // namespace quobble
