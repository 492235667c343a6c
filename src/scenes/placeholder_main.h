#pragma once
// A stand-in main screen (index 1) until the real front end lands: the game state record, the
// sound players, the menu music and one button back into battle.
#include "data/record_hooks.h"
#include "platform/component.h"
#include "platform/runtime.h"

namespace scenes {

// What battles ask of the hub, answered minimally: the loading cue and a log line for the rest.
class PlaceholderHub : public pk::Component, public HubHooks {
public:
    void awake() override;
    void start() override;
    void Loading_Pop_On() override;
    void RateUs_Pop_On() override;
    void Show_Is() override;
    // Starts the battle of the selected world (or the tutorial battle while it is not done).
    void IngameLayer_On();
};

// `debug`: the main screen's debug hooks are on (the stand-in has none).
void register_placeholder_main(pk::Runtime& rt, bool debug = false);

}  // namespace scenes
