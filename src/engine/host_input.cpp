#include "engine/host_input.h"

#include "runtime/input.h"

namespace quobble {

TickInput tick_input(const HostInput& input) {
    return TickInput{input.mouse_x, input.mouse_y, input.buttons | (input.escape_held ? kRightButton : 0u)};
}

void move_mouse(HostInput& input, const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y) {
    map_mouse(letterbox, client_x, client_y, &input.mouse_x, &input.mouse_y);
}

bool press_button(HostInput& input, const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y,
                  std::uint32_t button, bool down) {
    move_mouse(input, letterbox, client_x, client_y);
    if (down) {
        input.buttons |= button;
    } else {
        input.buttons &= ~button;
    }
    return input.buttons != 0;
}

void release_all(HostInput& input) {
    input.buttons = 0;
    input.escape_held = false;
}

void type_character(Runtime& rt, std::uint32_t character) {
    if (character == 13 || (character >= 32 && character <= 126)) push_key(rt, character);
}

bool over_picture(const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y) {
    return client_x >= letterbox.left && client_x < letterbox.right && client_y >= letterbox.top &&
           client_y < letterbox.bottom;
}

}  // namespace quobble
