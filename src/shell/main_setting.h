#pragma once
// The settings page: the sound switch (all three players, stored) and the three outside links.
#include <array>
#include <string>

#include "platform/component.h"

namespace pk {
class Image;
}

class Main_Setting : public pk::Component {
public:
    std::array<int, 2> Sp_Sound_Icon{-1, -1};   // sprite ids: [0] sound on, [1] sound off
    std::array<int, 2> Sp_Sound_Check{-1, -1};
    pk::Image* Sound_Icon = nullptr;
    pk::Image* Sound_Check = nullptr;
    // The publisher's social-network page, video channel and list of games (settings).
    std::string SocialUrl, VideoUrl, GamesUrl;

    Main_Setting();
    void start() override { CheckSoundState(); }
    void SoundChange();
    void CheckSoundState();
    void Social_Link();
    void Video_Link();
    void Games_Link();

private:
    void show_sound(bool on);
    void open(const std::string& url);
};
