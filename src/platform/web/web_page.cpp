/*
 * Passes the game's calls to the page's JavaScript through inline EM_ASM blocks; strings cross as
 * pointers decoded by UTF8ToString, and the pkReady and pkFailed hooks are called only where the
 * page defines them.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

namespace pk::web {

bool page_driven() { return EM_ASM_INT({ return new URLSearchParams(location.search).has("drive") ? 1 : 0; }) != 0; }

void page_ready() {
    EM_ASM({ if (Module.pkReady) Module.pkReady(); });
}

void page_failed(const std::string& why) {
    EM_ASM({ if (Module.pkFailed) Module.pkFailed(UTF8ToString($0)); }, why.c_str());
}

void open_in_new_tab(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

void hang_page() {
    EM_ASM({ document.title = "pipkeep: hanging"; for (;;) {} });
}

}  // namespace pk::web
