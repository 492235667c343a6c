#pragma once
// Flags carried from one screen to the next. They live for the whole run of the application,
// start false or 0, and are never stored.
#include "data/rune_type_fwd.h"

struct DataSaver {
    static inline Rune_Type TimeAtt_Rune = static_cast<Rune_Type>(0);  // rune won in the bonus stage
    static inline bool CreateTimeRune = false;  // that rune is still to be added to the inventory
    static inline bool BonusStage = false;      // a bonus stage is running
    static inline bool Tutorial = false;        // the tutorial battle is running
    static inline int TUtorial_Idx = 0;         // which main-screen tutorial overlay is due

    // Every flag back to its start.
    static void reset() { TimeAtt_Rune = static_cast<Rune_Type>(0), CreateTimeRune = BonusStage = Tutorial = false, TUtorial_Idx = 0; }
};
