#pragma once
// The main screen built headless from the start-up screen, as a player reaches it, on a manual
// clock (frames of 1/60 s). Presses and drags go through the real pointer path (hit test, modal
// blocking, drag hand-over), at the pressed object's centre in canvas units.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_manager.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "shell/game_manager.h"
#include "shell/main_layer.h"

namespace pk_test {

class MainFixture {
public:
    static constexpr float k_step = 1.f / 60.f;

    struct Setup {
        std::filesystem::path store;  // a SQLite store that outlives the fixture; empty: in memory
        int screen_width = 1080, screen_height = 1920;
        bool tutorial_done = true;    // stored before the start, as a returning player has it
        bool debug = false;           // --debug
        std::string ads;              // the simulated ad network's settings (as --ads); empty: no ads
        std::optional<pk::UtcTime> clock;  // a fixed time from the start; none: the system clock
        // Wraps the opened store (a test's spy or kill switch); empty: the store as it is.
        std::function<std::unique_ptr<pk::Prefs>(std::unique_ptr<pk::Prefs>)> wrap_prefs;
    };
    MainFixture() : MainFixture(Setup{}) {}
    explicit MainFixture(Setup setup);
    ~MainFixture();

    pk::Runtime& rt() { return *m_rt; }
    Data_Manager& record() { return *Data_Manager::_Inst; }
    Game_Manager& hub() { return *Game_Manager::_Inst; }
    MainLayer& layer();

    void run(float seconds) { m_rt->run_for(seconds, k_step); }
    void step(int frames = 1) { m_rt->step(k_step, frames); }
    // Runs until the loading cover has lifted.
    void settle() { run(2.2f); }

    pk::Object* find(std::string_view name) const { return m_rt->find(name); }
    bool visible(std::string_view name) const;
    std::string text(std::string_view name) const;
    // The centre of the object's graphic, in canvas units.
    pk::Vec2 centre_of(std::string_view name) const;
    // A tap at the object's centre; fails the test when there is no such visible object.
    void press(std::string_view name);
    void tap(pk::Vec2 canvas);
    // A drag of `frames` moves from `from` to `to`, then the release.
    void drag(pk::Vec2 from, pk::Vec2 to, int frames = 10);
    void back() { m_rt->input().back(); step(); }

private:
    std::unique_ptr<pk::Runtime> m_rt;
};

}  // namespace pk_test
