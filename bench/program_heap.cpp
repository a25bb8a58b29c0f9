// Every benchmark runs under the heap policy the programs set at start (see
// platform/heap_policy.h), ours and the peer libraries' alike: set once,
// before the first benchmark, so that no benchmark's result depends on
// which ran before it.
#include "platform/heap_policy.h"

namespace {

const bool heap_policy_set = [] {
    quobble::keep_freed_memory_for_reuse();
    return true;
}();

}  // namespace
