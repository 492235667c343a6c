/*
 * Boots a small runtime holding the ability and shop pages so tests can press real controls and
 * read real state. MetaStage stores the starting preferences, builds the screen and keeps raw
 * pointers to its parts; the runtime owns those parts, so the pointers end with it. Pages report
 * to HubSpy, which logs calls in order and opens the package and purchase pop-ups, while
 * InventorySpy collects granted runes. Preferences must be in place before boot, because the
 * record is loaded from them. After that, time moves only when a test runs frames or sets the
 * clock.
 */
#pragma once
// The ability and shop pages with their pop-ups on a screen of their own, the record in front,
// a scripted random source, a settable clock, and spies for the hub and the rune inventory.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "meta/ability_ctr.h"
#include "meta/meta_hub.h"
#include "meta/rune_boxes.h"
#include "meta/shop_page.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "scenes/ability_page.h"
#include "scenes/game_record.h"
#include "scenes/shop_page_view.h"

namespace pk_test {

// Keeps runes in the order they were granted, so a test can compare the whole list. It is a
// component as well as a hook so that it can sit on the canvas and be reached through a handle.
struct InventorySpy : pk::Component, RuneInventoryHooks {
    std::vector<Rune_Type> runes;
    int rune_count() const override { return int(runes.size()); }
    Rune_Type rune_type(int i) const override { return runes[size_t(i)]; }
    void CreateRune(Rune_Type t) override { runes.push_back(t); }
    void CreateRunes(const std::vector<Rune_Type>& types) override {
        runes.insert(runes.end(), types.begin(), types.end());
    }
};

struct MetaStage;

// Shows the modal pop-up a component sits in.
inline void open(pk::Component& c) {
    // A component outside any modal has no root; then its own object is switched on instead.
    pk::Object* root = pk::modal_root_of(c.object());
    (root ? root : &c.object())->set_active(true);
}

// A hub that checks and takes prices the way the main screen's does, and records the rest.
struct HubSpy : pk::Component, MetaHub {
    // Set by MetaStage right after the spy is added. The two opening calls below follow it, so it
    // must be set before a page can reach them.
    MetaStage* stage = nullptr;
    // The order matters: tests look at the first, the last and the last but one entry.
    std::vector<std::string> calls;
    void Tutorial_Off() override { calls.push_back("Tutorial_Off"); }
    void SetMainTouch(bool on) override { calls.push_back(on ? "touch on" : "touch off"); }
    void Ability_LevelUp_Pop_On() override { calls.push_back("pop on"); }
    void ReportEvent(const std::string& name) override { calls.push_back("event " + name); }
    void EmptyDia_Pop_On() override { calls.push_back("toast dia"); }
    void Buy_Check_Pop_Off() override { calls.push_back("buy check off"); }
    // Only declared here, as is Buy_Check_Pop_On: their bodies use the fields of MetaStage, which
    // is not yet complete at this point.
    void PackageRune_Pop_On(int grade, const std::vector<Rune_Type>& runes) override;
    void NormalBox_Sale_Pop_On() override { calls.push_back("normal sale"); }
    void PrimiumBox_Sale_Pop_On() override { calls.push_back("premium sale"); }
    void Box_Pop_Off(bool) override { calls.push_back("box off"); }
    void NormalBox_Pop_On() override { calls.push_back("normal box"); }
    void PrimiumBox_Pop_On() override { calls.push_back("premium box"); }
    void Buy_Check_Pop_On(int idx) override;
    void PackageRune_Pop_Off() override { calls.push_back("package off"); }
    void BoxInfo_Pop_On() override { calls.push_back("box info"); }
};

struct MetaStage {
    std::unique_ptr<pk::Runtime> rt;
    pk::ScriptedRandom* random = nullptr;
    Ability_Ctr* ability = nullptr;
    Ability_Pop* ability_pop = nullptr;
    scenes::ShopParts shop;
    scenes::ShopPops pops;
    HubSpy* hub = nullptr;
    InventorySpy* inventory = nullptr;

    // Days are in December 2026 and times in UTC, so tests can name a moment by day and hour.
    static pk::UtcTime at(int day, int h, int m, int s) {
        using namespace std::chrono;
        return sys_days{year{2026} / December / day} + hours{h} + minutes{m} + seconds{s};
    }

    explicit MetaStage(int gold, const std::function<void(pk::Prefs&)>& stored = {}, pk::UtcTime now = at(24, 12, 0, 0)) {
        pk::Services services;
        auto r = std::make_unique<pk::ScriptedRandom>();
        // Taken before the pointer is moved into the services, which then own the source; tests
        // queue their rolls through it.
        random = r.get();
        services.random = std::move(r);
        rt = std::make_unique<pk::Runtime>(std::move(services));
        rt->clock().set(now);
        rt->prefs().set_int("GameGold", gold);
        rt->prefs().set_bool("Tutorial", true);
        // Runs after the defaults above, so a test can overwrite them, for example set Tutorial
        // back to false.
        if (stored) stored(rt->prefs());
        // The builder captures this and writes into the fields, so the stage has to stay where it
        // was constructed.
        rt->register_screen(1, [this](pk::Runtime& r2) {
            scenes::add_record(r2);
            ensure_sound_managers(r2);
            pk::Object& canvas = pk::make_canvas(r2, "Canvas", 100);
            hub = &canvas.add<HubSpy>();
            hub->stage = this;
            inventory = &canvas.add<InventorySpy>();
            // The spy is a component of the canvas, so the handle pairs its pointer with the id of
            // the canvas.
            auto hub_handle = pk::Handle<MetaHub>(hub, canvas.id());
            pk::Object& counter = r2.create("Tx_GameGold", &canvas);
            counter.local_position = {-300, 900, 0};
            pk::Object& ability_page = r2.create("AbilityLayer", &canvas);
            ability = &scenes::build_ability_page(r2, ability_page);
            ability_pop = &scenes::build_ability_pop(r2, canvas);
            // Page and pop-up are built separately and joined only once both exist.
            ability->hub = hub_handle;
            ability->pop = ability_pop->handle_as<Ability_Pop>();
            pk::Object& shop_page = r2.create("ShopLayer", &canvas);
            shop = scenes::build_shop_page(r2, shop_page, canvas, &counter, hub_handle);
            pops = scenes::build_shop_pops(r2, canvas, shop, hub_handle);
        });
        rt->boot(1);
        // Possible only after boot, which has run the builder: before it there is neither a record
        // nor an inventory.
        record().rune_inventory = pk::Handle<RuneInventoryHooks>(inventory, inventory->object().id());
        // One frame passes before a test gets the stage.
        rt->step(0.02f);
    }
    Data_Manager& record() { return *Data_Manager::_Inst; }
    // Runs in frames of 0.02 s, so 2.1 seconds are 105 frames.
    void run(float seconds) { rt->run_for(seconds, 0.02f); }
};

inline void HubSpy::PackageRune_Pop_On(int grade, const std::vector<Rune_Type>& runes) {
    calls.push_back("package " + std::to_string(grade) + " x" + std::to_string(runes.size()));
    // The pop-up is made active first and its cards are started after that.
    open(*stage->pops.package);
    stage->pops.package->StartCard(grade, runes);
}

inline void HubSpy::Buy_Check_Pop_On(int idx) {
    calls.push_back("buy check " + std::to_string(idx));
    open(*stage->pops.buy_check);
    stage->pops.buy_check->SetPrice(idx);
}

}  // namespace pk_test
