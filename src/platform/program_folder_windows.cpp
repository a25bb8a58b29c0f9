#include "platform/program_folder.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "base/utf16.h"

// Declared here rather than through the system header, which only the
// Windows host includes (DWORD is 32 bits on 64-bit Windows).
extern "C" __declspec(dllimport) unsigned long __stdcall GetModuleFileNameW(void* module, wchar_t* path,
                                                                            unsigned long size);

namespace quobble {

std::string program_folder() {
    wchar_t path[32768];
    const unsigned long length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    if (length == 0 || length >= sizeof path / sizeof path[0]) return "";
    std::size_t end = length;
    while (end > 0 && path[end - 1] != L'\\' && path[end - 1] != L'/') --end;
    return utf16_to_utf8(std::u16string(reinterpret_cast<const char16_t*>(path), end));
}

void use_binary_stdout() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace quobble
