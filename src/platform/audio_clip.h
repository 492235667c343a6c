#pragma once
// A synthesized sound: mono 16-bit samples at a fixed rate.
#include <cstdint>
#include <string>
#include <vector>

namespace pk {

constexpr int k_audio_rate = 44100;

struct AudioClip {
    std::string name;
    std::vector<int16_t> samples;  // mono, k_audio_rate samples per second
    bool loop = false;             // music loops; cues do not
    bool pending = false;          // registered before its samples were made: they come later
    float seconds() const { return float(samples.size()) / float(k_audio_rate); }
};

}  // namespace pk
