#include <SDL_opengl.h>

#include <cstring>
#include <initializer_list>

#include "host.h"

namespace quobble::host {

namespace {

constexpr int kMinimumWidth = 340;
constexpr int kMinimumHeight = 260;

SDL_Rect usable_bounds() {
    SDL_Rect work{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &work) != 0) SDL_GetDisplayBounds(0, &work);
    return work;
}

// Whether an OpenGL renderer's driver draws on the processor, as on a
// machine without a graphics driver: Mesa's llvmpipe, softpipe or swrast,
// or the fallbacks of other systems.
bool drawn_by_processor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = get_string ? reinterpret_cast<const char*>(get_string(GL_RENDERER)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "Software Renderer", "GDI Generic"}) {
        if (std::strstr(name, software)) return true;
    }
    return false;
}

// The window's own surface, where it holds 0x00RRGGBB words as the frame
// does (as X11 and Windows give it): its pixels, or none.
bool window_pixels(Host& host, ClientPixels& client) {
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);  // made anew after a resize
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00FF0000u ||
        surface->format->Gmask != 0x0000FF00u || surface->format->Bmask != 0x000000FFu || SDL_MUSTLOCK(surface))
        return false;
    client = ClientPixels{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
    return true;
}

// The graphics card's renderer where there is one. Where OpenGL is drawn on
// the processor, each frame shown costs about three times the processor
// time of stretching the frame into the window's surface and handing that to
// the window system, which the host then does itself: it can hand over only
// the parts of the window that changed. Failing that, SDL's software
// renderer.
bool choose_drawing(Host& host) {
    SDL_Renderer* accelerated = SDL_CreateRenderer(host.window, -1, SDL_RENDERER_ACCELERATED);
    if (accelerated && !drawn_by_processor(accelerated)) {
        host.renderer = accelerated;
        return true;
    }
    if (accelerated) SDL_DestroyRenderer(accelerated);
    // The window's buffer straight to the window system, not through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ClientPixels client;
    if (window_pixels(host, client)) return true;
    SDL_Renderer* software = SDL_CreateRenderer(host.window, -1, SDL_RENDERER_SOFTWARE);
    host.renderer = software ? software : SDL_CreateRenderer(host.window, -1, SDL_RENDERER_ACCELERATED);
    return host.renderer != nullptr;
}

// The whole frame into the window's surface, margins black.
void draw_whole_frame(Host& host, const ClientPixels& client) {
    host.letterbox = compute_letterbox(client.width, client.height);
    fill_margins(host.letterbox, client);
    stretch_frame_box(host.frame.pixels.data(), host.letterbox, Box{0, 0, kScreenWidth, kScreenHeight}, client);
    SDL_UpdateWindowSurface(host.window);
}

void present_through_renderer(Host& host) {
    int client_width = 0, client_height = 0;
    SDL_GetRendererOutputSize(host.renderer, &client_width, &client_height);
    host.letterbox = compute_letterbox(client_width, client_height);
    const Letterbox& box = host.letterbox;
    SDL_UpdateTexture(host.texture, nullptr, host.frame.pixels.data(), kScreenWidth * 4);
    SDL_SetRenderDrawColor(host.renderer, 0, 0, 0, 255);
    SDL_RenderClear(host.renderer);
    const SDL_Rect target{box.left, box.top, box.right - box.left, box.bottom - box.top};
    SDL_RenderCopy(host.renderer, host.texture, nullptr, &target);
    SDL_RenderPresent(host.renderer);
}

}  // namespace

// The client area is the largest multiple of 320x200 the work area is meant
// to hold, and the whole window, frame included, is centred in the work area.
bool create_window(Host& host) {
    const SDL_Rect work = usable_bounds();
    const std::int32_t scale = display_scale(work.w, work.h);
    const int width = scale * kScreenWidth;
    const int height = scale * kScreenHeight;
    host.window = SDL_CreateWindow("Quobble", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!host.window) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(host.window, &top, &left, &bottom, &right);
    const WindowPosition at =
        centre_window(work.x, work.y, work.w, work.h, width + left + right, height + top + bottom);
    SDL_SetWindowPosition(host.window, at.x + left, at.y + top);
    SDL_SetWindowMinimumSize(host.window, kMinimumWidth, kMinimumHeight);
    SDL_ShowWindow(host.window);

    if (!choose_drawing(host)) return false;
    if (host.renderer) {
        host.texture = SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         kScreenWidth, kScreenHeight);
        if (!host.texture) return false;
    }
    int client_width = 0, client_height = 0;
    SDL_GetWindowSize(host.window, &client_width, &client_height);
    host.letterbox = compute_letterbox(client_width, client_height);
    return true;
}

// The window's icon: the picture icon.png of the data folder, else the pointer.
void set_window_icon(Host& host, const std::uint32_t* pixels, std::int32_t width, std::int32_t height) {
    if (!pixels || width <= 0 || height <= 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(host.window, icon);
    SDL_FreeSurface(icon);
}

// Borderless full screen on the window's own display; SDL puts the window
// back to its windowed size and place when it is switched off.
void set_fullscreen(Host& host, bool on) {
    if (on == host.fullscreen) return;
    if (SDL_SetWindowFullscreen(host.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) host.fullscreen = on;
    present_frame(host);
}

// Nearest-neighbour stretch of the frame into the letterbox; the margins stay black.
void present_frame(Host& host) {
    ClientPixels client;
    if (host.renderer) {
        present_through_renderer(host);
    } else if (window_pixels(host, client)) {
        draw_whole_frame(host, client);
    }
}

// Through a renderer the whole frame is drawn again (a graphics card does it
// for next to nothing); into the window's surface only the bands that
// changed are stretched and handed to the window system, unless the window
// changed size since the last frame.
void present_change(Host& host) {
    ClientPixels client;
    if (host.renderer) return present_through_renderer(host);
    if (!window_pixels(host, client)) return;
    if (compute_letterbox(client.width, client.height) != host.letterbox) return draw_whole_frame(host, client);
    SDL_Rect rects[kChangeBands];
    int count = 0;
    for (int band = 0; band < kChangeBands; ++band) {
        const Box changed = changed_box(host.frame.change, band);
        const Letterbox drawn = stretch_frame_box(host.frame.pixels.data(), host.letterbox, changed, client);
        if (drawn.empty()) continue;
        rects[count++] = SDL_Rect{drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top};
    }
    if (count > 0) SDL_UpdateWindowSurfaceRects(host.window, rects, count);
}

// The game draws its own pointer: no system cursor over the picture.
void update_cursor(Host& host, std::int32_t client_x, std::int32_t client_y) {
    SDL_ShowCursor(over_picture(host.letterbox, client_x, client_y) ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace quobble::host
