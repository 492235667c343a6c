// The store's messages show keys and texts byte for byte, whatever they hold (both backends).
#include "platform/prefs.h"

namespace pk {

std::string quoted_bytes(std::string_view bytes) {
    static constexpr char k_hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += k_hex[c >> 4];
            out += k_hex[c & 15];
        }
    }
    return out + "\"";
}

}  // namespace pk
