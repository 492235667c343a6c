#include "scenes/game_record.h"

#include "attacks/element_values.h"
#include "data/data_saver.h"
#include "runes/rune_values.h"
#include "shell/game_manager.h"

namespace scenes {

namespace {
struct GameRules final : RecordRules {
    void SetInPassivePrice(Data_Manager& d) override { ::SetInPassivePrice(d); }
    void SetRuneValue(Data_Manager& d) override {
        // Without page views (a battle straight from the command line, `sim`) the stored pages
        // give every rune value, flags included, as loading them into the views would.
        if (!d.Rune_Page_1 && !d.Rune_Page_2) {
            runes::apply_pages(d, runes::stored_page(d, 1), runes::stored_page(d, 2));
            return;
        }
        runes::SetRuneValue(d);
    }
    void CheckSpecialRune(Data_Manager& d) override { runes::CheckSpecialRune(d); }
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

void reset_run_flags() {
    DataSaver::reset();
    Game_Manager::s_rate_us_due = false;
}

}  // namespace scenes
