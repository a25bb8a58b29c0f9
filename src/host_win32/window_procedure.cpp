// The window procedure: Windows messages become the host's input (mouse in
// 320x200 coordinates, buttons, Escape held, typed characters), repaints,
// the hidden cursor over the picture, the minimum size, full screen and the
// end of the program. It runs on the main thread between ticks, never inside one.
#include <windowsx.h>

#include "host_win32.h"

namespace quobble::win32 {

namespace {

constexpr LONG kMinimumWidth = 340;
constexpr LONG kMinimumHeight = 260;
constexpr LPARAM kAltHeld = LPARAM{1} << 29;  // the context bit of a system key message

Host* host_of(HWND window) { return reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

void mouse_button(Host& host, LPARAM lparam, std::uint32_t button, bool down) {
    const bool held =
        press_button(host.input, host.letterbox, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), button, down);
    if (down) {
        SetCapture(host.window);
    } else if (!held) {
        ReleaseCapture();
    }
}

// No system cursor over the picture: the game draws its own pointer there.
bool hide_cursor_over_picture(const Host& host) {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(host.window, &at);
    if (!over_picture(host.letterbox, at.x, at.y)) return false;
    SetCursor(nullptr);
    return true;
}

void paint(Host& host) {
    PAINTSTRUCT paint_info{};
    const HDC device = BeginPaint(host.window, &paint_info);
    present_frame(host, device);  // the frame on screen again; nothing is composed
    EndPaint(host.window, &paint_info);
}

// Returns true when the message was handled here and `result` holds its answer.
bool handle(Host& host, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_DESTROY: PostQuitMessage(0); return true;
        case WM_CLOSE: DestroyWindow(host.window); return true;
        case WM_SIZE: InvalidateRect(host.window, nullptr, FALSE); return true;
        case WM_KILLFOCUS: release_all(host.input); return true;
        case WM_PAINT: paint(host); return true;
        case WM_ERASEBKGND: result = 1; return true;
        case WM_SETCURSOR:
            result = 1;
            return LOWORD(lparam) == HTCLIENT && hide_cursor_over_picture(host);
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
            limits->ptMinTrackSize = POINT{kMinimumWidth, kMinimumHeight};
            return true;
        }
        case WM_KEYDOWN:
            if (wparam == VK_ESCAPE) press_escape(host.input, true);
            if (wparam == VK_F11) set_fullscreen(host, !host.fullscreen);  // every key repeat toggles again
            return wparam == VK_ESCAPE || wparam == VK_F11;
        case WM_KEYUP:
            if (wparam == VK_ESCAPE) press_escape(host.input, false);
            return wparam == VK_ESCAPE;
        case WM_CHAR: type_character(host.engine->rt, static_cast<std::uint32_t>(wparam)); return true;
        case WM_SYSKEYDOWN:
            if (wparam != VK_RETURN || (lparam & kAltHeld) == 0) return false;
            set_fullscreen(host, !host.fullscreen);
            return true;
        case WM_SYSCHAR: return wparam == 13;  // Alt+Enter makes no beep
        case WM_MOUSEMOVE:
            move_mouse(host.input, host.letterbox, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            return true;
        case WM_LBUTTONDOWN: mouse_button(host, lparam, kLeftButton, true); return true;
        case WM_LBUTTONUP: mouse_button(host, lparam, kLeftButton, false); return true;
        case WM_RBUTTONDOWN: mouse_button(host, lparam, kRightButton, true); return true;
        case WM_RBUTTONUP: mouse_button(host, lparam, kRightButton, false); return true;
        default: return false;
    }
}

}  // namespace

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* creator = static_cast<Host*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
        creator->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
    }
    Host* host = host_of(window);
    LRESULT result = 0;
    if (host && handle(*host, message, wparam, lparam, result)) return result;
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace quobble::win32
