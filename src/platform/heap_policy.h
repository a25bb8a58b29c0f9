// How the C library's heap treats the game's memory. A game folder's pictures
// and sounds are freed when the next folder loads and the next folder asks for
// about as much again at once. Left to its defaults, the C library on Linux
// hands freed memory at the top of its heap back to the system and serves
// every block over 128 KiB (a 320x200 picture is 256 KB) with a mapping of its
// own, so each load faults every page of its pictures in afresh: a folder took
// ten times as long to load as to read. The programs ask it, once at start, to
// keep what the game frees for the next load.
#pragma once

namespace quobble {

// Keeps freed blocks in the heap for reuse; a no-op where the C library has
// no such setting.
void keep_freed_memory_for_reuse();

}  // namespace quobble
