/*
 * Keeps the simulated SDK's state and the event names, in call order, in function-local statics
 * built on first use.
 */
#include "platform/social_sdk.h"

#include "platform/log.h"

namespace pk {

SocialSdk::State& SocialSdk::state() {
    static State s;
    return s;
}

void SocialSdk::Init(const std::function<void()>& done) {
    // Set before the callback, so `done` already sees IsInitialized() as true.
    state().initialized = true;
    if (done) done();
}

void SocialSdk::ActivateApp() {
    ++state().activations;
    log_chatter("social: app activated");
}

namespace {
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}
}  // namespace

void track_event(const std::string& name) {
    events().push_back(name);
    log_chatter("attribution event: " + name);
}

const std::vector<std::string>& tracked_events() { return events(); }

}  // namespace pk
