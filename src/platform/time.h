#pragma once
#include <cstdint>

namespace pk {

struct Time {
    static constexpr float fixed_step = 0.02f;
    // Fixed steps are capped per frame: after a long stall the game slows down instead of
    // simulating a burst of steps the player never saw.
    static constexpr int max_fixed_steps = 8;

    float time_scale = 1;
    float delta = 0;           // scaled frame time (the fixed step inside fixed_update)
    float unscaled_delta = 0;  // real frame time
    double time = 0;           // scaled seconds since start
    double unscaled_time = 0;  // real seconds since start
    uint64_t frame = 0;        // frames begun
    uint64_t fixed_steps = 0;  // fixed steps run
    bool in_fixed_step = false;
};

}  // namespace pk
