#pragma once
// The world-map pop-up: which worlds are locked in the current mode, and choosing one.
#include "platform/component.h"

namespace pk {
class Object;
}

class WolrdMap_Pop : public pk::Component {
public:
    pk::Object* Lock_World2 = nullptr;
    pk::Object* Lock_World3 = nullptr;
    pk::Object* Lock_World4 = nullptr;
    pk::Object* Hard_Hint = nullptr;  // how the hard mode opens, until the title page offers it

    void start() override { LockCheck(); }
    void LockCheck();
    // idx 1 to 4: a locked world leaves the selection; the map closes either way.
    void Select_WorldMap(int idx);
    // Whether world idx (1 to 4) is open in the current mode.
    static bool unlocked(int idx);
};
