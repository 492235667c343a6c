/*
 * Reads the lock flags of the current mode to draw the padlocks and to accept or refuse a chosen
 * world, which is then saved in the shared record.
 */
#include "shell/world_map_pop.h"

#include "data/data_manager.h"
#include "platform/object.h"
#include "shell/game_manager.h"

bool WolrdMap_Pop::unlocked(int idx) {
    const Data_Manager* d = Data_Manager::_Inst;
    if (!d) return false;
    if (idx == 1) return true;
    if (idx < 2 || idx > 4) return false;
    const bool normal[] = {d->WorldLock_2, d->WorldLock_3, d->WorldLock_4};
    const bool hard[] = {d->Hard_WorldLock_2, d->Hard_WorldLock_3, d->Hard_WorldLock_4};
    // A true flag means open. World 3 in hard mode reads hard[1], Hard_WorldLock_3; the range
    // check above keeps the index within 0 to 2.
    return (d->HardMode ? hard : normal)[idx - 2];
}

void WolrdMap_Pop::LockCheck() {
    pk::Object* locks[] = {Lock_World2, Lock_World3, Lock_World4};
    for (int i = 0; i < 3; ++i)
        if (locks[i]) locks[i]->set_active(!unlocked(i + 2));
    if (Data_Manager* d = Data_Manager::_Inst; d && Hard_Hint) Hard_Hint->set_active(!d->WorldLock_3);
}

void WolrdMap_Pop::Select_WorldMap(int idx) {
    LockCheck();
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    if (idx == 1 || (idx >= 2 && idx <= 4 && unlocked(idx))) d->SelectWorld = idx;
    if (Game_Manager* hub = Game_Manager::_Inst) hub->WorldMap_Pop_Off();
    d->SaveSeletWorld();
}
