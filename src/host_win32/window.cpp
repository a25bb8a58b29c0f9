/*
 * Creates the window, paints the frame into it and switches full screen. The window and the
 * letterbox live in Host, which creation hands to window_procedure. Each painting computes the
 * letterbox afresh from the client area, and mouse input is then mapped through that same
 * letterbox. Switching full screen paints nothing itself: it invalidates the window, and the
 * repaint that follows adapts the picture to the new size.
 */
#include "host_win32.h"

namespace quobble::win32 {

namespace {

constexpr wchar_t kClassName[] = L"Quobble";
constexpr int kIconResource = 1;

bool register_class(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    // A change of width or height invalidates the whole client area, since the picture and its
    // margins then move.
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = &window_procedure;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    window_class.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kClassName;  // no background brush: present_frame paints the margins
    return RegisterClassExW(&window_class) != 0;
}

Letterbox client_letterbox(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return compute_letterbox(client.right - client.left, client.bottom - client.top);
}

}  // namespace

// The client area is the largest multiple of 320x200 the work area is meant
// to hold, and the whole window, frame included, is centred in the work area.
bool create_window(Host& host) {
    if (!register_class(host.instance)) return false;
    // These values stand in for the work area if the query fails.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const std::int32_t scale = display_scale(work.right - work.left, work.bottom - work.top);
    // The rectangle starts as the client area, 960x600 at a scale of 3, and AdjustWindowRect grows
    // it outwards by the frame. Its left and top turn negative, so the outer size has to be taken
    // as differences.
    RECT outer{0, 0, scale * kScreenWidth, scale * kScreenHeight};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    const int outer_width = outer.right - outer.left;
    const int outer_height = outer.bottom - outer.top;
    const WindowPosition at =
        centre_window(work.left, work.top, work.right - work.left, work.bottom - work.top, outer_width, outer_height);
    // The last argument reaches window_procedure with WM_NCCREATE, which stores it and sets the
    // host's window, so later messages sent during creation already find their host.
    host.window = CreateWindowExW(0, kClassName, L"Quobble", WS_OVERLAPPEDWINDOW, at.x, at.y, outer_width,
                                  outer_height, nullptr, nullptr, host.instance, &host);
    if (!host.window) return false;
    ShowWindow(host.window, SW_SHOWNORMAL);
    UpdateWindow(host.window);
    host.letterbox = client_letterbox(host.window);
    return true;
}

// Nearest-neighbour stretch of the frame into the letterbox, then the margins black.
void present_frame(Host& host, HDC device) {
    RECT client{};
    GetClientRect(host.window, &client);
    // WM_SIZE only invalidates the window, so this is where the letterbox catches up with a new
    // size. A client rectangle starts at 0,0, which makes right and bottom its width and height.
    host.letterbox = compute_letterbox(client.right, client.bottom);
    const Letterbox& box = host.letterbox;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kScreenWidth;
    info.bmiHeader.biHeight = -kScreenHeight;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // At 32 bits uncompressed, GDI reads each pixel as blue, green, red and an unused byte.
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(device, COLORONCOLOR);
    StretchDIBits(device, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0, kScreenWidth,
                  kScreenHeight, host.frame.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);

    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // The upper and lower strips span the full width, the side ones only the picture's height, so
    // nothing is painted twice. For a 960x600 picture centred in a 1000x600 client area, the sides
    // are 20 wide and the other two are empty and skipped.
    const RECT margins[] = {
        {0, 0, client.right, box.top},                  // above
        {0, box.bottom, client.right, client.bottom},   // below
        {0, box.top, box.left, box.bottom},             // left
        {box.right, box.top, client.right, box.bottom}, // right
    };
    for (const RECT& margin : margins) {
        if (margin.right > margin.left && margin.bottom > margin.top) FillRect(device, &margin, black);
    }
}

// Full screen covers the whole monitor, taskbar included, as a borderless
// popup; switching back restores the windowed placement exactly.
void set_fullscreen(Host& host, bool on) {
    // Without this check a second switch to full screen would overwrite the saved windowed
    // placement with the full-screen one.
    if (on == host.fullscreen) return;
    if (on) {
        // The placement is saved before the style and size change, and Windows requires the length
        // to be filled in first.
        host.windowed_placement.length = sizeof host.windowed_placement;
        GetWindowPlacement(host.window, &host.windowed_placement);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(host.window, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& area = monitor.rcMonitor;
        SetWindowLongW(host.window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(host.window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowLongW(host.window, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetWindowPlacement(host.window, &host.windowed_placement);
        // Nothing moves here: SWP_FRAMECHANGED makes Windows recompute the frame for the style set
        // above, which it may otherwise keep cached.
        SetWindowPos(host.window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    host.fullscreen = on;
    InvalidateRect(host.window, nullptr, FALSE);
}

}  // namespace quobble::win32
