#include "audio/clip_synthesis.h"

#include <future>
#include <mutex>
#include <system_error>

#include "audio/clips.h"

namespace {

std::once_flag g_started;
std::array<std::future<std::vector<pk::AudioClip>>, 3> g_lists;

std::future<std::vector<pk::AudioClip>> launch(std::vector<pk::AudioClip> (*make)()) {
    try {
        return std::async(std::launch::async, make);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, make);  // no thread to be had: made on first use
    }
}

}  // namespace

void start_clip_synthesis() {
    std::call_once(g_started, [] {
        g_lists = {launch(make_music_clips), launch(make_effect_clips_1), launch(make_effect_clips_2)};
    });
}

std::array<std::vector<pk::AudioClip>, 3> take_synthesized_clips() {
    start_clip_synthesis();
    return {g_lists[0].get(), g_lists[1].get(), g_lists[2].get()};
}
