#pragma once
// A battle screen built headless on a manual clock, with the game state record in front of it
// as the main screen leaves it. Steps are 0.02 s, one fixed step per frame.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "battle/ingame_manager.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "battle/wizard_player.h"
#include "data/data_manager.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace pk_test {

class BattleFixture {
public:
    static constexpr float k_step = 0.02f;

    // A normal battle of world w (the tutorial done), or the bonus stage / tutorial battle.
    static BattleFixture world(int w, bool hard = false);
    static BattleFixture bonus_stage();
    static BattleFixture tutorial();

    BattleFixture(BattleFixture&&) = default;
    ~BattleFixture();

    pk::Runtime& rt() { return *m_rt; }
    Data_Manager& record() { return *Data_Manager::_Inst; }
    Ingame_Manager& battle() { return *Ingame_Manager::_Inst; }
    Monster_Ctr& spawner() { return *battle().Monster_Ctr; }
    WizardPlayer& wizard() { return *battle().WizardPlayer; }

    BattleFixture& with_diamonds(int n);
    // Scripted draws, in order; the seeded source takes over when they run out.
    void script(std::initializer_list<double> values);
    // Replaces wave row `row` of the world: Total, Normal, Fast, Slow, Bomb, Group, gold, diamonds.
    void set_wave_row(int row, int total, int normal, int fast, int slow, int bomb, int group, int gold = 0,
                      int dia = 0);
    // Replaces stat row `row` of a kind (0 normal .. 4 group).
    void set_stat_row(int kind, int row, int hp, int att, float speed);
    // Monsters never hurt the wizard enough to end a story early.
    void invulnerable_wizard();

    void run(float seconds) { m_rt->run_for(seconds, k_step); }
    void step(int frames = 1) { m_rt->step(k_step, frames); }
    bool run_until(const std::function<bool()>& pred, float max_seconds = 120) {
        return m_rt->run_until(pred, int(max_seconds / k_step) + 1, k_step);
    }
    // Runs until the first wave has started (3 s after the battle start).
    void start_first_wave();

    bool visible(std::string_view name) const;
    void kill_wizard() { wizard().GetDamage(wizard()._Hp + 1); }
    void press(std::string_view op) { battle().call(op); }
    // Count of plays of a cue since the last clear.
    int plays(std::string_view cue) const;
    // A pool monster spawned by hand at `at` (kind index into the pool blocks, or a boss index).
    Monster& spawn_at(int pool_index, pk::Vec3 at);

private:
    explicit BattleFixture(int screen, int world, bool hard, bool bonus);
    std::unique_ptr<pk::Runtime> m_rt;
    int m_world = 1;
};

}  // namespace pk_test
