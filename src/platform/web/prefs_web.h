#pragma once
// The preference store of the browser build, kept in the page's localStorage.
// - The whole store is one stored value, written in one call at each commit: a tab closed or
//   killed mid-write leaves the last commit or this one, never a part (a batch of writes
//   reaches the storage together, as with the SQLite file).
// - Values keep their types ({"i": 5}, {"f": 0.5}, {"b": true}, {"s": "text"}); a text that is
//   not UTF-8 is kept as hex ({"x": "..."}), so nothing stored is lost.
// - A stored value that cannot be read is moved aside under "<key>.damaged-<n>" with a message,
//   and the game starts fresh; where the browser refuses storage, the game plays on in memory.
#include <memory>
#include <string>

#include "platform/prefs.h"

namespace pk::web {

// `message` is empty on a clean open; otherwise it says what happened.
std::unique_ptr<Prefs> open_browser_prefs(const std::string& storage_key, std::string& message);

}  // namespace pk::web
