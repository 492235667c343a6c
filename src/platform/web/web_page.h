#pragma once
// What the browser page's own script offers the game, so that no code above the platform calls
// the browser directly.
#include <string>

// Marks a function the page's script calls (kept and exported by the linker).
#define PK_WEB_EXPORT __attribute__((used, visibility("default")))

namespace pk::web {

// The page was opened by a test driver (index.html?drive).
bool page_driven();
// The game is ready (the loading bar goes), or cannot run at all (the page says why).
void page_ready();
void page_failed(const std::string& why);
// Opens a web address in a new tab.
void open_in_new_tab(const std::string& url);
// Test only: stops the page's script here for good, as a tab that hangs.
void hang_page();

}  // namespace pk::web
