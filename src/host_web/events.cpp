/*
 * Passes the folder of a load event to the page's script.
 */
#include "host_web.h"
#include "page.h"

namespace quobble::web {

void PageEvents::on_load(const char* folder) { quobble_page_scene(folder); }

}  // namespace quobble::web
