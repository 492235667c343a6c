/*
 * Joins a level prefix and the text into one line for the platform's chatter log; the level
 * changes nothing but the prefix.
 */
#include "publisher/logger.h"

#include <string>

#include "platform/log.h"

namespace publisher {

namespace {
void write(std::string_view prefix, std::string_view text) {
    std::string line(prefix);
    line += text;
    pk::log_chatter(line);
}
}  // namespace

void Logger::info(std::string_view text) { write(PREFIX_INFO, text); }
void Logger::warning(std::string_view text) { write(PREFIX_WARNING, text); }
void Logger::error(std::string_view text) { write(PREFIX_ERROR, text); }
void Logger::debug(std::string_view text) { write(PREFIX_DEBUG, text); }

}  // namespace publisher
