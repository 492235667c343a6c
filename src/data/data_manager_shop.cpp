// Premium keys and the package ladder.
#include <algorithm>
#include <climits>

#include "data/data_manager.h"

void Data_Manager::SetPrimiumKey(int delta) {
    long long keys = (long long)PrimiumKey + delta;
    PrimiumKey = int(std::clamp<long long>(keys, 0, INT_MAX));
    SavePrimiumKey();
}

void Data_Manager::ADdPackge_Idx() {
    Package_Idx = Package_Idx >= 6 ? 7 : Package_Idx + 1;
    SavePackage_Idx();
}

bool Data_Manager::RepairPackage_Idx() {
    // The offer moves past packages already granted (a grant stored without its advance) and
    // back into the ladder from a value outside it.
    int idx = std::clamp(Package_Idx, 1, 7);
    while (idx <= 6 && Package_Buy[size_t(idx - 1)]) ++idx;
    if (idx == Package_Idx) return false;
    Package_Idx = idx;
    SavePackage_Idx();
    return true;
}
