// The scripted-player file parser on arbitrary text: a script or "line N: ..." , never a crash;
// every step it reads formats back to a line that reads as the same step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pk::Script script;
    std::string error;
    if (!pk::parse_script(text, script, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const pk::Step& s : script.steps) {
        const std::string line = pk::format_step(s);
        pk::Script again;
        std::string e;
        if (!pk::parse_script_line(line, again, e) || again.steps.size() != 1) std::abort();
        if (pk::format_step(again.steps[0]) != line) std::abort();
    }
    return 0;
}
