#pragma once
// The publisher services' objects: one persistent tree per run (the first one built is kept),
// holding the service components, the cross-promotion window, the privacy windows and the
// forced-update window, all on a canvas drawn above the game.
#include <string_view>
#include <vector>

#include "platform/runtime.h"
#include "publisher/config.h"

namespace scenes {

struct PublisherSetup {
    publisher::Company company = publisher::Company::Quendal;
    bool debug = false;  // adds the debug Deleter (inactive until its button is pressed)
};

// Builds the tree on first call; later calls return the existing root.
pk::Object& build_publisher_services(pk::Runtime& rt, const PublisherSetup& setup = {});

// The hub's publisher start (its Cross()): queue the promotion to show once loaded, then the
// privacy window as the first screen (it closes at once when already answered and starts the
// session). Does nothing but log when the services were never built.
void start_publisher_chain();

// A badge icon under `parent` at `at` (canvas units), 150 x 150.
pk::Object& make_badge(pk::Runtime& rt, pk::Object& parent, pk::Vec2 at);

}  // namespace scenes
