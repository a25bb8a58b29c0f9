#include <cstdio>

#include "host_win32.h"

namespace quobble::win32 {

namespace {

// The longest message the box shows; the game's texts are far shorter.
constexpr int kMaxMessageCharacters = 598;

}  // namespace

void show_error(HWND owner, const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    wchar_t wide[kMaxMessageCharacters + 1];
    int length = 0;
    for (; message[length] && length < kMaxMessageCharacters; ++length) {
        wide[length] = static_cast<wchar_t>(static_cast<unsigned char>(message[length]));
    }
    wide[length] = L'\0';
    MessageBoxW(owner, wide, L"Quobble", MB_ICONERROR);
}

}  // namespace quobble::win32
