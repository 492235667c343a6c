#include "scenes/game_record.h"

#include "attacks/element_values.h"

namespace scenes {

namespace {
struct GameRules final : RecordRules {
    void SetInPassivePrice(Data_Manager& d) override { ::SetInPassivePrice(d); }
    // Stand-ins until the rune pages and the abilities have their rules: the record keeps the
    // values it loaded.
    void SetRuneValue(Data_Manager&) override {}
    void Check_AbilityPrice(Data_Manager&) override {}
    void SetAbility(Data_Manager&) override {}
    void CheckSpecialRune(Data_Manager&) override {}
};
}  // namespace

RecordRules& game_rules() {
    static GameRules rules;
    return rules;
}

pk::Object& add_record(pk::Runtime& rt) {
    pk::Object& o = rt.create("Data_Manager");
    o.add<Data_Manager>([](Data_Manager& d) { d.rules = &game_rules(); });
    return o;
}

}  // namespace scenes
