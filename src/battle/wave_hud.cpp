/*
 * Keeps two battle displays in step with the record and the monster pool. Wave_Mark sizes its pips
 * once at the start, then polls the wave number each frame and recolours them only when it has
 * changed. Crowd_Warning counts monsters only when Early_Wave is called; its update then runs a
 * countdown that fades the label and finally hides the object.
 */
#include "battle/wave_hud.h"

#include <algorithm>

#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace {

constexpr pk::Color k_lit = pk::Color::rgb(0xFFC83D), k_unlit = pk::Color::rgb(0x3A4160);
constexpr pk::Color k_boss_lit = pk::Color::rgb(0xFF5A36), k_boss_unlit = pk::Color::rgb(0x8A3A2E);

}  // namespace

void Wave_Mark::start() {
    if (DataSaver::BonusStage) {  // a timed stage: no waves to count
        object().set_active(false);
        return;
    }
    const Data_Manager* d = Data_Manager::_Inst;
    for (size_t i = 0; i < Pips.size(); ++i) {
        if (!Pips[i]) continue;
        const int boss = d ? d->wave_boss(int(i), d->SelectWorld) : 0;
        // With the default heights an ordinary pip is 10 high, a boss pip 20, and a pip whose
        // wave_boss is 2 is 26.
        Pips[i]->size.y = boss ? boss_height * (boss == 2 ? 1.3f : 1.f) : pip_height;
    }
    m_shown = -1;
    update();
}

void Wave_Mark::update() {
    const Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    const int started = d->Wave_Level - 1;  // the label's number
    if (started == m_shown) return;
    m_shown = started;
    for (size_t i = 0; i < Pips.size(); ++i) {
        if (!Pips[i]) continue;
        // A Wave_Level of 4 gives started = 3, so pips 0, 1 and 2 are lit.
        const bool lit = int(i) < started, boss = d->wave_boss(int(i), d->SelectWorld) != 0;
        Pips[i]->color = boss ? (lit ? k_boss_lit : k_boss_unlit) : (lit ? k_lit : k_unlit);
    }
}

int Crowd_Warning::crowd() const {
    if (!Spawner) return 0;
    int n = 0;
    for (const Monster* m : Spawner->Monster_List)
        if (m && m->_Use && m->_InScreen && !m->_Death) ++n;
    return n;
}

void Crowd_Warning::Early_Wave() {
    if (crowd() < k_crowd) return;
    m_left = k_seconds;
    object().set_active(true);
    update();
}

void Crowd_Warning::update() {
    if (m_left <= 0) return;
    m_left = std::max(0.f, m_left - dt());
    // The alpha is capped at 1 until 0.6 seconds remain; at 0.3 seconds left it is 0.5.
    if (Label) Label->color.a = std::min(1.f, m_left / (k_seconds / 3));
    if (m_left <= 0) object().set_active(false);
}
