#pragma once
// A simulated social-network SDK and attribution service: the game only initialises the SDK,
// reports app activations and names events. Nothing leaves the process; every call is logged
// and counted so tests can see it.
#include <functional>
#include <string>
#include <vector>

namespace pk {

class SocialSdk {
public:
    static bool IsInitialized() { return state().initialized; }
    // Initialises and calls `done` once the SDK says it is ready (at once in the simulation).
    static void Init(const std::function<void()>& done);
    static void ActivateApp();
    static int activations() { return state().activations; }
    // Tests start from an SDK that was never initialised.
    static void reset() { state() = {}; }

private:
    struct State {
        bool initialized = false;
        int activations = 0;
    };
    static State& state();
};

// Named attribution events ("RV_Complete", "Tutorial_Complete").
void track_event(const std::string& name);
const std::vector<std::string>& tracked_events();

}  // namespace pk
