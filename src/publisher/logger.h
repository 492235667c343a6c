#pragma once
// The publisher services' log lines, each with its level prefix.
#include <string_view>

namespace publisher {

struct Logger {
    static constexpr std::string_view PREFIX_INFO = "[QUENDAL] I : ";
    static constexpr std::string_view PREFIX_ERROR = "[QUENDAL] E : ";
    static constexpr std::string_view PREFIX_WARNING = "[QUENDAL] W : ";
    static constexpr std::string_view PREFIX_DEBUG = "[QUENDAL] D : ";

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void debug(std::string_view text);
};

}  // namespace publisher
